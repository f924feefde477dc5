// The terminal pane's find bar, through the Qt view: Ctrl-Shift-F and the
// pane's menu open it, what is typed is found in the scrollback and on the
// screen and painted, Return, Shift-Return and the buttons go round the
// matches and scroll the view to them, Escape closes it. No key typed in
// the bar reaches the shell.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>

#include "ui/qt/termpane_find.h"
#include "ui/termpane.h"
#include "ui/window.h"

namespace {

struct TermWindow : ui::Window {
    TermWindow() : ui::Window("Find", 900, 300) { add(term, nullptr, 0, 0, -1, -1); }
    ~TermWindow() override { release_view(); }
    ui::TermPane term{8, 60};
};

class TermFindView : public ::testing::Test {
protected:
    void SetUp() override {
        win = std::make_unique<TermWindow>();
        win->show();
        view = dynamic_cast<QAbstractScrollArea*>(win->term.view);
        ASSERT_NE(view, nullptr);
        view->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        view->setFocus();
        // What reaches the pane's event chain (and so the shell).
        win->term.interpose([this](ui::TermPane&, const ui::TermEvent& ev) {
            if (ev.type == ui::TermEvent::KeyDown) ++keys_to_shell;
        });
        std::string out;
        for (int i = 0; i < 40; ++i)
            out += i % 12 == 3 ? "row " + std::to_string(i) + " the Needle here\r\n"
                               : "filler " + std::to_string(i) + "\r\n";
        win->term.ttysw_output(out);  // needles on lines 3, 15, 27 and 39
        ASSERT_GT(win->term.scrollback_lines(), 20);
    }

    QImage shot() {
        QApplication::processEvents();
        QTest::qWait(40);  // the view paints at most once a frame
        return view->viewport()->grab().toImage();
    }
    // Visible rows with a pixel of the colour, from the top.
    std::vector<int> rows_in(const QImage& img, QRgb colour) {
        const int ch = view->inputMethodQuery(Qt::ImCursorRectangle).toRect().height();
        std::vector<int> rows;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) {
                    if (rows.empty() || rows.back() != y / ch) rows.push_back(y / ch);
                    break;
                }
        return rows;
    }
    int visible_row_of(long line) { return static_cast<int>(line - win->term.top_line()); }
    // The rows of those lines that show, from the top.
    std::vector<int> visible_rows_of(std::initializer_list<long> lines) {
        std::vector<int> rows;
        for (long l : lines)
            if (visible_row_of(l) >= 0 && visible_row_of(l) < win->term.rows())
                rows.push_back(visible_row_of(l));
        return rows;
    }

    std::unique_ptr<TermWindow> win;
    QAbstractScrollArea* view = nullptr;
    int keys_to_shell = 0;
};

TEST_F(TermFindView, FindsGoesRoundHighlightsAndCloses) {
    using ui::qt::kCurrentMatchBackground;
    using ui::qt::kMatchBackground;
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto* field = view->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible()) << "Ctrl-Shift-F opens the bar";
    EXPECT_TRUE(field->hasFocus());
    // Opened, the bar has its icons and lies whole in the pane's top right
    // corner, however they changed its size.
    EXPECT_TRUE(field->isClearButtonEnabled());
    auto* close = view->findChild<QToolButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->icon().isNull());
    auto* bar = view->findChild<ui::qt::TermFindBar*>();
    ASSERT_NE(bar, nullptr);
    const QRect vp = view->viewport()->geometry();
    EXPECT_TRUE(vp.contains(bar->geometry())) << "bar outside the pane";
    EXPECT_GE(bar->geometry().right(), vp.right() - 4) << "bar not at the right edge";
    auto* count = view->findChild<QLabel*>();
    ASSERT_NE(count, nullptr);
    const long top = win->term.top_line();

    // The newest match in view is the current one; nothing scrolls.
    QTest::keyClicks(field, "needle");
    EXPECT_EQ(count->text(), "4 of 4");
    EXPECT_EQ(win->term.top_line(), top);
    QImage img = shot();
    EXPECT_EQ(rows_in(img, kCurrentMatchBackground), std::vector<int>{visible_row_of(39)});
    EXPECT_EQ(rows_in(img, kMatchBackground), visible_rows_of({3, 15, 27}));
    EXPECT_LT(visible_row_of(15), 0) << "a pane this size shows line 39, not line 15";

    // Return wraps to the oldest, in the scrollback, and shows it.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(count->text(), "1 of 4");
    img = shot();
    EXPECT_EQ(rows_in(img, kCurrentMatchBackground), std::vector<int>{visible_row_of(3)});
    EXPECT_EQ(rows_in(img, kMatchBackground), visible_rows_of({15, 27, 39}));
    EXPECT_GT(win->term.scroll_offset(), 0);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(count->text(), "2 of 4");
    EXPECT_EQ(rows_in(shot(), kCurrentMatchBackground), std::vector<int>{visible_row_of(15)});

    // Shift-Return and Previous go back, wrapping the other way.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(count->text(), "1 of 4");
    QPushButton* previous = nullptr;
    for (auto* b : view->findChildren<QPushButton*>())
        if (b->text() == "Previous") previous = b;
    ASSERT_NE(previous, nullptr);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(count->text(), "4 of 4");
    EXPECT_EQ(rows_in(shot(), kCurrentMatchBackground), std::vector<int>{visible_row_of(39)});

    // Matching case: the needle in capitals is not there.
    auto* match_case = view->findChild<QCheckBox*>();
    ASSERT_NE(match_case, nullptr);
    match_case->setChecked(true);
    EXPECT_EQ(count->text(), "Not found");
    match_case->setChecked(false);
    EXPECT_EQ(count->text(), "4 of 4");

    // Escape closes it, takes the highlights and gives the keyboard back.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(view->hasFocus());
    img = shot();
    EXPECT_TRUE(rows_in(img, kMatchBackground).empty());
    EXPECT_TRUE(rows_in(img, kCurrentMatchBackground).empty());
    EXPECT_EQ(keys_to_shell, 0) << "no key typed in the bar went to the shell";

    // The pane's menu opens it again, with the text it had.
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 view->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view->viewport(), &menu_event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList items, keys;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) {
            items << a->text();
            keys << a->shortcut().toString();
        }
    EXPECT_EQ(items, (QStringList{"Copy", "Paste", "Paste Selection", "Find..."}));
    // Each shows the key that does the same.
    EXPECT_EQ(keys, (QStringList{"Ctrl+Shift+C", "Ctrl+Shift+V", "Shift+Ins", "Ctrl+Shift+F"}));
    menu->actions().last()->trigger();
    menu->close();
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(count->text(), "4 of 4");
}

// An application that asked for the mouse gets the right button: the pane's
// menu opens only with Shift held.
TEST_F(TermFindView, TheMenuGivesWayToAnApplicationThatTookTheMouse) {
    win->term.ttysw_output("\x1b[?1000h");
    const auto open_menu = [this](Qt::KeyboardModifiers mods) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10),
                            view->mapToGlobal(QPoint(10, 10)), mods);
        QApplication::sendEvent(view->viewport(), &e);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu) menu->close();
        return menu != nullptr;
    };
    EXPECT_FALSE(open_menu(Qt::NoModifier));
    EXPECT_TRUE(open_menu(Qt::ShiftModifier));
    win->term.ttysw_output("\x1b[?1000l");
    EXPECT_TRUE(open_menu(Qt::NoModifier));
}

}  // namespace
