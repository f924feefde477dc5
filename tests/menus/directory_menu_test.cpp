// Menus built from real directories, the Edit menu's directory submenus and
// the "Command" button's commands menu.
#include "menus/directory_menu.h"

#include <sys/stat.h>

#include "core/globals.h"
#include "menus_fixture.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/edit_menu_setup.h"
#include "ui/windows/text_editor_setup.h"

using menus_test::labels;
using menus_test::make_dir;
using plexa::PathMenu;
using plexa_test::TempDir;
using plexa_test::write_file;

namespace {

// Creates real directories and compares the menus built from them, first by calling the builder
// directly, then through the Edit and Command buttons that use such menus. The builder returns a
// result code together with the menu, so a directory with too many entries can be told from one
// that cannot be listed. An item's label carries a type mark while its data holds the plain path,
// which is what gets opened or loaded when it is chosen. Edit submenus are refreshed by prepare(),
// so tests change the disk or the setup fields and call it again before looking.
void fill(const std::string& dir, int count, const char* prefix = "f") {
    char name[64];
    for (int i = 0; i < count; ++i) {
        // Four padded digits make byte order agree with number order, as in "/f0009" before
        // "/f0010". The leading slash lets the name be joined straight to the directory.
        std::snprintf(name, sizeof name, "/%s%04d", prefix, i);
        write_file(dir + name, "");
    }
}

// The three rows that close a menu built with totals: a blank one, the number of entries in the
// directory, and the number left after hiding.
std::vector<std::string> totals(int total, int shown) {
    return {"", "Total number of files  " + std::to_string(total),
            "Files displayed            " + std::to_string(shown)};
}

// The first list is taken by value, so it can be extended without touching the caller's.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using DirectoryMenu = menus_test::MenusTest;

TEST_F(DirectoryMenu, MarksByteOrderAndPaths) {
    TempDir d;
    // Capitals sort before small letters, and "a10" before "a2" because '1' is less than '2':
    // bytes are compared, not numbers.
    for (const char* f : {"b", "B", "a10", "a2"}) d.write(f, "");
    d.write("run.sh", "#!/bin/sh\n");
    chmod(d.file("run.sh").c_str(), 0755);
    d.write("other-x", "");
    // Mode 0601 gives execute permission to others alone; that one bit is enough for the "*" mark.
    chmod(d.file("other-x").c_str(), 0601);
    make_dir(d.file("sub"));
    // The relative target is resolved from the link's own directory. The link is marked "@"
    // although it leads to a directory.
    ASSERT_EQ(symlink("sub", d.file("ln").c_str()), 0);

    PathMenu m = plexa::add_path_to_menu(d.path(), 0, true);
    ASSERT_EQ(m.result, PathMenu::Built);
    EXPECT_EQ(labels(*m.menu),
              concat({"B", "a10", "a2", "b", "ln@", "other-x*", "run.sh*", "sub/"}, totals(8, 8)));
    // The data is the full path without the mark, so it can be used as it stands.
    EXPECT_EQ(m.menu->items[0].data, d.path() + "/B");
    EXPECT_EQ(m.menu->items[7].data, d.path() + "/sub");
    // Rows 8 to 10 are the totals; their empty data tells them from real entries.
    for (size_t i = 8; i < 11; ++i) EXPECT_EQ(m.menu->items[i].data, "");

    // Without totals: the bare entries.
    PathMenu commands = plexa::add_path_to_menu(d.path(), 0, false);
    ASSERT_EQ(commands.result, PathMenu::Built);
    EXPECT_EQ(commands.menu->items.size(), 8u);
}

// The directory has five entries throughout, so the total stays 5 and only the shown count follows
// the flags. ".hidden-dir" goes under either flag, being both a dot file and a directory.
TEST_F(DirectoryMenu, HideFlags) {
    TempDir d;
    d.write(".dot", "");
    d.write("plain", "");
    make_dir(d.file("sub"));
    make_dir(d.file(".hidden-dir"));
    ASSERT_EQ(symlink("sub", d.file("link").c_str()), 0);
    struct Case {
        unsigned hide;
        std::vector<std::string> shown;
    } cases[] = {
        {0, {".dot", ".hidden-dir/", "link@", "plain", "sub/"}},
        {plexa::kHideDotFiles, {"link@", "plain", "sub/"}},
        // A link to a directory is no directory.
        {plexa::kHideDirectories, {".dot", "link@", "plain"}},
        {plexa::kHideDotFiles | plexa::kHideDirectories, {"link@", "plain"}},
    };
    for (const Case& c : cases) {
        PathMenu m = plexa::add_path_to_menu(d.path(), c.hide, true);
        ASSERT_EQ(m.result, PathMenu::Built);
        EXPECT_EQ(labels(*m.menu), concat(c.shown, totals(5, static_cast<int>(c.shown.size()))))
            << c.hide;
    }
}

// The limit counts the entries left to show.
TEST_F(DirectoryMenu, At199EntriesAndNotAt200) {
    TempDir d;
    fill(d.path(), 199);
    PathMenu m = plexa::add_path_to_menu(d.path(), 0, true);
    ASSERT_EQ(m.result, PathMenu::Built);
    // 199 entries and the three total rows make 202 items: the totals do not count towards the
    // limit.
    EXPECT_EQ(m.menu->items.size(), 199u + 3u);
    // The 200th entry is a dot file, so the same directory is over the limit when it is shown and
    // under it when it is hidden.
    d.write(".one-more", "");
    EXPECT_EQ(plexa::add_path_to_menu(d.path(), 0, true).result, PathMenu::TooMany);
    EXPECT_EQ(plexa::add_path_to_menu(d.path(), 0, true).menu, nullptr);
    // With the dot file hidden 199 entries are left and the menu is built again, while the total
    // still says 200.
    m = plexa::add_path_to_menu(d.path(), plexa::kHideDotFiles, true);
    ASSERT_EQ(m.result, PathMenu::Built);
    // The second argument of labels() skips that many items, which leaves just the totals.
    EXPECT_EQ(labels(*m.menu, 199), totals(200, 199));
}

// The owner-read bit decides, whoever runs the program (these tests may run
// as root, who could read the directory anyway).
TEST_F(DirectoryMenu, NoMenuForWhatIsNoReadableDirectory) {
    TempDir d;
    d.write("file", "");
    make_dir(d.file("closed"));
    d.write("closed/inside", "");
    // Mode 0055 lets group and others read but not the owner, so the answer is None even though
    // root could list it. The file inside shows that emptiness is not the cause.
    chmod(d.file("closed").c_str(), 0055);
    // Mode 0400 has no search permission: names can be read, and that is all a listing needs. The
    // directory is empty, and still gives a menu.
    make_dir(d.file("owner-only"), 0400);
    ASSERT_EQ(symlink("owner-only", d.file("to-dir").c_str()), 0);
    // An empty path is refused in the same way as a missing one, a plain file or a directory
    // closed to its owner.
    for (const std::string& p :
         {d.file("missing"), d.file("file"), d.file("closed"), std::string()})
        EXPECT_EQ(plexa::add_path_to_menu(p, 0, true).result, PathMenu::None) << p;
    // Owner read alone is enough to list, and a link is followed to its directory.
    EXPECT_EQ(plexa::add_path_to_menu(d.file("owner-only"), 0, true).result, PathMenu::Built);
    EXPECT_EQ(plexa::add_path_to_menu(d.file("to-dir"), 0, true).result, PathMenu::Built);
}

// A chosen file reaches the editor as one word, whatever it is called; the
// editor here is a script that records its arguments.
TEST_F(DirectoryMenu, ChosenFileOpensInTheEditorAsOneWord) {
    TempDir d;
    // A quote, a variable, backquotes, double quotes and spaces: each would split or change the
    // name if it reached the shell unquoted.
    const std::string odd = "it's a $HOME `x` \"q\" file";
    d.write(odd, "");
    const std::string out = home.file("editor-args");
    // The script prints every argument in brackets of its own. It writes to a temporary name and
    // then renames it, so once the awaited file exists it is complete.
    home.write("editor", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > " + out +
                             ".tmp\nmv " + out + ".tmp " + out + "\n");
    chmod(home.file("editor").c_str(), 0755);
    // Value 6 makes the editor come from the user editor field set on the next line.
    w().text_editor.text_editor.set(6);
    w().text_editor.user_editor.set(home.file("editor"));

    PathMenu m = plexa::add_path_to_menu(d.path(), 0, true);
    ASSERT_EQ(m.result, PathMenu::Built);
    m.menu->choose(0);
    // The editor runs as a separate process, so the test has to wait for its output.
    ASSERT_TRUE(plexa_test::headless().wait_for([&] { return plexa_test::file_exists(out); }));
    // A single pair of brackets around the unchanged path means one argument. Had the name been
    // split at its blanks, there would be several pairs.
    EXPECT_EQ(plexa_test::read_file(out), "[" + d.path() + "/" + odd + "]");
}

TEST_F(DirectoryMenu, CommandsMenuLoadsTheChosenFile) {
    make_dir(home.file("cmds"));
    // The first line marks the file as a commands file and is not loaded, so the two lines after
    // it make a list of size 2.
    home.write("cmds/good", "$$_COMMANDS\nls -l\nmake\n");
    home.write("cmds/bad", "not commands\n");
    make_dir(home.file("cmds/subdir"));
    w().command_list_setup.commands_dir.set("~/cmds");
    ASSERT_TRUE(plexa::attach_command_menu());
    EXPECT_EQ(plexa::command_menu_set, 1);
    ui::Menu& menu = *w().base.command.menu();
    // This menu has no total rows, and its directories are listed although choosing one has no
    // effect.
    ASSERT_EQ(labels(menu), (std::vector<std::string>{"bad", "good", "subdir/"}));

    menu.choose(1);
    ASSERT_EQ(w().command_list.list.size(), 2);
    EXPECT_EQ(w().command_list.list.text(1), "make");
    EXPECT_EQ(w().command_list_setup.commands_file_loaded.value(), home.file("cmds/good"));
    // The file is refused for its first line, and the two commands loaded before stay in the list.
    menu.choose(0);
    EXPECT_EQ(w().base.left_footer(), "Illegal format of commands file");
    EXPECT_EQ(w().command_list.list.size(), 2);
    // Cleared so that an empty footer after the next choice shows that choosing the directory
    // wrote nothing.
    w().base.clear_footer();
    menu.choose(2);  // a directory does nothing
    EXPECT_EQ(w().base.left_footer(), "");
    // The menu is not rebuilt when a file disappears: item 1 is still there, and the failure shows
    // up when the file is opened.
    std::remove(home.file("cmds/good").c_str());
    menu.choose(1);
    EXPECT_EQ(w().base.left_footer(), "Couldn't open commands file for reading");

    // No menu, and the old one is gone.
    w().command_list_setup.commands_dir.set("~/none");
    // The start-up version reports on the message board. It also takes away the menu attached
    // earlier, so that no stale list is left on the button.
    plexa::build_command_menu_at_startup();
    EXPECT_EQ(plexa::command_menu_set, 0);
    EXPECT_EQ(w().base.command.menu(), nullptr);
    EXPECT_EQ(board(), "Illegal commands directory\n");
}

class EditMenu : public menus_test::MenusTest {
protected:
    ui::Menu& edit() { return *w().base.edit.menu(); }
    // Gives the submenu now hanging from the item, or null if there is none. The item owns it, so
    // fetch it again after prepare(), which may have replaced it.
    ui::Menu* sub(const char* label) {
        return edit().items.at(static_cast<size_t>(edit().find(label))).pullright.get();
    }
};

TEST_F(EditMenu, SubmenusAreRebuiltBeforeTheMenuShows) {
    TempDir cwd;
    cwd.write("notes.txt", "");
    home.write("h", "");
    startup.write("s", "");
    w().base.cwd.set(cwd.path());
    // prepare() is the step that runs before the menu shows; calling it directly rebuilds the
    // submenus without opening anything.
    edit().prepare();
    ASSERT_NE(sub("Current"), nullptr);
    EXPECT_EQ(labels(*sub("Current")), concat({"notes.txt"}, totals(1, 1)));
    EXPECT_EQ(labels(*sub("Home")).at(0), "h");
    EXPECT_EQ(labels(*sub("Startup")).at(0), "s");
    // Each flag is 1 when its submenu is in place, so three successes add up to 3.
    EXPECT_EQ(plexa::current_menu_set + plexa::home_menu_set + plexa::startup_menu_set, 3);

    // "Update Directory" = "Current": Home and Startup keep what they had.
    w().edit_menu_setup.update_directory.set(1);
    ui::Menu* home_before = sub("Home");
    home.write("h2", "");
    cwd.write("more.txt", "");
    edit().prepare();
    // The same pointer means the Home submenu was left alone, not rebuilt.
    EXPECT_EQ(sub("Home"), home_before);
    EXPECT_EQ(labels(*sub("Home")).at(0), "h");
    // "more.txt" sorts before "notes.txt", so the first label is enough to show that the directory
    // was read again.
    EXPECT_EQ(labels(*sub("Current")).at(0), "more.txt");
    // The hide mask of the Edit Menu Setup window is read when it is built.
    w().edit_menu_setup.hide.set(plexa::kHideDotFiles);
    cwd.write(".rc", "");
    edit().prepare();
    // Three files in the directory, two shown because ".rc" is hidden. The first two labels are
    // skipped to reach the totals.
    EXPECT_EQ(labels(*sub("Current"), 2), totals(3, 2));
}

TEST_F(EditMenu, FailuresReportAndLeaveNoSubmenu) {
    TempDir big;
    // 200 entries is the smallest number that is refused.
    fill(big.path(), 200);
    struct Case {
        std::string cwd;
        const char* footer;
    } cases[] = {
        {"", "Current directory not defined"},
        {"/no/such/directory", "Illegal current directory"},
        {big.path(), "Too many files"},
    };
    for (const Case& c : cases) {
        // Each round first builds a good submenu, so a null pointer afterwards must come from the
        // failure and not from an earlier row.
        w().base.cwd.set(startup.path());
        edit().prepare();
        ASSERT_NE(sub("Current"), nullptr);
        w().base.cwd.set(c.cwd);
        edit().prepare();
        EXPECT_EQ(w().base.left_footer(), c.footer) << c.cwd;
        // An empty "Cwd:" changes nothing; a failed build leaves no submenu.
        EXPECT_EQ(sub("Current") != nullptr, c.cwd.empty()) << c.cwd;
    }
}

TEST_F(EditMenu, SetupOpensItsWindowBesideTheBaseWindow) {
    move_base(30, 40);
    w().base.set_left_footer("old");
    edit().choose(edit().find("Setup"));
    EXPECT_TRUE(w().edit_menu_setup.shown());
    // The window opens 740 right and 100 down from the base window: 30 + 740 = 770 and 40 + 100 =
    // 140. The old footer is cleared as well.
    EXPECT_EQ(w().edit_menu_setup.x(), 770);
    EXPECT_EQ(w().edit_menu_setup.y(), 140);
    EXPECT_EQ(w().base.left_footer(), "");
}

}  // namespace
