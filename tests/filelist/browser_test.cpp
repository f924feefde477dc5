// The File List Browser's navigation, search and filter on real directories,
// through its handlers and records (no display, no shell).
#include "filelist/browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "filelist/find_filter.h"
#include "filelist/listing.h"
#include "filelist_fixture.h"
#include "filetree/file_tree.h"
#include "ui/windows/base_window.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_status.h"
#include "ui/windows/message_board.h"
#include "ui/windows/plot_setup.h"
#include "ui/windows/text_editor_setup.h"

using namespace filelist_test;
using namespace plexa;

namespace {

// Row text that each listing puts at index 0, above the entries, so a directory's first entry is
// row 1 in these tests.
const std::string kUp = kGoUpRow;

// The handlers are called directly on the window record, and each test checks what they left in
// its fields, list and footers. The base fixture builds new windows for each test, so no listing
// or field value carries over from one test to the next.
class Browser : public WindowsTest {
protected:
    // Each call moves the test clock on by the default 10 seconds, so two clicks in a row count as
    // separate presses and not as a double click.
    void click(int row) { File_manager_list(fl(), row, press_at()); }
    // The second press comes 300000 microseconds (0.3 s) after the first, close enough to be
    // paired with it. Both presses carry the same row index, which is worked out before the first
    // press runs its handler.
    void double_click(int row) {
        File_manager_list(fl(), row, press_at());
        File_manager_list(fl(), row, press_at(300000));
    }
    int row_of(const std::string& text) { return fl().list.find(text); }
    // Lists dir the way a typed directory is listed. An empty left footer means success, since
    // failures are reported there. ASSERT_EQ leaves only this helper, so after a failed listing
    // the calling test still runs on.
    void show(const std::string& dir) {
        fl().directory.set(dir);
        File_manager_directory(fl());
        ASSERT_EQ(fl().left_footer(), "") << dir;
    }
};

TEST_F(Browser, DoubleClickGoesDownAndUp) {
    make_dir(tmp.file("src"));
    touch(tmp.file("src/main.c"));
    touch(tmp.file("top.c"));
    show(tmp.path());
    // The count leaves out the go-up row: the list has three rows, but only src/ and top.c are
    // counted.
    EXPECT_EQ(fl().right_footer(), "Number of files displayed: 2");

    double_click(row_of("src/"));
    EXPECT_EQ(fl().directory.value(), tmp.file("src"));
    EXPECT_EQ(fl().file_name.value(), "");
    EXPECT_EQ(texts(fl().list), (std::vector<std::string>{kUp, "main.c"}));
    // No row may stay selected in the new listing, because the index that was clicked now belongs
    // to another directory's rows.
    EXPECT_EQ(fl().list.first_selected(), -1);

    double_click(0);
    EXPECT_EQ(fl().directory.value(), tmp.path());
    // The rows are the go-up row at 0, src/ at 1 and top.c at 2, so the parent has been listed
    // afresh.
    EXPECT_EQ(row_of("top.c"), 2);

    // From a directory right below the root the go-up row lists "/".
    fl().directory.set("/tmp");
    // Only the field was changed, so the list still shows the earlier rows. Row 0 is the go-up row
    // there too, and the handler works out the parent from the field: "/tmp" gives "/", not an
    // empty string.
    double_click(0);
    EXPECT_EQ(fl().directory.value(), "/");
    // What else the root holds depends on the machine, so the test asks only that tmp/ comes
    // somewhere after the go-up row.
    EXPECT_GE(row_of("tmp/"), 1);
}

TEST_F(Browser, ClickPicksTheRowAndRefreshesFileStatus) {
    plexa_test::write_file(tmp.file("a.c"), "int x;\n");
    show(tmp.path());
    // Row 1 is a.c, the only entry. The click also fills the File Status record while that window
    // stays hidden. The size is 7 because "int x;" has six characters and the newline is the
    // seventh.
    click(1);
    EXPECT_EQ(fl().file_name.value(), "a.c");
    EXPECT_EQ(w().file_status.file_name.value(), tmp.file("a.c"));
    EXPECT_EQ(w().file_status.name_label.label(), "File name       : a.c");
    EXPECT_EQ(w().file_status.size_label.label(), "File size         : 7");
    EXPECT_FALSE(w().file_status.shown());
    // A click on the go-up row puts ".." into the field, not the text of the row.
    click(0);
    EXPECT_EQ(fl().file_name.value(), "..");

    // "user def" without a command: the click is refused.
    w().text_editor.text_editor.set(6);
    fl().file_name.set("kept");
    // Row 1 would put "a.c" into the field, so finding "kept" there shows that the editor check
    // comes before any change to the name.
    click(1);
    EXPECT_EQ(fl().left_footer(), "User editor not specified");
    EXPECT_EQ(fl().file_name.value(), "kept");
}

// A file is opened in the editor as one word, whatever its name holds; a
// file whose name begins with ".." is a file like any other.
TEST_F(Browser, DoubleClickOnAFileStartsTheEditor) {
    // One name has a space, to show that the path reaches the shell as a single quoted word. The
    // other begins with "..", to show that a prefix alone does not make a row the go-up row.
    touch(tmp.file("my file"));
    touch(tmp.file("..hidden"));
    w().text_editor.text_editor.set(6);
    // The shell command true ignores its arguments and exits at once, so a real command can be
    // started without an editor opening.
    w().text_editor.user_editor.set("true");
    show(tmp.path());
    double_click(row_of("my file"));
    EXPECT_NE(board().find("true '" + tmp.file("my file") + "' &\n"), std::string::npos) << board();
    double_click(row_of("..hidden"));
    EXPECT_NE(board().find("true '" + tmp.file("..hidden") + "' &\n"), std::string::npos);
    // Had "..hidden" been taken for the go-up row, the directory field would now hold the parent
    // of the temporary directory.
    EXPECT_EQ(fl().directory.value(), tmp.path());
    EXPECT_FALSE(fl().busy());
}

TEST_F(Browser, DirectoryFieldExpandsTildeAndReportsFailures) {
    make_dir(tmp.file("sub"));
    touch(tmp.file("sub/x"));
    // HOME points at the temporary directory, so "~/sub" has a known expansion. The expanded path
    // is written back into the field.
    setenv("HOME", tmp.path().c_str(), 1);
    fl().directory.set("~/sub");
    File_manager_directory(fl());
    EXPECT_EQ(fl().directory.value(), tmp.file("sub"));
    EXPECT_EQ(texts(fl().list), (std::vector<std::string>{kUp, "x"}));

    fl().file_name.set("x");
    // A directory that can't be opened must leave the earlier listing in place: the two rows of
    // sub, the go-up row and x, and the picked name all stay.
    fl().directory.set(tmp.file("missing"));
    File_manager_directory(fl());
    EXPECT_EQ(fl().left_footer(), "Can't open directory");
    EXPECT_EQ(fl().list.size(), 2);
    EXPECT_EQ(fl().file_name.value(), "x");

    fl().directory.set("");
    File_manager_directory(fl());
    EXPECT_EQ(fl().left_footer(), "Directory not defined");

    // "File Name:" keeps its name while the same directory is listed again
    // (a new name typed for Copy stays) and is emptied when another is.
    make_dir(tmp.file("other"));
    // The order of the cases matters, since each is compared with the directory listed last. The
    // failed attempts above left sub as that directory, so the first two cases list it again and
    // keep the name. The third moves to other and empties it.
    const struct {
        const char* dir;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"sub", "x", "x"},
        {"sub", "new name", "new name"},
        {"other", "x", ""},
        {"missing", "x", "x"},  // nothing listed: nothing changes
    };
    for (const auto& c : cases) {
        fl().directory.set(tmp.file(c.dir));
        fl().file_name.set(c.typed);
        File_manager_directory(fl());
        EXPECT_EQ(fl().file_name.value(), c.kept) << c.dir << " " << c.typed;
    }
}

// 10,000 entries: each road into the directory has its own message and
// empties the list.
TEST_F(Browser, TooManyFilesMessages) {
    make_dir(tmp.file("big"));
    // With "." and ".." the 9998 files make exactly 10,000 directory entries, the number at which
    // the listing is refused.
    fill_entries(tmp.file("big"), 9998);
    // Listing the parent first puts rows into the list, so the size of 0 below shows that the
    // refusal emptied it.
    show(tmp.path());
    fl().directory.set(tmp.file("big"));
    File_manager_directory(fl());
    EXPECT_EQ(fl().left_footer(), "To many files");
    EXPECT_EQ(fl().list.size(), 0);
    EXPECT_EQ(fl().directory.value(), tmp.file("big"));

    show(tmp.path());
    // By double click the directory field keeps the parent, while the typed road above leaves the
    // refused directory in the field.
    double_click(row_of("big/"));
    EXPECT_EQ(fl().left_footer(), "Too many files to sort");
    EXPECT_EQ(fl().list.size(), 0);
    EXPECT_EQ(fl().directory.value(), tmp.path());
}

// The three buttons follow one pattern and differ in where the directory comes from and in their
// messages. The table pairs each handler with a function that sets its source, so one loop can
// take each button through success, failure and an empty source.
TEST_F(Browser, HomeCurrentAndConfigSpecButtons) {
    make_dir(tmp.file("cs"));
    touch(tmp.file("cs/spec"));
    struct Case {
        void (*handler)(FileListBrowser&);
        std::function<void(Windows&, const std::string&)> set_source;
        const char* empty_message;
        const char* failure_message;
    };
    const Case cases[] = {
        {Filemanger_home, [](Windows&, const std::string& v) { plexa::home_dir = v; },
         "Home directory not specified", "Can't set home directory"},
        {FileListBrowserSetCurrent, [](Windows& w, const std::string& v) { w.base.cwd.set(v); },
         "Current directory not specified", "Can't set current directory"},
        {FileListConfigSpecDir,
         [](Windows& w, const std::string& v) { w.clearcase_setup.config_spec_dir.set(v); },
         "Config spec directory not specified", "Can't set config spec directory"},
    };
    for (const Case& c : cases) {
        // The list is emptied and a name is put in, so that rows or an empty field left by the
        // case before can't pass for this handler's work.
        fl().list.clear();
        fl().file_name.set("f");
        c.set_source(w(), tmp.file("cs"));
        c.handler(fl());
        EXPECT_EQ(fl().left_footer(), "");
        EXPECT_EQ(fl().directory.value(), tmp.file("cs"));
        EXPECT_EQ(fl().file_name.value(), "");
        EXPECT_EQ(texts(fl().list), (std::vector<std::string>{kUp, "spec"}));

        // The source now names a directory that does not exist. The button reports its own failure
        // message and leaves the two rows of the last good listing.
        c.set_source(w(), tmp.file("none"));
        c.handler(fl());
        EXPECT_EQ(fl().left_footer(), c.failure_message);
        EXPECT_EQ(fl().list.size(), 2);  // kept

        c.set_source(w(), "");
        c.handler(fl());
        EXPECT_EQ(fl().left_footer(), c.empty_message);
    }
}

// Head works from the directory and file name fields alone; nothing is listed here. A file longer
// than ten lines is cut after the tenth, and a shorter one is appended whole.
TEST_F(Browser, HeadAppendsTheFirstTenLines) {
    std::string fifty, three = "one\ntwo\nthree\n";
    for (int i = 1; i <= 50; ++i) fifty += "line " + std::to_string(i) + "\n";
    tmp.write("fifty", fifty);
    tmp.write("three", three);
    make_dir(tmp.file("dir"));
    // Opening a FIFO for reading normally waits for a writer, and there is none here. The type
    // must therefore be checked before the file is opened, or this test would hang.
    ASSERT_EQ(mkfifo(tmp.file("fifo").c_str(), 0600), 0);
    fl().directory.set(tmp.path());

    std::string ten;
    for (int i = 1; i <= 10; ++i) ten += "line " + std::to_string(i) + "\n";
    const struct {
        const char* file;
        std::string appended;  // or the footer message
        const char* message;
    } cases[] = {
        {"fifty", " \n\n" + tmp.file("fifty") + " \n\n" + ten, ""},
        {"three", " \n\n" + tmp.file("three") + " \n\n" + three, ""},
        {"dir/", "", "Not a regular file"},
        {"fifo", "", "Not a regular file"},
        {"gone", "", "Illegal file"},
        {"", "", "File name not defined"},
    };
    for (const auto& c : cases) {
        // Head appends to the pane, so the text of the previous case has to go before an exact
        // comparison. Hiding the window lets the last check see whether this call showed it.
        w().message_board.pane.reset();
        w().message_board.hide();
        fl().file_name.set(c.file);
        FileListBrowserHead(fl());
        EXPECT_EQ(fl().left_footer(), c.message) << c.file;
        EXPECT_EQ(board(), c.appended) << c.file;
        // The Message Board comes up only when text was appended; a refused file leaves it hidden.
        EXPECT_EQ(w().message_board.shown(), !c.appended.empty()) << c.file;
    }
    // The last case left the file name empty as well, so this message also shows that the
    // directory is checked before the file name.
    fl().directory.set("");
    FileListBrowserHead(fl());
    EXPECT_EQ(fl().left_footer(), "Directory name not defined");
}

TEST_F(Browser, ChangeDirectoryAndSetTreeRootChecks) {
    touch(tmp.file("file"));
    // In the dir column "t" stands for the temporary directory, and other values go into the field
    // as they are. For File_manager_set_directory an empty file name gives the same message as an
    // empty directory.
    const struct {
        void (*handler)(FileListBrowser&);
        const char* dir;
        const char* file;
        const char* message;
    } cases[] = {
        {File_manager_set_directory, "d", "", "Directory name not defined"},
        {File_manager_set_directory, "", "f", "Directory name not defined"},
        {File_manager_set_directory, "t", "file", "Not a directory"},
        {File_manager_set_directory, "t", "gone", "Illegal directory"},
        {FileListMangerSetRoot, "", "", "Directory not defined"},
        {FileListMangerSetRoot, "t", "file", "Not a directory"},
        {FileListMangerSetRoot, "t", "gone/", "Illegal directory"},
    };
    for (const auto& c : cases) {
        fl().directory.set(std::string(c.dir) == "t" ? tmp.path() : c.dir);
        fl().file_name.set(c.file);
        c.handler(fl());
        EXPECT_EQ(fl().left_footer(), c.message) << c.dir << " " << c.file;
    }
}

// One search and its expected result. With search 0 the row must begin with the text: case is
// ignored, so README contains "a", yet "a" finds a1. With search 2 it must end with it: "src"
// misses the row "src/". A case_yes of 1 makes case count, so ".TXT" no longer finds notes.txt.
struct FindCase {
    int search, case_yes;
    const char* text;
    int start_row;      // -1: Find, otherwise Next from this row (-2: none chosen)
    const char* found;  // row text chosen, or "" with the message
    const char* message;
};

TEST_F(Browser, FindAndNext) {
    for (const char* f : {"README", "notes.txt", "a1", "b", "a2"}) touch(tmp.file(f));
    make_dir(tmp.file("src"));
    show(tmp.path());
    // rows: up, src/, README, a1, a2, b, notes.txt
    const FindCase cases[] = {
        {0, 0, "..", -1, kGoUpRow, ""},
        {2, 0, ".TXT", -1, "notes.txt", ""},
        {2, 1, ".TXT", -1, "", "Search unsuccessful"},
        {2, 0, "src", -1, "", "Search unsuccessful"},
        {1, 0, "rc/", -1, "src/", ""},
        {0, 0, "read", -1, "README", ""},
        {0, 0, "a", -1, "a1", ""},
        {0, 0, "a", 3, "a2", ""},
        {0, 0, "a", 4, "", "Search unsuccessful"},
        {0, 0, "a", 6, "", "End of list"},
        {0, 0, "a", -2, "", "No row selected. Select a start row or use Find button."},
        {0, 0, "", -1, "", "Search text not specified"},
    };
    // Next looks only below its start row. From row 3 (a1) it finds a2 at row 4; from row 4 only b
    // and notes.txt are left, so the search fails; from row 6, the last one, there is nothing to
    // look at and the message is "End of list".
    for (const FindCase& c : cases) {
        fl().search.set(c.search);
        fl().search_case.set(c.case_yes);
        fl().text.set(c.text);
        // The two marker values show what the handler changes: the right footer must be cleared in
        // each case, and "before" must give way to the found row or, after a failed search, to an
        // empty name.
        fl().file_name.set("before");
        fl().set_right_footer("count");
        // The previous case may have left its match selected. Without this the case for "none
        // chosen" would start from that row.
        for (int r : fl().list.selected_rows()) fl().list.select(r, false);
        if (c.start_row >= 0) fl().list.select(c.start_row);
        if (c.start_row == -1)
            FileManagerFindButton(fl());
        else
            FileManagerFindNext(fl());
        const std::string what = std::string(c.text) + " from " + std::to_string(c.start_row);
        EXPECT_EQ(fl().left_footer(), c.message) << what;
        EXPECT_EQ(fl().right_footer(), "") << what;
        if (*c.found) {
            EXPECT_EQ(fl().file_name.value(), c.found) << what;
            EXPECT_EQ(fl().list.selected_rows(), std::vector<int>{row_of(c.found)}) << what;
        } else if (std::string(c.message) == "Search unsuccessful") {
            // Only a search that ran and found nothing is checked for an emptied name. For the
            // other messages the test says nothing about the field.
            EXPECT_EQ(fl().file_name.value(), "") << what;
        }
    }
    fl().list.clear();
    // A list holding nothing but the go-up row counts as an empty directory. The search text is
    // set so that the check for a missing text can't answer first.
    fl().list.insert(-1, kUp);
    fl().text.set("x");
    FileManagerFindButton(fl());
    EXPECT_EQ(fl().left_footer(), "Directory empty");
}

TEST_F(Browser, FilterAndDisplayAll) {
    for (const char* f : {"abc", "bca", "cab"}) touch(tmp.file(f));
    show(tmp.path());
    fl().file_name.set("kept");

    const struct {
        // Bit 1 turns on the start string and bit 2 the text string; with 3 a name must pass both.
        // All three names contain "c", but only abc also starts with "a". A string whose bit is
        // off is not asked for, as the case with bits 2 shows.
        unsigned bits;
        const char* start;
        const char* text;
        const char* message;
        std::vector<std::string> rows;  // without the go-up row; empty: unchanged
        // A null pointer means the right footer is not checked, while "" demands that it is empty.
        const char* count;
    } cases[] = {
        {3, "a", "c", "", {"abc"}, "Number of files displayed: 1"},
        {3, "", "c", "Start string not defined", {}, nullptr},
        {2, "a", "", "Text string not defined", {}, nullptr},
        {0,
         "",
         "",
         "No filter set. All files will be displayed",
         {"abc", "bca", "cab"},
         "Number of files displayed: 5"},
        {1, "z", "", "No matching files found", {}, ""},
    };
    for (const auto& c : cases) {
        // A full listing before each case keeps one filter's result out of the next. It is the
        // same directory each time, so the name "kept" survives these listings.
        show(tmp.path());
        fl().display_files.set(c.bits);
        fl().start_string.set(c.start);
        fl().text_string.set(c.text);
        FileListDisplayFiltered(fl());
        EXPECT_EQ(fl().left_footer(), c.message) << c.bits << c.start << c.text;
        if (!c.rows.empty()) {
            std::vector<std::string> want{kUp};
            want.insert(want.end(), c.rows.begin(), c.rows.end());
            EXPECT_EQ(texts(fl().list), want);
        }
        if (c.count) {
            EXPECT_EQ(fl().right_footer(), c.count) << c.bits << c.start;
        }
    }
    // Nothing matched: the list is empty, the go-up row too.
    EXPECT_EQ(fl().list.size(), 0);
    EXPECT_EQ(fl().file_name.value(), "kept");

    // Display All brings back the go-up row and the three files, hence 4 rows and a count of 3,
    // although the filter strings are still set.
    FileListFilterDisplayAll(fl());
    EXPECT_EQ(fl().list.size(), 4);
    EXPECT_EQ(fl().right_footer(), "Number of files displayed: 3");
    fl().directory.set(tmp.file("gone"));
    FileListFilterDisplayAll(fl());
    EXPECT_EQ(fl().left_footer(), "Can't open directory");
    EXPECT_EQ(fl().list.size(), 4);
    fl().directory.set("");
    FileListDisplayFiltered(fl());
    EXPECT_EQ(fl().left_footer(), "Directory not defined");
}

// Which directory is listed depends on two flags. With neither set, the home directory is taken
// even though a work directory is filled in. With either one set, the first work directory is
// used, and if it is empty or can't be opened nothing is listed; home does not step in.
TEST_F(Browser, StartupListing) {
    touch(tmp.file("w1"));
    plexa_test::TempDir home;
    touch(home.file("h1"));
    touch(home.file("h2"));
    const struct {
        bool setup_loaded, work_given;
        std::string work_dir;
        std::string listed;  // "" when nothing is listed
        const char* count;
    } cases[] = {
        {false, false, tmp.path(), home.path(), "Number of files displayed: 2"},
        {true, false, tmp.path(), tmp.path(), "Number of files displayed: 1"},
        {false, true, tmp.path(), tmp.path(), "Number of files displayed: 1"},
        {true, false, "", "", ""},
        {true, true, tmp.file("gone"), "", ""},
    };
    for (const auto& c : cases) {
        // Startup filling is tested on new windows, so the ones from the fixture or the previous
        // case are destroyed first. The fixture's destructor disposes of the last set. w() and
        // fl() fetch the windows at each call, so they follow the change.
        plexa::destroy_windows();
        g_windows = new Windows;
        plexa::home_dir = home.path();
        w().environment.work_dir[0].set(c.work_dir);
        fill_file_list_at_startup(c.setup_loaded, c.work_given);
        EXPECT_EQ(fl().directory.value(), c.listed);
        EXPECT_EQ(w().plot_setup.file_name.value(), c.listed);
        EXPECT_EQ(fl().right_footer(), c.count);
        // The go-up row is added to one file (w1) in the work directory or two (h1, h2) in home,
        // giving 2 or 3 rows. When nothing is listed there is no go-up row either.
        EXPECT_EQ(fl().list.size(), c.listed.empty() ? 0 : 1 + (c.listed == tmp.path() ? 1 : 2));
        EXPECT_EQ(fl().list.first_selected(), -1);
    }
}

}  // namespace
