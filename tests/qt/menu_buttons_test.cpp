// Every button that carries a menu opens it the same way, the menu is built
// from its data just before it shows, and a menu with nothing in it says why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "ui/list.h"
#include "ui/menu.h"
#include "ui/qt/views.h"
#include "ui/window.h"
#include "ui/windows/base_window.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace {

void write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

QToolButton* tool_button(ui::Control& c) {
    return dynamic_cast<QToolButton*>(c.view);
}

// The menu the button shows now, or null.
QMenu* shown_menu(QToolButton* b) {
    for (QMenu* m : b->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (m->isVisible()) return m;
    return nullptr;
}

std::vector<std::string> labels(QMenu* m) {
    std::vector<std::string> out;
    for (QAction* a : m->actions())
        if (!a->isSeparator()) out.push_back(a->text().toStdString());
    return out;
}

void close_menus() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w)) m->hide();
}

QPoint arrow_of(QToolButton* b) {
    QStyleOptionToolButton opt;
    opt.initFrom(b);
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    opt.features = QStyleOptionToolButton::MenuButtonPopup;
    QRect r = b->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, b);
    return r.center();
}

// Left, right and arrow clicks; what each opened (null for nothing).
struct Opened {
    QMenu *left, *right, *arrow;
};
Opened click_all_ways(QToolButton* b) {
    Opened o{};
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    o.left = shown_menu(b);
    close_menus();
    QTest::mouseClick(b, Qt::RightButton, {}, QPoint(4, b->height() / 2));
    o.right = shown_menu(b);
    close_menus();
    QTest::mouseClick(b, Qt::LeftButton, {}, arrow_of(b));
    o.arrow = shown_menu(b);
    close_menus();
    return o;
}

class MenuButtons : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        saved_home = plexa::home_dir;
        plexa::home_dir = home.path().toStdString();
        g_windows = new Windows;
        W().base.show();
    }
    void TearDown() override {
        close_menus();
        delete g_windows;
        g_windows = nullptr;
        plexa::home_dir = saved_home;
    }
    std::string path(const char* name) const { return home.filePath(name).toStdString(); }
    QTemporaryDir home;
    std::string saved_home;
};

// A button whose job is its menu opens it on any click; a button with a job
// of its own does that on its face and opens the menu on the arrow and the
// right button. Every one of them is drawn with the arrow.
TEST_F(MenuButtons, EveryMenuOpensTheSameWay) {
    BaseWindow& b = W().base;
    struct Case {
        ui::Control& button;
        bool split;
    };
    const Case cases[] = {
        {b.help, false}, {b.setup, false}, {b.browse, false}, {b.edit, false}, {b.user, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.label());
        QToolButton* v = tool_button(c.button);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->popupMode() == QToolButton::MenuButtonPopup, c.split);
        Opened o = click_all_ways(v);
        EXPECT_EQ(o.left != nullptr, !c.split);
        EXPECT_NE(o.right, nullptr);
        EXPECT_NE(o.arrow, nullptr);
    }
    // The popups' menu buttons follow the same rule.
    W().file_list.show();
    QToolButton* file = tool_button(W().file_list.file);
    ASSERT_NE(file, nullptr);
    Opened o = click_all_ways(file);
    EXPECT_TRUE(o.left && o.right && o.arrow);
}

// "User": the face runs its default item "Update" (marked in the menu); the
// menu shows what the menu file holds now, without an "Update" first.
TEST_F(MenuButtons, UserFaceUpdatesAndTheMenuFollowsTheFile) {
    BaseWindow& b = W().base;
    QToolButton* v = tool_button(b.user);
    ASSERT_NE(v, nullptr);
    EXPECT_NE(v->toolTip().indexOf("Update"), -1);
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(4, v->height() / 2));
    EXPECT_EQ(b.left_footer(), ".plexa-menu not found");
    EXPECT_EQ(shown_menu(v), nullptr);

    write(path(".plexa-menu"), "$_MENU\nList,ls -l\n");
    QTest::mouseClick(v, Qt::RightButton, {}, QPoint(4, v->height() / 2));
    QMenu* m = shown_menu(v);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(labels(m), (std::vector<std::string>{"", "Edit", "Update", "List"}));
    bool bold = false;
    for (QAction* a : m->actions()) bold |= a->text() == "Update" && a->font().bold();
    EXPECT_TRUE(bold);
    close_menus();

    write(path(".plexa-menu"), "$_MENU\nMake,make\n");
    QTest::mouseClick(v, Qt::RightButton, {}, QPoint(4, v->height() / 2));
    m = shown_menu(v);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(labels(m), (std::vector<std::string>{"", "Edit", "Update", "Make"}));
}

// The history icon shows the history as it is when the menu opens, newest
// first; with no history it says so and shows nothing.
TEST_F(MenuButtons, HistoryMenuShowsTheListAsItIsNow) {
    BaseWindow& b = W().base;
    ui::List& list = W().history.list;
    QToolButton* v = tool_button(b.history);
    ASSERT_NE(v, nullptr);
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(shown_menu(v), nullptr);
    EXPECT_EQ(b.left_footer(), "Couldn't generate history menu");

    list.insert(-1, "ls");
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(4, 4));
    QMenu* m = shown_menu(v);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(labels(m), (std::vector<std::string>{"", "ls"}));
    close_menus();

    list.insert(-1, "make all");
    QTest::mouseClick(v, Qt::RightButton, {}, QPoint(4, 4));
    m = shown_menu(v);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(labels(m), (std::vector<std::string>{"", "make all", "ls"}));
}

// "BM" reads the bookmark file when its menu opens: without one it says so
// in the footer of the button's window and offers the usual name.
TEST_F(MenuButtons, BookmarkMenusSayWhyTheyAreMissingAndFollowTheFile) {
    BaseWindow& b = W().base;
    FileListBrowser& fl = W().file_list;
    fl.show();
    QToolButton* bm = tool_button(b.bm);
    QToolButton* set_dir = tool_button(fl.bm);
    ASSERT_TRUE(bm && set_dir);

    QTest::mouseClick(bm, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(shown_menu(bm), nullptr);
    EXPECT_EQ(b.left_footer(),
              "Bookmark file not specified: the Bookmarks window offers ~/.plexa-bookmarks");
    EXPECT_TRUE(W().bookmarks.shown());

    W().bookmarks.bookmark_file.set(path("marks"));
    QTest::mouseClick(set_dir, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(shown_menu(set_dir), nullptr);
    EXPECT_EQ(fl.left_footer(), "Bookmark file not found");

    const std::string head =
        "$PLEXA_BOOKMARKS\nDirectory:1\nSource:0\nExecutable:0\nScript:0\nHTML:0\nPDF:0\n"
        "Other:0\n$$DIRECTORY\n";
    const std::string tail = "$$SOURCE\n$$EXECUTABLE\n$$SCRIPT\n$$HTML\n$$PDF\n$$OTHER\n";
    write(path("marks"), head + "tmp,/tmp\n" + tail);
    QTest::mouseClick(set_dir, Qt::LeftButton, {}, QPoint(4, 4));
    QMenu* m = shown_menu(set_dir);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(labels(m), std::vector<std::string>{"tmp"});
    EXPECT_EQ(fl.left_footer(), "");
    close_menus();

    write(path("marks"), head + "etc,/etc\n" + tail);
    QTest::mouseClick(bm, Qt::LeftButton, {}, QPoint(4, 4));
    m = shown_menu(bm);
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->actions().isEmpty());
    QMenu* dirs = m->actions().front()->menu();
    ASSERT_NE(dirs, nullptr);
    EXPECT_EQ(labels(dirs), std::vector<std::string>{"etc"});
}

// "Command": its face opens the Command List Manager, its menu lists the
// commands directory as it is when the menu opens.
TEST_F(MenuButtons, CommandMenuFollowsTheDirectory) {
    BaseWindow& b = W().base;
    QToolButton* v = tool_button(b.command);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->popupMode(), QToolButton::MenuButtonPopup);
    QTest::mouseClick(v, Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_EQ(shown_menu(v), nullptr);
    EXPECT_EQ(b.left_footer(), "Commands directory not defined");

    W().command_list_setup.commands_dir.set(home.path().toStdString());
    write(path("build"), "make\n");
    QTest::mouseClick(v, Qt::LeftButton, {}, arrow_of(v));
    QMenu* m = shown_menu(v);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(labels(m), std::vector<std::string>{"build"});
    close_menus();

    write(path("test"), "make test\n");
    QTest::mouseClick(v, Qt::RightButton, {}, QPoint(4, 4));
    m = shown_menu(v);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(labels(m), (std::vector<std::string>{"build", "test"}));
    close_menus();

    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(4, v->height() / 2));
    EXPECT_EQ(shown_menu(v), nullptr);
    EXPECT_TRUE(W().command_list.shown());
}

}  // namespace
