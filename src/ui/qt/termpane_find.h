// The terminal pane's find bar: a strip over the pane's top right corner
// (a text field, Previous and Next, "Match case", the count of matches and
// a close button) that finds text in the scrollback and on the screen
// (term::find_text). The view paints what it found: every match, the
// current one distinctly; Return goes to the next match, Shift-Return to
// the previous one, both wrapping around, and the view scrolls to show it.
// Escape or the close button hides the bar and gives the keyboard back to
// the pane. No key typed in the bar reaches the shell.
#pragma once

#include <QFrame>
#include <QRgb>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

#include "term/search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class TermPane;
}

namespace ui::qt {

// Behind the matches' text (black on both).
constexpr QRgb kMatchBackground = qRgb(255, 230, 110);
constexpr QRgb kCurrentMatchBackground = qRgb(255, 140, 30);

class TermFindBar : public QFrame {
public:
    // `repaint` asks the view to paint the whole pane again.
    TermFindBar(ui::TermPane& pane, QWidget* parent, std::function<void()> repaint);

    // Shown with the keyboard in its field, the field's text selected and
    // searched again.
    void open();
    // Hidden, the highlights gone, the keyboard back to `back_to`.
    void close_bar();
    void set_focus_back(QWidget* w) { back_to_ = w; }

    // The pane's text changed or moved: searched again soon (at most every
    // few frames while output floods), the view left where it is.
    void text_changed();

    // For painting: per column of grid line `line`, 0 (no match), 1 (a
    // match) or 2 (the current match); false, and `marks` untouched, when
    // no match touches the line.
    bool marks(long line, int cols, std::vector<uint8_t>& marks) const;

    void go_next() { step(1); }
    void go_previous() { step(-1); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    // keep_view: after output, the view stays where the user has it.
    void search(bool keep_view);
    void step(int by);
    void show_current();
    void update_count();
    void load_icons();

    ui::TermPane& pane_;
    std::function<void()> repaint_;
    QWidget* back_to_ = nullptr;
    QLineEdit* field_;
    QPushButton* previous_;
    QPushButton* next_;
    QCheckBox* match_case_;
    QLabel* count_;
    QToolButton* close_;
    QTimer again_;
    std::vector<term::SearchMatch> matches_;
    int current_ = -1;
    bool icons_loaded_ = false;
};

}  // namespace ui::qt
