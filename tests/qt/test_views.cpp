// The Qt views stay bound to their records both ways (offscreen platform).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "ui/list.h"
#include "ui/menu.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/views.h"
#include "ui/textpane.h"
#include "ui/window.h"

namespace {

// Exercises the Qt widgets behind the ui records from both sides: a test changes a record and
// looks at the widget, or works the widget and reads the record. Sample is one window with a
// control of seven kinds, and the Views fixture shows a fresh one for each test, which is what
// creates the widgets that child() then finds through a control's view. The program's entry point
// chooses the offscreen platform, installs the Qt backend before the tests run and takes it away
// afterwards.
struct Sample : ui::Window {
    Sample() : ui::Window("Sample", 500, 400) {
        add(name, nullptr, 10, 10);
        add(count, nullptr, 10, 40);
        add(mode, nullptr, 10, 70);
        add(flags, nullptr, 10, 100);
        add(go, nullptr, 10, 130);
        add(rows, nullptr, 10, 160);
        add(pane, nullptr, 250, 160, -1, -1);
    }
    // The controls are members, so they are destroyed after this body and before the ui::Window
    // base. Calling release_view() here means it runs while all the control records still exist.
    ~Sample() override { release_view(); }
    ui::Text name{"Name:", 20, 8};
    ui::Number count{"Count:", 1, 10, 5};
    ui::Choice mode{"Mode", {"On", "Off"}};
    ui::Toggles flags{"Flags", {"A", "B", "C"}};
    ui::Button go{"Go"};
    ui::List rows{"rows", 5, 200};
    ui::TextPane pane{"pane", 5, 20};
};

// Works whether a control's view is the wanted widget itself or a container around it. The result
// is null when the window was never shown, when the view is not a widget, or when no W lies inside
// it.
template <class W>
W* child(ui::Control& c) {
    auto* w = dynamic_cast<QWidget*>(c.view);
    if (!w) return nullptr;
    if (auto* self = qobject_cast<W*>(w)) return self;
    return w->findChild<W*>();
}

class Views : public ::testing::Test {
protected:
    void SetUp() override {
        win = std::make_unique<Sample>();
        win->show();
    }
    std::unique_ptr<Sample> win;
};

TEST_F(Views, ViewsAreBuiltOnFirstShowOnly) {
    Sample hidden;
    EXPECT_EQ(hidden.name.view, nullptr);
    hidden.name.set("x");  // works on a window never shown
    EXPECT_EQ(hidden.name.value(), "x");
    EXPECT_NE(win->name.view, nullptr);
    EXPECT_NE(win->view, nullptr);
}

TEST_F(Views, TextFieldBothWaysAndStoredLength) {
    auto* edit = child<QLineEdit>(win->name);
    ASSERT_NE(edit, nullptr);
    win->name.set("hello");
    EXPECT_EQ(edit->text(), "hello");
    // Emptied first because "hello" would already take five of the eight characters the field may
    // hold.
    edit->clear();
    QTest::keyClicks(edit, "abcdefghijk");
    EXPECT_EQ(win->name.value(), "abcdefgh");  // 8 stored
    // The handler is set after the typing, so the count covers the Return key alone.
    int returns = 0;
    win->name.notify = [&](ui::Text&) { ++returns; };
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
}

TEST_F(Views, NumberChoiceTogglesFollowTheRecord) {
    // The record clamps to its upper bound, 99 becoming 10, and the spin box must show the clamped
    // number.
    win->count.set(99);
    EXPECT_EQ(win->count.value(), 10);
    EXPECT_EQ(child<QSpinBox>(win->count)->value(), 10);
    win->mode.set(1);
    auto radios = dynamic_cast<QWidget*>(win->mode.view)->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_TRUE(radios[1]->isChecked());
    // click() acts as a user would and sends the clicked signal, so the record hears of it.
    radios[0]->click();
    EXPECT_EQ(win->mode.value(), 0);
    auto boxes = dynamic_cast<QWidget*>(win->flags.view)->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 3);
    // The value is a bit set with one bit per box: the third box alone gives 1 << 2, which is 4.
    boxes[2]->click();
    EXPECT_EQ(win->flags.value(), 4u);
}

TEST_F(Views, ButtonRunsItsHandlerAndFootersShow) {
    int pressed = 0;
    win->go.notify = [&](ui::Button&) { ++pressed; };
    child<QPushButton>(win->go)->click();
    EXPECT_EQ(pressed, 1);
    win->set_left_footer("left text");
    win->set_right_footer("right text");
    auto* frame = ui::qt::window_widget(*win);
    bool left = false, right = false;
    // All labels of the frame are searched, so the test does not depend on which of them serves as
    // a footer.
    for (auto* l : frame->findChildren<QLabel*>()) {
        left |= l->text() == "left text";
        right |= l->text() == "right text";
    }
    EXPECT_TRUE(left && right);
    win->set_title("New title");
    EXPECT_EQ(frame->windowTitle(), "New title");
}

TEST_F(Views, ListModelFollowsBulkFillsAndSelection) {
    // This view is an object whose parent is the list widget, so it is reached upwards and not
    // with child().
    auto* lv = qobject_cast<QListView*>(dynamic_cast<QObject*>(win->rows.view)->parent());
    ASSERT_NE(lv, nullptr);
    win->rows.begin_bulk();
    for (int i = 0; i < 10000; ++i) win->rows.insert(-1, "row " + std::to_string(i));
    win->rows.end_bulk();
    EXPECT_EQ(lv->model()->rowCount(), 10000);
    // The arguments are a start and a count: 10000 less 9996 leaves four rows, and the old row
    // 9996 moves to index 0.
    win->rows.remove(0, 9996);
    EXPECT_EQ(lv->model()->rowCount(), 4);
    EXPECT_EQ(lv->model()->data(lv->model()->index(0, 0)).toString(), "row 9996");
    win->rows.select(2);
    EXPECT_TRUE(lv->selectionModel()->isSelected(lv->model()->index(2, 0)));
}

TEST_F(Views, TextPaneAppendsAndTakesEdits) {
    auto* edit = child<QPlainTextEdit>(win->pane);
    ASSERT_NE(edit, nullptr);
    win->pane.append("one\n");
    win->pane.append("two\n");
    EXPECT_EQ(edit->toPlainText(), "one\ntwo\n");
    edit->setPlainText("typed");
    EXPECT_EQ(win->pane.text(), "typed");
    win->pane.reset();
    EXPECT_EQ(edit->toPlainText(), "");
}

TEST_F(Views, PinnableMenuIsATearOffAndRebuildsBeforeShowing) {
    auto m = std::make_shared<ui::Menu>("Browse", true, "Browse");
    // Starting at -1 tells "no handler ran" from the 0 that the first item would store.
    int builds = 0, chosen = -1;
    m->before_show = [&](ui::Menu& me) {
        ++builds;
        // Without clearing, a second build would double the three entries, and the count checked
        // below would be six.
        me.clear();
        me.add("First", [&](ui::Menu&, ui::MenuItem&) { chosen = 0; });
        me.add_separator();
        me.add("Second", [&](ui::Menu&, ui::MenuItem& it) { chosen = it.label == "Second"; });
    };
    QMenu* q = ui::qt::make_menu(m, ui::qt::window_widget(*win));
    EXPECT_TRUE(q->isTearOffEnabled());
    EXPECT_GE(builds, 1);
    auto acts = q->actions();
    ASSERT_EQ(acts.size(), 3);
    EXPECT_TRUE(acts[1]->isSeparator());
    acts[2]->trigger();
    EXPECT_EQ(chosen, 1);
    // The menu goes while the locals its handlers refer to are still alive.
    delete q;
}

// The offscreen platform's own screen is 800x600, smaller than some windows'
// least size; the views are tried on a common desktop's screen.
std::string screen_config() {
    // An array and not a literal, because mkstemp writes the chosen name over the X characters.
    char path[] = "/tmp/plexa-qt-screen-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return {};
    const std::string json =
        R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
        R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    const bool written = write(fd, json.data(), json.size()) == static_cast<ssize_t>(json.size());
    close(fd);
    return written ? path : "";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string config = screen_config();
    // Qt reads this variable when the application object starts, so it must be set before the
    // backend is built. An empty config falls back to the plain offscreen platform.
    qputenv("QT_QPA_PLATFORM",
            config.empty() ? "offscreen" : ("offscreen:configfile=" + config).c_str());
    ui::qt::QtBackend backend(argc, argv);
    ui::set_backend(&backend);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    ui::set_backend(nullptr);
    if (!config.empty()) unlink(config.c_str());
    return rc;
}
