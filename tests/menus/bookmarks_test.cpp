// Bookmarks through their windows and menus: adding, the three "BM" menus,
// the actions that need no shell, and start-up's reading.
#include "menus/bookmarks.h"

#include <sys/stat.h>

#include "filelist/operations.h"
#include "menus/bookmark_file.h"
#include "menus_fixture.h"
#include "ui/windows/base_window.h"
#include "ui/windows/bookmark_definition.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/text_editor_setup.h"

using menus_test::labels;
using plexa_test::read_file;
using plexa_test::TempDir;

namespace {

// Works the windows the way a user would: a test sets fields, presses a button or picks a menu
// item, then reads the footers, the bookmark file under the test's home directory and the menus on
// the "BM" buttons. The windows reached through w() are the shared state, and the Bookmarks
// window's file field decides which file an addition or update goes to, so tests set it before
// they act. The base window's menu nests one submenu per kind, while the file list and file tree
// get flat menus of the directory bookmarks.
class BookmarksTest : public menus_test::MenusTest {
protected:
    BookmarkDefinition& def() { return w().bookmark_definition; }
    // Leaves the outcome in def().left_footer(). The bookmark file field is not touched here, so
    // the caller must have set it.
    void add(const std::string& name, const std::string& target, int kind) {
        def().bookmark_name.set(name);
        def().bookmarked_file.set(target);
        def().file_type.set(kind);
        def().add_bookmark.press();
    }
    // The kind number doubles as the item's position in the base menu, so the kind constants and
    // the menu order must agree. Call it only once the menu has been built, since the menu pointer
    // is dereferenced unchecked.
    ui::Menu& kind_menu(int kind) {
        return *w().base.bm.menu()->items.at(static_cast<size_t>(kind)).pullright;
    }
};

// The first row leaves all three fields empty and gets the name footer, the second fills only the
// name and gets the target footer, so the checks run name, target, file. A comma is refused
// because the file stores each entry as "name,target", and "$$OTHERS" starts like the "$$OTHER"
// line that opens a section.
TEST_F(BookmarksTest, AddChecksItsFieldsInOrder) {
    struct Case {
        const char* name;
        const char* target;
        const char* file;
        const char* footer;
    } cases[] = {
        {"", "", "", "Bookmark name not specified"},
        {"n", "", "", "Bookmark not specified"},
        {"n", "/t", "", "Bookmark file not specified"},
        {"a,b", "/t", "~/bm", "Illegal bookmark name. Remove comma."},
        {"n", "/t", "~/no/such/dir/bm", "Couldn't open bookmarks file"},
        {"$$OTHERS", "/t", "~/bm", "Bookmark can't be stored in the bookmark file"},
    };
    for (const Case& c : cases) {
        w().bookmarks.bookmark_file.set(c.file);
        add(c.name, c.target, 0);
        EXPECT_EQ(def().left_footer(), c.footer) << c.name << " " << c.target << " " << c.file;
    }
    // The last row names a usable path in the home directory, yet even that refusal must not build
    // a menu.
    EXPECT_EQ(w().base.bm.menu(), nullptr);
}

// An empty file is made new before the first addition; the menus are then
// rebuilt on the three "BM" buttons.
TEST_F(BookmarksTest, AddBuildsTheThreeMenus) {
    home.write("bm", "");
    w().bookmarks.bookmark_file.set("$HOME/bm");
    add("src", "/home/u/src", plexa::kDirectoryBookmark);
    EXPECT_EQ(def().left_footer(), "Bookmark added to bookmark menu");
    // Only the name may not hold a comma: the target keeps its own, as the data check below shows.
    add("notes", "/home/u/a,b.txt", plexa::kSourceBookmark);
    // The same name is accepted again because this is another kind. Names need to be unique only
    // within one kind.
    add("src", "/home/u/src.c", plexa::kSourceBookmark);
    EXPECT_EQ(def().left_footer(), "Bookmark added to bookmark menu");
    // rfind with position 0 can match only at the start, so this is a prefix test. The counts
    // follow from the additions: one directory and two sources.
    EXPECT_EQ(read_file(home.file("bm")).rfind("PLEXA_BOOKMARKS\nDirectory:1\nSource:2\n", 0), 0u);

    ui::Menu* bm = w().base.bm.menu();
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bm->title, "Bookmarks");
    EXPECT_FALSE(bm->pinnable);
    EXPECT_EQ(labels(*bm), (std::vector<std::string>{"Directories", "Sources", "Executables",
                                                     "Scripts", "HTML", "PDF", "Other"}));
    EXPECT_EQ(labels(kind_menu(plexa::kDirectoryBookmark)), std::vector<std::string>{"src"});
    EXPECT_EQ(labels(kind_menu(plexa::kSourceBookmark)),
              (std::vector<std::string>{"notes", "src"}));
    EXPECT_EQ(kind_menu(plexa::kSourceBookmark).items[0].data, "/home/u/a,b.txt");
    for (ui::MenuButton* b : {&w().file_list.bm, &w().file_tree.bm}) {
        ASSERT_NE(b->menu(), nullptr);
        EXPECT_EQ(labels(*b->menu()), std::vector<std::string>{"src"});
        EXPECT_EQ(b->menu()->items[0].data, "/home/u/src");
    }
    EXPECT_EQ(w().file_list.bm.menu()->title, "Set Dir");
    EXPECT_EQ(w().file_tree.bm.menu()->title, "Set Root");

    // A refusal leaves the file and the menus as they were.
    const std::string before = read_file(home.file("bm"));
    // The target differs from the first "src", so it is the name within the kind that makes this a
    // duplicate.
    add("src", "/elsewhere", plexa::kDirectoryBookmark);
    EXPECT_EQ(def().left_footer(), "Bookmark already exists");
    EXPECT_EQ(read_file(home.file("bm")), before);
    // Comparing pointers proves the old menu object is still in place, not replaced by an equal
    // one.
    EXPECT_EQ(w().base.bm.menu(), bm);
}

TEST_F(BookmarksTest, BookmarksWindowUpdateAndEdit) {
    Bookmarks& b = w().bookmarks;
    b.bookmark_file.set("~/bm");
    b.edit.press();
    EXPECT_EQ(b.left_footer(), "Bookmarks file doesn't exists");
    w().text_editor.text_editor.set(6);
    // The file is still missing here, yet the footer is about the editor, so that check comes
    // before the one for the file.
    b.edit.press();
    EXPECT_EQ(b.left_footer(), "User editor not specified");

    b.update.press();  // a missing file is made
    EXPECT_EQ(b.left_footer(), "Bookmark menu updated");
    // 17 is the length of the header line, 16 characters and the newline.
    EXPECT_EQ(read_file(home.file("bm")).substr(0, 17), "$PLEXA_BOOKMARKS\n");
    ui::Menu* menu = w().base.bm.menu();
    ASSERT_NE(menu, nullptr);
    home.write("bm", "something else\n");
    b.update.press();
    EXPECT_EQ(b.left_footer(), "Not a valid bookmarks file");
    // A file that fails the header check must not cost the user the menus already built.
    EXPECT_EQ(w().base.bm.menu(), menu);
}

// "BM" with no file named offers the usual one in the Bookmarks window;
// its Update makes the file in the home directory and the menus follow it.
TEST_F(BookmarksTest, BmWithoutAFileOffersTheDefaultName) {
    Bookmarks& b = w().bookmarks;
    ASSERT_TRUE(b.bookmark_file.empty());
    // This only fills in the field and shows the window. The file appears on disk when Update is
    // pressed.
    plexa::refresh_bookmark_menus(w().base);
    EXPECT_EQ(w().base.left_footer(),
              "Bookmark file not specified: the Bookmarks window offers ~/.plexa-bookmarks");
    EXPECT_TRUE(b.shown());
    EXPECT_EQ(b.bookmark_file.value(), "~/.plexa-bookmarks");
    EXPECT_EQ(b.left_footer(), "Press Update to make and use ~/.plexa-bookmarks");
    EXPECT_FALSE(plexa_test::file_exists(home.file(".plexa-bookmarks")));
    b.update.press();
    EXPECT_EQ(b.left_footer(), "Bookmark menu updated");
    EXPECT_EQ(read_file(home.file(".plexa-bookmarks")).substr(0, 17), "$PLEXA_BOOKMARKS\n");
    // The field now has a value, so the same call takes the normal path and the earlier footer is
    // gone.
    plexa::refresh_bookmark_menus(w().base);
    EXPECT_EQ(w().base.left_footer(), "");
    EXPECT_NE(w().base.bm.menu(), nullptr);
}

TEST_F(BookmarksTest, BaseWindowIconsOpenTheDefinitionPrefilled) {
    BaseWindow& base = w().base;
    move_base(10, 20);
    base.add_bookmark.press();
    EXPECT_EQ(base.left_footer(), "Current directory not set");
    base.bookmark.press();
    EXPECT_EQ(base.left_footer(), "Current directory not set");
    EXPECT_FALSE(def().shown());

    TempDir cwd;
    cwd.write("paper.pdf", "");
    cwd.write("main.c", "");
    base.cwd.set(cwd.path());
    // Stale values, so that the checks below can tell that opening the window cleared them.
    def().bookmark_name.set("old");
    def().set_left_footer("old");
    base.add_bookmark.press();
    EXPECT_TRUE(def().shown());
    // With the base window at (10, 20), the expected place is 740 to the right and 100 down.
    EXPECT_EQ(def().x(), 750);
    EXPECT_EQ(def().y(), 120);
    EXPECT_EQ(def().bookmarked_file.value(), cwd.path());
    EXPECT_EQ(def().file_type.value(), plexa::kDirectoryBookmark);
    EXPECT_EQ(def().bookmark_name.value(), "");
    EXPECT_EQ(def().left_footer(), "");

    struct Case {
        std::string selection;
        const char* footer;
        std::string file;
        int type;
    } cases[] = {
        {"", "No selection made or selection too long", "", 0},
        {"   \nmain.c", "No selection made or selection too long", "", 0},
        {"  main.c \nsecond line", "", cwd.path() + "/main.c", plexa::kSourceBookmark},
        {"paper.pdf", "", cwd.path() + "/paper.pdf", plexa::kPdfBookmark},
        {"missing.c", "Illegal file", "", 0},
    };
    // Only the first line of the selection counts, with the blanks around it trimmed: "  main.c
    // \nsecond line" gives main.c in the current directory, while "   \nmain.c" counts as no
    // selection.
    for (const Case& c : cases) {
        // Emptied for each row, so a refused row shows that the field was left alone and not that
        // an earlier path lingers.
        def().bookmarked_file.set("");
        plexa_test::headless().set_selection(c.selection);
        base.bookmark.press();
        EXPECT_EQ(base.left_footer(), c.footer) << c.selection;
        EXPECT_EQ(def().bookmarked_file.value(), c.file) << c.selection;
        // Refused rows carry a type of 0 only as filler, so it is not compared.
        if (!c.file.empty()) {
            EXPECT_EQ(def().file_type.value(), c.type) << c.selection;
        }
    }
    base.cwd.set(cwd.file("gone"));
    base.bookmark.press();
    EXPECT_EQ(base.left_footer(), "Current directory not found");
}

TEST_F(BookmarksTest, FileListBookmarkIconKeepsTheName) {
    TempDir d;
    d.write("index.htm", "");
    FileListBrowser& fl = w().file_list;
    fl.directory.set(d.path());
    fl.file_name.set("index.htm");
    def().bookmark_name.set("kept");
    fl.bookmark.press();
    EXPECT_TRUE(def().shown());
    EXPECT_EQ(def().bookmarked_file.value(), d.path() + "/index.htm");
    EXPECT_EQ(def().file_type.value(), plexa::kHtmlBookmark);
    EXPECT_EQ(def().bookmark_name.value(), "kept");
}

TEST_F(BookmarksTest, SetDirListsTheTargetAndOtherFillsTheCommandField) {
    TempDir d;
    d.write("one", "");
    d.write("two", "");
    const std::string odd = d.path() + "/it's";
    home.write("bm",
               "$PLEXA_BOOKMARKS\nDirectory:2\nSource:0\nExecutable:0\nScript:0\nHTML:0\n"
               "PDF:0\nOther:1\n$$DIRECTORY\ngone,/no/such/dir\nhere," +
                   d.path() + "\n$$SOURCE\n$$EXECUTABLE\n$$SCRIPT\n$$HTML\n$$PDF\n$$OTHER\nodd," +
                   odd + "\n");
    // Must succeed before going on, as the next lines dereference the menus it builds.
    ASSERT_EQ(plexa::SetupBookmarksMenu(home.file("bm")), 1);
    FileListBrowser& fl = w().file_list;
    ui::Menu& set_dir = *fl.bm.menu();
    fl.file_name.set("picked");
    // Items keep the file's order: 1 is "here", the real directory, and 0 is "gone".
    set_dir.choose(1);
    EXPECT_EQ(fl.directory.value(), d.path());
    EXPECT_EQ(fl.file_name.value(), "");
    EXPECT_EQ(fl.right_footer(), "Number of files displayed: 2");
    // The list holds one row more than the two files the footer counts.
    EXPECT_EQ(fl.list.size(), 3);
    set_dir.choose(0);
    EXPECT_EQ(fl.left_footer(), "Can't set directory");
    // A failed choice keeps the directory that was set before.
    EXPECT_EQ(fl.directory.value(), d.path());

    kind_menu(plexa::kOtherBookmark).choose(0);
    // The path is quoted as one shell word: the quote in "it's" closes the string, is added as \'
    // and the string opens again, giving 'it'\''s'.
    EXPECT_EQ(w().base.command_line.value(), "'" + d.path() + "/it'\\''s'");
}

TEST_F(BookmarksTest, SetRootMakesTheTargetARootOfTheTree) {
    TempDir d;
    home.write("bm",
               "$PLEXA_BOOKMARKS\nDirectory:1\nSource:0\nExecutable:0\nScript:0\nHTML:0\n"
               "PDF:0\nOther:0\n$$DIRECTORY\nroot," +
                   d.path() +
                   "\n$$SOURCE\n$$EXECUTABLE\n"
                   "$$SCRIPT\n$$HTML\n$$PDF\n$$OTHER\n");
    ASSERT_EQ(plexa::SetupBookmarksMenu(home.file("bm")), 1);
    w().file_tree.bm.menu()->choose(0);
    EXPECT_EQ(w().file_tree.root_dir.value(), d.path());
}

// A file with nothing but the header line is valid and still yields menus, while a refused file
// yields none. Problems are reported on the board.
TEST_F(BookmarksTest, StartupReadsTheFileWithoutMakingIt) {
    struct Case {
        const char* field;
        const char* content;  // null: no file
        const char* board;
        bool menus;
    } cases[] = {
        {"", nullptr, "Bookmarks file not specified\n", false},
        {"~/bm", nullptr, "Bookmark file not found\n", false},
        {"~/bm", "PLEXA\n", "Not a valid bookmarks file\nFirst line of text must be _BOOKMARK\n",
         false},
        {"~/bm", "$PLEXA_BOOKMARKS\n", "", true},
    };
    for (const Case& c : cases) {
        // Each row needs new windows and no leftover file, or menus and text from the row before
        // could decide its result.
        plexa::destroy_windows();
        g_windows = new Windows;
        std::remove(home.file("bm").c_str());
        if (c.content) home.write("bm", c.content);
        w().bookmarks.bookmark_file.set(c.field);
        plexa::load_bookmarks_at_startup();
        EXPECT_EQ(board(), c.board) << c.field;
        EXPECT_EQ(w().base.bm.menu() != nullptr, c.menus) << c.field;
        EXPECT_EQ(w().file_list.bm.menu() != nullptr, c.menus) << c.field;
        // Unlike Update, start-up must not create a missing file, so it exists only where the row
        // wrote it.
        EXPECT_EQ(plexa_test::file_exists(home.file("bm")), c.content != nullptr);
    }
}

}  // namespace
