#include "ui/qt/termpane_find.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "term/emulator.h"
#include "ui/termpane.h"

namespace ui::qt {

namespace {

// While output floods, the matches are found again at most this often.
constexpr int kSearchAgainMs = 150;

bool is_return(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

}  // namespace

TermFindBar::TermFindBar(ui::TermPane& pane, QWidget* parent, std::function<void()> repaint)
    : QFrame(parent), pane_(pane), repaint_(std::move(repaint)) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    field_ = new QLineEdit(this);
    field_->setPlaceholderText("Find");
    field_->setMinimumWidth(160);
    field_->setToolTip("Text to find in the terminal and its scrollback");
    field_->installEventFilter(this);
    previous_ = new QPushButton("Previous", this);
    previous_->setToolTip("Go to the previous match (Shift+Return)");
    next_ = new QPushButton("Next", this);
    next_->setToolTip("Go to the next match (Return)");
    match_case_ = new QCheckBox("Match case", this);
    match_case_->setToolTip("Find only text in the same upper and lower case");
    count_ = new QLabel(this);
    count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance("100000 of 100000+"));
    close_ = new QToolButton(this);
    close_->setAutoRaise(true);
    close_->setToolTip("Close the find bar (Escape)");
    for (QWidget* w :
         std::initializer_list<QWidget*>{field_, previous_, next_, match_case_, count_, close_})
        row->addWidget(w);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{previous_, next_, close_})
        b->setFocusPolicy(Qt::TabFocus);
    match_case_->setFocusPolicy(Qt::TabFocus);

    QObject::connect(field_, &QLineEdit::textChanged, this, [this] { search(false); });
    QObject::connect(match_case_, &QCheckBox::toggled, this, [this] { search(false); });
    QObject::connect(previous_, &QPushButton::clicked, this, [this] { step(-1); });
    QObject::connect(next_, &QPushButton::clicked, this, [this] { step(1); });
    QObject::connect(close_, &QToolButton::clicked, this, [this] { close_bar(); });
    again_.setSingleShot(true);
    QObject::connect(&again_, &QTimer::timeout, this, [this] {
        if (isVisible()) search(true);
    });
    hide();
}

// The clear and close icons come from the icon theme, whose first look-up
// reads the theme's index: that waits until the bar is first opened, so
// that a pane's first frame does not.
void TermFindBar::load_icons() {
    icons_loaded_ = true;
    const QRect placed = geometry();
    field_->setClearButtonEnabled(true);
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    // Grown or shrunk, the bar keeps the right edge the view placed it at.
    adjustSize();
    move(std::max(0, placed.right() + 1 - width()), placed.top());
}

void TermFindBar::open() {
    if (!icons_loaded_) load_icons();
    const bool was_open = isVisible();
    show();
    raise();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
    if (!was_open) {
        current_ = -1;  // the first match is the newest one in view
        search(false);
    }
}

void TermFindBar::close_bar() {
    again_.stop();
    hide();
    matches_.clear();
    current_ = -1;
    repaint_();
    if (back_to_) back_to_->setFocus(Qt::OtherFocusReason);
}

void TermFindBar::text_changed() {
    if (isVisible() && !field_->text().isEmpty() && !again_.isActive())
        again_.start(kSearchAgainMs);
}

void TermFindBar::search(bool keep_view) {
    const term::Grid& grid = pane_.emulator().grid();
    // The match to stay at: the current one, or the bottom of the view.
    term::SearchMatch at{pane_.top_line() + pane_.rows() - 1, pane_.cols(), 0, 0};
    if (current_ >= 0 && current_ < static_cast<int>(matches_.size()))
        at = matches_[static_cast<size_t>(current_)];
    matches_ = term::find_text(grid, field_->text().toStdString(), match_case_->isChecked());
    current_ = -1;
    if (!matches_.empty()) {
        // The last match that starts there or before, else the first.
        auto after =
            std::upper_bound(matches_.begin(), matches_.end(), at,
                             [](const term::SearchMatch& a, const term::SearchMatch& m) {
                                 return a.line < m.line || (a.line == m.line && a.col < m.col);
                             });
        current_ = after == matches_.begin() ? 0 : static_cast<int>(after - matches_.begin()) - 1;
    }
    update_count();
    if (!keep_view) show_current();
    repaint_();
}

void TermFindBar::step(int by) {
    if (matches_.empty()) return;
    const int n = static_cast<int>(matches_.size());
    current_ = ((current_ + by) % n + n) % n;
    update_count();
    show_current();
    repaint_();
}

void TermFindBar::show_current() {
    if (current_ < 0) return;
    const term::SearchMatch& m = matches_[static_cast<size_t>(current_)];
    pane_.show_line(m.end_line);
    pane_.show_line(m.line);
}

void TermFindBar::update_count() {
    if (field_->text().isEmpty())
        count_->clear();
    else if (matches_.empty())
        count_->setText("Not found");
    else
        count_->setText(QString("%1 of %2%3")
                            .arg(current_ + 1)
                            .arg(matches_.size())
                            .arg(matches_.size() >= term::kMaxSearchMatches ? "+" : ""));
}

bool TermFindBar::marks(long line, int cols, std::vector<uint8_t>& marks) const {
    if (matches_.empty()) return false;
    // Matches do not overlap, so their ends are in order as their starts.
    auto it = std::lower_bound(matches_.begin(), matches_.end(), line,
                               [](const term::SearchMatch& m, long l) { return m.end_line < l; });
    if (it == matches_.end() || it->line > line) return false;
    marks.assign(static_cast<size_t>(cols), 0);
    for (; it != matches_.end() && it->line <= line; ++it) {
        const int from = std::clamp(it->line == line ? it->col : 0, 0, cols);
        const int to = std::clamp(it->end_line == line ? it->end_col : cols, 0, cols);
        const uint8_t kind = it - matches_.begin() == current_ ? 2 : 1;
        std::fill(marks.begin() + from, marks.begin() + to, kind);
    }
    return true;
}

// The field's own keys: Return and Shift-Return step, Escape closes. They
// are taken before any shortcut of the window could.
bool TermFindBar::eventFilter(QObject* o, QEvent* e) {
    if (o == field_ && (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (is_return(k) || k->key() == Qt::Key_Escape) {
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
                return true;
            }
            if (k->key() == Qt::Key_Escape)
                close_bar();
            else
                step(k->modifiers() & Qt::ShiftModifier ? -1 : 1);
            return true;
        }
    }
    return QFrame::eventFilter(o, e);
}

// Keys the bar's controls leave go no further: the pane under the bar
// would type them into the shell.
void TermFindBar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close_bar();
    } else if (is_return(e)) {
        if (auto* b = qobject_cast<QAbstractButton*>(focusWidget()); b && b != close_)
            b->click();
        else if (focusWidget() == close_)
            close_bar();
        else
            step(e->modifiers() & Qt::ShiftModifier ? -1 : 1);
    } else if (e->key() == Qt::Key_F &&
               (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) ==
                   (Qt::ControlModifier | Qt::ShiftModifier)) {
        open();
    }
    e->accept();
}

void TermFindBar::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
}

// Tab and Shift-Tab go round the bar's controls.
bool TermFindBar::focusNextPrevChild(bool next) {
    QWidget* const order[] = {field_, previous_, next_, match_case_, close_};
    const int n = static_cast<int>(std::size(order));
    int i = 0;
    while (i < n && order[i] != focusWidget()) ++i;
    i = i == n ? 0 : ((i + (next ? 1 : -1)) % n + n) % n;
    order[i]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace ui::qt
