// Every window of the program, shown offscreen, shows all its controls whole:
// no two visible controls of a panel overlap, none leaves its window, and no
// text of a label or button is wider than the widget that shows it; a label
// beside a control shares its text line, column headers stand over their
// boxes, and the main area reaches down to the controls below it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "filelist/file_status.h"
#include "filelist/operations.h"
#include "ui/qt/views.h"
#include "ui/window.h"
#include "ui/windows/base_window.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_status.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace {

std::string name_of(const QWidget* w) {
    std::string n = w->objectName().toStdString();
    return "\"" + n + "\" (" + w->metaObject()->className() + ")";
}

// The text-bearing widgets whose text must show whole.
bool text_is_cut(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty() && l->width() < l->sizeHint().width();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return !b->text().isEmpty() && b->width() < b->sizeHint().width();
    return false;
}

// The least room the layout keeps between neighbours and to the edges.
constexpr int kGap = 4;

// A panel of controls, or a main area (list, text, terminal, tree): these may
// meet one another and the window's edge; any other control keeps its gap.
bool is_plain(const QWidget* w) {
    if (w->property("plexa_main_area").toBool()) return false;
    for (const QObject* k : w->children())
        if (k->property("plexa_control").toBool()) return false;
    return true;
}

// A panel that shows its edge: the window's body, or a framed panel.
bool has_edge(const QWidget* panel, const QWidget* frame) {
    if (panel->parentWidget() == frame) return true;
    auto* f = qobject_cast<const QFrame*>(panel);
    return f && f->frameShape() != QFrame::NoFrame;
}

// Where a labelled field's edit begins, in its control's parent.
int field_x(const QWidget* w) {
    for (const QWidget* k : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<const QLineEdit*>(k) || qobject_cast<const QAbstractSpinBox*>(k) ||
            qobject_cast<const QComboBox*>(k))
            return w->x() + k->x();
    return -1;
}
bool has_label(const QWidget* w) {
    return w->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// The middle of a control's text line, in its parent: a label's or button's
// own middle, a labelled field's label's.
int text_line(const QWidget* w) {
    if (auto* l = w->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        return w->y() + l->geometry().center().y();
    return w->geometry().center().y();
}
// One line high: a label, a button, a field, a row of boxes.
bool one_line(const QWidget* w) {
    return is_plain(w) && w->height() <= 40;
}
// A label of its own (not a field's), that stands beside or over others.
bool is_message(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) != nullptr;
}

// The middles of a row's boxes without text, in its parent; none when the
// control is no such row.
std::vector<int> box_middles(const QWidget* row) {
    std::vector<int> middles;
    for (const QAbstractButton* b : row->findChildren<QAbstractButton*>()) {
        if (!b->text().isEmpty()) return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        auto kind = qobject_cast<const QCheckBox*>(b) ? QStyle::SE_CheckBoxIndicator
                                                      : QStyle::SE_RadioButtonIndicator;
        QRect box = b->style()->subElementRect(kind, &opt, b);
        middles.push_back(b->mapTo(row->parentWidget(), box.center()).x());
    }
    std::sort(middles.begin(), middles.end());
    return middles.size() > 1 ? middles : std::vector<int>{};
}

// Labels on the line right above a row of boxes without text, over the row
// and right of its own label, head its columns: one centred over each box.
void check_headers(const std::vector<QWidget*>& controls, std::vector<std::string>& faults) {
    for (const QWidget* row : controls) {
        std::vector<int> boxes = box_middles(row);
        if (boxes.empty()) continue;
        const QLabel* own = row->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        const int from = row->x() + (own ? own->geometry().right() : 0);
        std::vector<const QWidget*> heads;
        for (const QWidget* l : controls)
            if (is_message(l) && l->parentWidget() == row->parentWidget() &&
                l->geometry().bottom() < row->y() && row->y() - l->geometry().bottom() <= 12 &&
                l->geometry().center().x() > from && l->x() <= row->geometry().right())
                heads.push_back(l);
        if (heads.empty()) continue;
        std::sort(heads.begin(), heads.end(),
                  [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        if (heads.size() != boxes.size()) {
            faults.push_back(std::to_string(heads.size()) + " headers stand over the " +
                             std::to_string(boxes.size()) + " boxes of " + name_of(row));
            continue;
        }
        for (size_t i = 0; i < heads.size(); ++i)
            if (std::abs(heads[i]->geometry().center().x() - boxes[i]) > 1)
                faults.push_back(name_of(heads[i]) + " is not over its column of " + name_of(row));
    }
}

// The largest list, text pane, terminal or tree of a window, if it has one.
QWidget* main_area_of(ui::Window& rec) {
    QWidget* frame = ui::qt::window_widget(rec);
    QWidget* best = nullptr;
    for (QWidget* w : frame->findChildren<QWidget*>()) {
        if (!w->property("plexa_main_area").toBool() || !w->isVisibleTo(frame)) continue;
        if (!best || w->width() * w->height() > best->width() * best->height()) best = w;
    }
    return best;
}

// The main area reaches down to the controls below it: no grey band parts
// them.
void check_main_area_reaches_down(ui::Window& rec, const std::vector<QWidget*>& controls,
                                  std::vector<std::string>& faults) {
    const QWidget* main = main_area_of(rec);
    if (!main) return;
    const QWidget* next = nullptr;
    for (const QWidget* c : controls)
        if (c != main && c->parentWidget() == main->parentWidget() && c->y() > main->y() &&
            c->x() <= main->geometry().right() && c->geometry().right() >= main->x() &&
            (!next || c->y() < next->y()))
            next = c;
    if (next && next->y() - main->geometry().bottom() - 1 > 2 * kGap)
        faults.push_back("a grey band of " +
                         std::to_string(next->y() - main->geometry().bottom() - 1) +
                         " pixels parts " + name_of(main) + " from " + name_of(next) + " below it");
}

std::vector<std::string> faults_of(ui::Window& rec) {
    std::vector<std::string> faults;
    QWidget* frame = ui::qt::window_widget(rec);
    const QRect inside = frame->rect();
    std::vector<QWidget*> controls;
    for (QWidget* w : frame->findChildren<QWidget*>())
        if (w->property("plexa_control").toBool() && w->isVisibleTo(frame)) controls.push_back(w);
    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget* a = controls[i];
        QRect ra(a->mapTo(frame, QPoint(0, 0)), a->size());
        if (!inside.contains(ra)) faults.push_back(name_of(a) + " leaves the window");
        QWidget* panel = a->parentWidget();
        if (is_plain(a) &&
            (!inside.adjusted(kGap, kGap, -kGap, -kGap).contains(ra) ||
             (has_edge(panel, frame) &&
              !panel->rect().adjusted(kGap, kGap, -kGap, -kGap).contains(a->geometry()))))
            faults.push_back(name_of(a) + " sits on the edge of its panel or window");
        for (size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* b = controls[j];
            if (b->parentWidget() != a->parentWidget()) continue;
            if (a->geometry().intersects(b->geometry()))
                faults.push_back(name_of(a) + " overlaps " + name_of(b));
            else if ((is_plain(a) || is_plain(b)) &&
                     a->geometry().adjusted(-kGap, -kGap, kGap, kGap).intersects(b->geometry()))
                faults.push_back(name_of(a) + " touches " + name_of(b));
            else if ((is_message(a) || is_message(b)) && one_line(a) && one_line(b) &&
                     a->y() <= b->geometry().bottom() && b->y() <= a->geometry().bottom() &&
                     std::abs(text_line(a) - text_line(b)) > 1)
                faults.push_back(name_of(a) + " and " + name_of(b) + " are a row out of line");
            else if (a->x() == b->x() && has_label(a) && has_label(b) && field_x(a) >= 0 &&
                     field_x(b) >= 0 && field_x(a) != field_x(b))
                faults.push_back(name_of(a) + " and " + name_of(b) + " are a column out of line");
        }
        QList<QWidget*> texts = a->findChildren<QWidget*>();
        texts.push_back(a);
        for (QWidget* t : texts)
            if (t->isVisibleTo(frame) && text_is_cut(t))
                faults.push_back(name_of(a) + " cuts its text \"" +
                                 t->property("text").toString().toStdString() + "\"");
    }
    check_headers(controls, faults);
    check_main_area_reaches_down(rec, controls, faults);
    return faults;
}

// With PLEXA_SHOTS naming a directory, each window checked is also saved
// there as a picture for a person to look at, named by its title and size.
void save_shot(ui::Window& w) {
    QByteArray dir = qgetenv("PLEXA_SHOTS");
    if (dir.isEmpty()) return;
    QWidget* frame = ui::qt::window_widget(w);
    QString name =
        QString::fromStdString(w.title()).replace(QRegularExpression("[^A-Za-z0-9]+"), "_") +
        QStringLiteral("_%1x%2.png").arg(frame->width()).arg(frame->height());
    frame->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

void expect_whole(ui::Window& w) {
    QApplication::processEvents();
    save_shot(w);
    for (const std::string& f : faults_of(w)) ADD_FAILURE() << w.title() << ": " << f;
}

class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override { g_windows = new Windows; }
    void TearDown() override {
        delete g_windows;
        g_windows = nullptr;
    }
};

TEST_F(WindowLayout, EveryWindowShowsAllItsControlsWhole) {
    std::vector<ui::Window*> all{&W().base};
    for (ui::Window* w : W().popups()) all.push_back(w);
    for (ui::Window* w : all) {
        w->show();
        expect_whole(*w);
        if (w != &W().base) w->hide();
    }
}

// Made bigger, every window gives the room to its main area (a form without
// one to its text fields), keeps every control whole and inside it, and gives
// the room back when made small again.
TEST_F(WindowLayout, EveryWindowGivesNewRoomToItsMainArea) {
    std::vector<ui::Window*> all{&W().base};
    for (ui::Window* w : W().popups()) all.push_back(w);
    for (ui::Window* w : all) {
        if (!w->resizable) continue;
        w->show();
        QApplication::processEvents();
        QWidget* frame = ui::qt::window_widget(*w);
        const QSize small = frame->size();
        QWidget* main = main_area_of(*w);
        const QSize before = main ? main->size() : QSize();
        // A control above or below the main area, within its width, keeps
        // its place across (a row of buttons stays together); one beside it,
        // within its height, keeps its place down.
        struct Kept {
            QWidget* w;
            bool across, down;
            QPoint at;
        };
        std::vector<Kept> kept;
        if (main)
            for (QWidget* c : frame->findChildren<QWidget*>()) {
                if (c == main || c->parentWidget() != main->parentWidget() ||
                    !c->property("plexa_control").toBool() || !c->isVisibleTo(frame))
                    continue;
                const QRect r = c->geometry(), m = main->geometry();
                bool across = r.left() >= m.left() && r.right() <= m.right();
                bool down = r.top() >= m.top() && r.bottom() <= m.bottom();
                if (across || down) kept.push_back({c, across, down, r.topLeft()});
            }
        // A form without a main area lends the width to its text fields.
        std::vector<std::pair<QLineEdit*, int>> fields;
        if (!main)
            for (QLineEdit* e : frame->findChildren<QLineEdit*>())
                if (e->parentWidget()->property("plexa_control").toBool() && e->isVisibleTo(frame))
                    fields.push_back({e, e->width()});
        frame->resize(small + QSize(300, 200));
        QApplication::processEvents();
        expect_whole(*w);
        ASSERT_TRUE(main || !w->controls().empty()) << w->title();
        if (!fields.empty()) {
            bool widened = false;
            for (auto& [e, width] : fields) widened |= e->width() == width + 300;
            EXPECT_TRUE(widened) << w->title() << ": no text field took the new width";
        }
        if (main) {
            EXPECT_EQ(main->width(), before.width() + 300) << w->title();
            EXPECT_EQ(main->height(), before.height() + 200) << w->title();
        }
        for (const Kept& k : kept) {
            if (k.across) {
                EXPECT_EQ(k.w->x(), k.at.x()) << w->title() << ": " << name_of(k.w);
            }
            if (k.down) {
                EXPECT_EQ(k.w->y(), k.at.y()) << w->title() << ": " << name_of(k.w);
            }
        }
        frame->resize(small);
        QApplication::processEvents();
        expect_whole(*w);
        if (main) {
            EXPECT_EQ(main->size(), before) << w->title();
        }
        for (auto& [e, width] : fields) EXPECT_EQ(e->width(), width) << w->title();
        if (w != &W().base) w->hide();
    }
}

// The File Tree Browser's top panel at each size the window is shown at: every
// control whole, inside its panel, and the panel clear of the drawing area.
TEST_F(WindowLayout, FileTreePanelIsWholeAtEachSize) {
    FileTreeBrowser& t = W().file_tree;
    for (auto [w, h] : {std::pair{1050, 650}, {1000, 650}, {1267, 986}}) {
        t.resize(w, h);
        t.show();
        expect_whole(t);
        QApplication::processEvents();
        auto* top = dynamic_cast<QWidget*>(t.top.view);
        auto* canvas = dynamic_cast<QWidget*>(t.canvas.view);
        ASSERT_TRUE(top && canvas);
        EXPECT_LE(top->geometry().bottom(), canvas->geometry().top()) << w;
        // The panel fits the width the window was given: nothing pushed it wider.
        EXPECT_EQ(ui::qt::window_widget(t)->width(), w);
        for (QWidget* c : top->findChildren<QWidget*>()) {
            if (c->property("plexa_control").toBool() && c->isVisibleTo(top)) {
                EXPECT_TRUE(top->rect().contains(c->geometry())) << w << " " << name_of(c);
            }
        }
        t.hide();
    }
    // The drop-down follows the record both ways.
    auto* combo = dynamic_cast<QWidget*>(t.font_size.view)->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    t.font_size.set(3);
    EXPECT_EQ(combo->currentIndex(), 3);
    EXPECT_EQ(combo->itemText(0).toStdString(), "Extra Small");
    combo->activated(0);
    EXPECT_EQ(t.font_size.value(), 0);
}

// A long left footer never covers the right one.
TEST_F(WindowLayout, TheRightFooterStaysWholeBesideALongLeftOne) {
    BaseWindow& b = W().base;
    b.show();
    b.set_right_footer("/usr/share/doc");
    QApplication::processEvents();
    const int width = ui::qt::window_widget(b)->width();
    b.set_left_footer(std::string(400, 'x'));
    QApplication::processEvents();
    // The message does not widen the window either.
    EXPECT_EQ(ui::qt::window_widget(b)->width(), width);
    QLabel* right = nullptr;
    QLabel* left = nullptr;
    for (QLabel* l : ui::qt::window_widget(b)->findChildren<QLabel*>()) {
        if (l->text() == "/usr/share/doc") right = l;
        if (l->text().startsWith("xxxx")) left = l;
    }
    ASSERT_TRUE(right && left);
    EXPECT_FALSE(left->geometry().intersects(right->geometry()));
    EXPECT_GE(right->width(), right->sizeHint().width());
    EXPECT_TRUE(ui::qt::window_widget(b)->rect().contains(
        QRect(right->mapTo(ui::qt::window_widget(b), QPoint(0, 0)), right->size())));
}

// Filled with a file's status, the File Status window shows its bold lines
// whole and beside their rows, and its headers over their boxes.
TEST_F(WindowLayout, TheFileStatusWindowStaysInLineWhenFilled) {
    FileStatus& fs = W().file_status;
    fs.show();
    ASSERT_TRUE(plexa::GetFileStatus(fs, "/bin/sh", "a file with a long name.txt"));
    ASSERT_TRUE(plexa::GetFilePermissions(fs, "/bin/sh"));
    expect_whole(fs);
    auto shown = [](const ui::Label& l) {
        auto* w = dynamic_cast<QLabel*>(l.view);
        return w ? w->text().toStdString() : std::string("(no view)");
    };
    EXPECT_EQ(shown(fs.name_label), "File name       : a file with a long name.txt");
    EXPECT_EQ(shown(fs.size_label), fs.size_label.label());
    for (const ui::Label* l : {&fs.name_label, &fs.read_header, &fs.changed_label}) {
        auto* w = dynamic_cast<QLabel*>(l->view);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->font().bold()) << l->label();
    }
    // The type's closing line end adds no second line.
    EXPECT_EQ(shown(fs.type_label), "File type         : Regular");
    plexa::ClearFileStatus();
    expect_whole(fs);
    EXPECT_EQ(shown(fs.name_label), fs.name_label.label());
}

// The File List's hint for a new name shows whole beside a large count, so
// the user reads what to do next.
TEST_F(WindowLayout, TheFileListsNewNameHintShowsWhole) {
    FileListBrowser& fl = W().file_list;
    fl.show();
    fl.set_right_footer("Number of files displayed: 100000");
    for (auto* op : {plexa::File_menu_copy, plexa::File_menu_rename}) {
        fl.directory.set("/some/where");
        fl.file_name.set("a file with a rather long name of its own.txt");
        fl.selected.set("");
        op(fl);
        QApplication::processEvents();
        const QLabel* left = nullptr;
        for (QLabel* l : ui::qt::window_widget(fl)->findChildren<QLabel*>())
            if (l->text() == QString::fromStdString(fl.left_footer())) left = l;
        ASSERT_NE(left, nullptr) << fl.left_footer();
        EXPECT_GE(left->width(), left->sizeHint().width()) << fl.left_footer();
    }
}

// A row shown later and labels the user chose lay the window out again.
TEST_F(WindowLayout, ControlsStayWholeAfterTheyChange) {
    BaseWindow& b = W().base;
    b.show();
    b.layout_user_row(true);
    b.user_buttons[0].set_label("make clean && make all -j 8");
    expect_whole(b);
    b.layout_user_row(false);
    expect_whole(b);
    // Hidden, the row leaves no gap above the pane.
    auto* pane = dynamic_cast<QWidget*>(b.term.view);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->y(), b.term.geom.y);
}

}  // namespace
