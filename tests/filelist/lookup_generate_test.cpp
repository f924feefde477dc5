// The Lookup Directories windows and Generate File List on real directories.
#include <gtest/gtest.h>

#include "filelist/generate_file_list.h"
#include "filelist/listing.h"
#include "filelist/lookup.h"
#include "filelist_fixture.h"
#include "ui/windows/base_window.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/generate_file_list.h"
#include "ui/windows/lookup_directories.h"
#include "ui/windows/text_editor_setup.h"

using namespace filelist_test;
using namespace plexa;
using plexa_test::read_file;

namespace {

// The tests go through directories with the two lookup windows and write listed paths with
// Generate File List. The base window's lookup keeps its directory in its own field, while the
// tree lookup reads and changes the root directory field of the File Tree window; both fill a list
// of subdirectories and report in their footer. Generate File List takes its rows and directory
// from the File List Browser, so that list has to be filled before a run.
const char* const kHint = "Double click in the list to go down";

class Lookup : public WindowsTest {
protected:
    LookupDirectories& lk() { return W().lookup; }
    // The first press comes ten seconds after the previous one and so cannot pair with it; the
    // second follows 0.2 seconds later and completes the double click.
    void double_click(int row) {
        BaseWindowLookupDirList(lk(), row, press_at());
        BaseWindowLookupDirList(lk(), row, press_at(200000));
    }
};

TEST_F(Lookup, BaseWindowButtons) {
    make_dir(tmp.file("lib"));
    make_dir(tmp.file("lib/deep"));
    touch(tmp.file("file"));
    // Up removes the last path component: "/tmp" becomes "/" and not an empty string, and a name
    // without a slash stays as it is and then fails to list. An empty directory means "/" for
    // Display but is an error for the other buttons.
    const struct {
        void (*handler)(LookupDirectories&);
        std::string dir_before, dir_after;
        const char* message;
        std::vector<std::string> rows;  // {"?"}: not checked
    } cases[] = {
        {BaseWindowLookupDirDisplay, tmp.path(), tmp.path(), kHint, {"lib"}},
        {BaseWindowLookupDirDisplay, "", "/", kHint, {"?"}},
        {BaseWindowLookupDirUp, tmp.file("lib"), tmp.path(), kHint, {"lib"}},
        {BaseWindowLookupDirUp, "/tmp", "/", kHint, {"?"}},
        {BaseWindowLookupDirUp, "noslash", "noslash", "Directory could not be read", {"?"}},
        {BaseWindowLookupDirUp, "", "", "Lookup directory not specified", {"?"}},
        {BaseWindowLookupDirDisplay,
         tmp.file("lib/deep"),
         tmp.file("lib/deep"),
         "No more directories",
         {}},
        {BaseWindowLookupDirDisplay,
         tmp.file("file"),
         tmp.file("file"),
         "Directory could not be read",
         {"?"}},
        {BaseWindowLookupDirLs, "", "", "Lookup directory not specified", {"?"}},
        {BaseWindowLookupDirCd, "", "", "Lookup directory not specified", {"?"}},
    };
    for (const auto& c : cases) {
        // The cases share one window, so the directory is set anew for each.
        lk().dir.set(c.dir_before);
        c.handler(lk());
        EXPECT_EQ(lk().dir.value(), c.dir_after) << c.dir_before;
        EXPECT_EQ(lk().left_footer(), c.message) << c.dir_before;
        // The marker is used where the rows depend on the machine, as for "/", or where no listing
        // is made. An empty vector is different: it demands an empty list.
        if (c.rows != std::vector<std::string>{"?"}) {
            EXPECT_EQ(texts(lk().list), c.rows) << c.dir_before;
        }
    }
    // Up from "/" ends in "/" too.
    lk().dir.set("/");
    BaseWindowLookupDirUp(lk());
    EXPECT_EQ(lk().dir.value(), "/");

    // Current takes its directory from the base window's cwd field and, once that is set, lists it
    // at once.
    w().base.cwd.set("");
    BaseWindowLookupDirCurrent(lk());
    EXPECT_EQ(lk().left_footer(), "Current directory not set");
    w().base.cwd.set(tmp.path());
    BaseWindowLookupDirCurrent(lk());
    EXPECT_EQ(lk().dir.value(), tmp.path());
    EXPECT_EQ(texts(lk().list), std::vector<std::string>{"lib"});
}

TEST_F(Lookup, DoubleClickGoesDownQuietly) {
    make_dir(tmp.file("lib"));
    make_dir(tmp.file("lib/sub"));
    lk().dir.set(tmp.path() + "/");  // a trailing slash is not doubled
    BaseWindowLookupDirDisplay(lk());
    BaseWindowLookupDirList(lk(), 0, press_at());
    EXPECT_EQ(lk().dir.value(), tmp.path() + "/");  // one press does nothing
    // The single press above is ten seconds old by now, so this pair stands alone.
    double_click(0);
    EXPECT_EQ(lk().dir.value(), tmp.file("lib"));
    // Going down by double click leaves the footer empty where Display would show the hint.
    EXPECT_EQ(lk().left_footer(), "");
    EXPECT_EQ(texts(lk().list), std::vector<std::string>{"sub"});
    // Row 0 is now "sub", as the list was filled again. It has no subdirectories, so the list ends
    // up empty.
    double_click(0);
    EXPECT_EQ(lk().left_footer(), "No more directories");
    EXPECT_EQ(lk().list.size(), 0);

    // Opening the window also removes the message left by the last step.
    OpenLookupWindow();
    EXPECT_TRUE(lk().shown());
    EXPECT_EQ(lk().left_footer(), "");
}

TEST_F(Lookup, TreeLookupWindowOnRootDirectory) {
    make_dir(tmp.file("a"));
    LookupTree& lt = w().lookup_tree;
    // The reference is to the File Tree window's own field, so moves in the lookup window can be
    // read here directly.
    ui::Text& root = w().file_tree.root_dir;
    // A missing root directory does not stop the window from opening; the reason goes to its
    // footer.
    open_tree_lookup_window();
    EXPECT_TRUE(lt.shown());
    EXPECT_EQ(lt.left_footer(), "Root directory not specified");
    root.set(tmp.path());
    open_tree_lookup_window();
    EXPECT_EQ(lt.left_footer(), "");  // no hint when opening
    EXPECT_EQ(texts(lt.list), std::vector<std::string>{"a"});
    LockupWindowDisplay(lt);
    EXPECT_EQ(lt.left_footer(), kHint);
    LookupDirectoriesList(lt, 0, press_at());
    // 0.1 seconds after the first press, this one makes it a double click on "a".
    LookupDirectoriesList(lt, 0, press_at(100000));
    EXPECT_EQ(root.value(), tmp.file("a"));
    EXPECT_EQ(lt.left_footer(), "No more directories");
    // Going up writes the parent back into the root directory field.
    LockupDirectoriesUp(lt);
    EXPECT_EQ(root.value(), tmp.path());
    root.set("");
    LockupDirectoriesUp(lt);
    EXPECT_EQ(lt.left_footer(), "Root directory not specified");
}

class Generate : public WindowsTest {
protected:
    GenerateFileList& g() { return W().generate_file_list; }
    // A run uses both the directory field and the rows, so the two are set together. Row 0 is the
    // go-up row and the entries start at row 1.
    void list_d() {
        int count = 0;
        fl().directory.set(tmp.file("d"));
        add_name_to_list(fl().list, fl().directory.value(), count);
    }
};

TEST_F(Generate, WritesTheListedPathsByKind) {
    make_dir(tmp.file("d"));
    touch(tmp.file("d/a"));
    touch(tmp.file("d/b"));
    make_dir(tmp.file("d/s"));
    list_d();
    const std::string d = tmp.file("d");
    g().file_name.set(tmp.file("out.txt"));
    // 0 writes every entry, 1 files and 2 directories. The order is that of the list, so "s/"
    // comes first and keeps its slash, and the go-up row is left out.
    const struct {
        int select;
        std::string content;
    } cases[] = {
        {0, d + "/s/\n" + d + "/a\n" + d + "/b\n"},
        {1, d + "/a\n" + d + "/b\n"},
        {2, d + "/s/\n"},
    };
    for (const auto& c : cases) {
        g().select.set(c.select);
        GenerateFileListRun(g());
        EXPECT_EQ(g().left_footer(), "");
        // All runs use the same output file, so the exact match also shows that each run replaces
        // the earlier content.
        EXPECT_EQ(read_file(tmp.file("out.txt")), c.content) << c.select;
    }
    // A row whose entry has gone is left out.
    ASSERT_EQ(unlink(tmp.file("d/a").c_str()), 0);
    g().select.set(0);
    GenerateFileListRun(g());
    EXPECT_EQ(read_file(tmp.file("out.txt")), d + "/s/\n" + d + "/b\n");
}

TEST_F(Generate, SelectedRowsOnly) {
    make_dir(tmp.file("d"));
    for (const char* f : {"a", "b", "c"}) touch(tmp.file(std::string("d/") + f));
    list_d();
    // This selection is made in choose-one mode to show that switching the mode drops it.
    fl().list.select(2);
    g().include.set(1);
    // The handler applies the new setting to the browser's list; with 1 it allows several rows to
    // be selected.
    GenerateFileListIncluded(g());
    EXPECT_EQ(fl().list.first_selected(), -1);
    EXPECT_FALSE(fl().list.choose_one);
    EXPECT_TRUE(fl().list.shown());
    // Rows 1 and 3 are "a" and "c", since row 0 goes up.
    fl().list.select(1);
    fl().list.select(3);
    g().file_name.set(tmp.file("out"));
    GenerateFileListRun(g());
    EXPECT_EQ(read_file(tmp.file("out")), tmp.file("d/a") + "\n" + tmp.file("d/c") + "\n");
    g().include.set(0);
    // Going back to all rows restores choose-one mode and clears both selections.
    GenerateFileListIncluded(g());
    EXPECT_TRUE(fl().list.choose_one);
    EXPECT_TRUE(fl().list.selected_rows().empty());
}

TEST_F(Generate, MessagesAndEdit) {
    // With both fields empty, the file name is the one reported first.
    g().file_name.set("");
    fl().directory.set("");
    GenerateFileListRun(g());
    EXPECT_EQ(g().left_footer(), "File name not specified");
    g().file_name.set(tmp.file("out"));
    GenerateFileListRun(g());
    EXPECT_EQ(g().left_footer(), "Directory name not specified");
    fl().directory.set(tmp.path());
    g().file_name.set(tmp.file("no/such/dir/out"));
    GenerateFileListRun(g());
    EXPECT_EQ(g().left_footer(), "Couldn't open output file");

    // Choice 6 takes the command from the user editor field, which is still empty.
    w().text_editor.text_editor.set(6);
    GenerateFileListEdit(g());
    EXPECT_EQ(g().left_footer(), "User editor not specified");
    // The command "true" exits at once, so no editor opens during the test.
    w().text_editor.user_editor.set("true");
    g().file_name.set(tmp.file("out"));
    GenerateFileListEdit(g());
    EXPECT_EQ(g().left_footer(), "");
    EXPECT_EQ(board(), "true " + tmp.file("out") + " &\n");
}

}  // namespace
