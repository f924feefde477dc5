// The setup file: the 87 values, the file's fixed layout, damaged and foreign
// files, saving without losing the old file, and the start-up search order.
#include "settings/setup_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "core/globals.h"
#include "settings/setup_format.h"
#include "settings/setup_windows.h"
#include "setup_values.h"
#include "support/child_process.h"
#include "support/fixtures.h"
#include "ui/windows/base_window.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/checkout_from_repository.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/define_label.h"
#include "ui/windows/edit_menu_setup.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/function_keys.h"
#include "ui/windows/message_board.h"
#include "ui/windows/remote_copy.h"
#include "ui/windows/remote_file_transfer.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/status_display.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/user_buttons.h"
#include "windows_fixture.h"

using plexa::setup_settings;
using plexa_test::set_non_default;
using plexa_test::TempDir;
using plexa_test::value_of;

namespace {

using Accessor = ui::Control& (*)(Windows&);

// Checks how the setup file and the windows' controls carry values to each other. The tests set
// controls and save, or take the lines of a default file, edit them by index, write them back and
// load, then compare the controls with the expected text. The windows are shared state that a load
// changes in place, so tests that load repeatedly call reset_windows first. Later tests add the
// start-up search over two directories, with file owners and modes that decide whether a file is
// obeyed.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class SetupFile : public plexa_test::WindowsTest {
protected:
    // Must stay declared before path, whose initialiser calls dir.file: members are initialised in
    // the order of their declaration.
    TempDir dir;
    std::string path = dir.file("Plexa.setup");

    // The file as saved from fresh windows, line by line (index 0 is line 1).
    std::vector<std::string> default_lines() {
        // A directory of its own keeps this save out of dir, whose files the tests write and
        // count. The check is an EXPECT because the ASSERT macros return without a value and do
        // not compile in a function that returns one.
        TempDir d;
        EXPECT_EQ(plexa::save_setup(d.file("s")), 1);
        return split_lines(d.read("s"));
    }
    // Undoes split_lines for text that ends in a newline. Each line gets its newline, the last one
    // too, and no lines at all give an empty string, which is how the empty file case arises.
    static std::string join(const std::vector<std::string>& lines) {
        std::string s;
        for (auto& l : lines) s += l + "\n";
        return s;
    }
};

TEST_F(SetupFile, TableHoldsEachControlOnceWithItsKind) {
    // Holds the addresses of the controls met so far. An insert that reports false means two table
    // entries lead to the same control. The expected 87 is the file's 90 lines less the keyword
    // line and the two reserved lines, 17 and 53.
    std::set<ui::Control*> seen;
    for (const auto& s : setup_settings()) {
        ui::Control& c = s.control(w());
        EXPECT_EQ(c.kind(), s.kind) << "line " << s.line;
        EXPECT_TRUE(seen.insert(&c).second) << "line " << s.line << " repeats a control";
    }
    EXPECT_EQ(seen.size(), 87u);
}

TEST_F(SetupFile, EveryValueSurvivesSaveAndLoad) {
    std::vector<std::string> saved;
    for (const auto& s : setup_settings()) {
        set_non_default(s.control(w()), s.line);
        // Read back from the control, so the comparison after loading is with what the control
        // really held when it was saved.
        saved.push_back(value_of(s.control(w())));
    }
    ASSERT_EQ(plexa::save_setup(path), 1);
    const std::string first = dir.read("Plexa.setup");
    ASSERT_EQ(plexa::save_setup(dir.file("again")), 1);
    EXPECT_EQ(dir.read("again"), first) << "saving twice without changes";

    std::vector<std::string> lines = split_lines(first);
    ASSERT_EQ(lines.size(), 90u);
    // Checked on the raw text, because split_lines gives the same lines whether or not the last
    // one ends in a newline.
    EXPECT_EQ(first.back(), '\n');
    EXPECT_EQ(lines[0], "$PLEXA_SETUP");
    EXPECT_EQ(lines[16], "");
    EXPECT_EQ(lines[52], "0");

    // Without this reset, and the check that the values really changed, a load that did nothing
    // would pass, since the controls would still hold what was saved.
    reset_windows();
    size_t i = 0;
    for (const auto& s : setup_settings())
        EXPECT_NE(value_of(s.control(w())), saved[i++]) << "line " << s.line << " kept its value";
    ASSERT_EQ(plexa::load_setup(path), 1);
    // saved has no line numbers; its entries match the settings by position, so the loops must
    // walk the table in the same order and i must start again from 0.
    i = 0;
    for (const auto& s : setup_settings())
        EXPECT_EQ(value_of(s.control(w())), saved[i++]) << "line " << s.line;
}

// Lines written by hand land in the controls the file layout names.
TEST_F(SetupFile, LinesReachTheirControls) {
    // One line of the file and the control it should reach. The text serves both as what is
    // written and as what value_of must return, so it has to be in the form the control gives
    // back: a number within range, without blanks or leading zeros.
    struct Spot {
        int line;
        const char* text;
        // A plain function pointer, which the lambdas convert to because they capture nothing. The
        // control is looked up in the windows passed at the time of the call.
        Accessor control;
    };
    const Spot spots[] = {
        {2, "/work/one", [](Windows& w) -> ui::Control& { return w.environment.work_dir[0]; }},
        {6, "~/.env", [](Windows& w) -> ui::Control& { return w.environment.setup_file; }},
        {7, "/root", [](Windows& w) -> ui::Control& { return w.file_tree.root_dir; }},
        {12, "1999", [](Windows& w) -> ui::Control& { return w.text_editor.width_px; }},
        {14, "3", [](Windows& w) -> ui::Control& { return w.text_editor.font_size; }},
        {15, "0", [](Windows& w) -> ui::Control& { return w.defaults.command_line_editing; }},
        {16, "My Tool", [](Windows& w) -> ui::Control& { return w.define_label.label; }},
        {18, "2", [](Windows& w) -> ui::Control& { return w.edit_menu_setup.hide; }},
        {24, "Six", [](Windows& w) -> ui::Control& { return w.user_buttons.labels[5]; }},
        {25, "make", [](Windows& w) -> ui::Control& { return w.user_buttons.commands[0]; }},
        {31, "1", [](Windows& w) -> ui::Control& { return w.user_buttons.button_window; }},
        {34, "700", [](Windows& w) -> ui::Control& { return w.command_list_setup.window_width; }},
        {39, "2", [](Windows& w) -> ui::Control& { return w.history_setup.save_to_file; }},
        {42, "60", [](Windows& w) -> ui::Control& { return w.text_editor.height_chars; }},
        {45, "f9", [](Windows& w) -> ui::Control& { return w.function_keys.keys[2]; }},
        {48, "1", [](Windows& w) -> ui::Control& { return w.history_setup.history_list; }},
        {49, "1", [](Windows& w) -> ui::Control& { return w.status_display.display; }},
        {52, "~/bm", [](Windows& w) -> ui::Control& { return w.bookmarks.bookmark_file; }},
        {54, "3", [](Windows& w) -> ui::Control& { return w.file_tree.font_size; }},
        {57, "~/nb", [](Windows& w) -> ui::Control& { return w.environment.notebook_dir; }},
        {61, "1", [](Windows& w) -> ui::Control& { return w.file_tree.show_dot_files; }},
        {62, "6", [](Windows& w) -> ui::Control& { return w.text_editor.text_editor; }},
        {64, "250", [](Windows& w) -> ui::Control& { return w.file_tree.max_files; }},
        {70, "joe", [](Windows& w) -> ui::Control& { return w.remote_transfer.user_name; }},
        {71, "host4", [](Windows& w) -> ui::Control& { return w.remote_hosts.hosts[3]; }},
        {77, "id5", [](Windows& w) -> ui::Control& { return w.remote_hosts.user_ids[4]; }},
        {79, "1", [](Windows& w) -> ui::Control& { return w.defaults.open_long_command_window; }},
        {84, "1", [](Windows& w) -> ui::Control& { return w.clearcase_setup.enable; }},
        {88, "rhost", [](Windows& w) -> ui::Control& { return w.remote_copy.host; }},
        {90, "svn://3", [](Windows& w) -> ui::Control& { return w.checkout.urls[2]; }},
    };
    std::vector<std::string> lines = default_lines();
    for (const Spot& s : spots) lines[static_cast<size_t>(s.line - 1)] = s.text;
    dir.write("Plexa.setup", join(lines));
    ASSERT_EQ(plexa::load_setup(path), 1);
    for (const Spot& s : spots) EXPECT_EQ(value_of(s.control(w())), s.text) << "line " << s.line;
}

// Damaged and foreign files. Before each load some controls hold values of
// their own, so that "left as it was" can be told from "back to default".
TEST_F(SetupFile, OddAndDamagedFiles) {
    struct Expect {
        Accessor control;
        std::string value;
    };
    struct Case {
        const char* name;
        // Edits the default lines; l[i] is line i + 1.
        std::function<void(std::vector<std::string>&)> edit;
        // What load_setup returns: 1 for a file that was loaded, -1 for one whose first line lacks
        // the keyword. A file that does not exist gives 0 and is tried after the table.
        int result;
        // Controls not listed here are not compared, so a case should name those that its edit
        // could disturb.
        std::vector<Expect> expect;
        bool unterminated = false;  // the last line lacks its newline
    };
    auto work1 = [](Windows& w) -> ui::Control& { return w.environment.work_dir[0]; };
    auto work2 = [](Windows& w) -> ui::Control& { return w.environment.work_dir[1]; };
    auto work3 = [](Windows& w) -> ui::Control& { return w.environment.work_dir[2]; };
    auto label = [](Windows& w) -> ui::Control& { return w.define_label.label; };
    auto x = [](Windows& w) -> ui::Control& { return w.text_editor.x; };
    auto y = [](Windows& w) -> ui::Control& { return w.text_editor.y; };
    auto width = [](Windows& w) -> ui::Control& { return w.text_editor.width_px; };
    auto list_width = [](Windows& w) -> ui::Control& { return w.command_list_setup.window_width; };
    auto entries = [](Windows& w) -> ui::Control& { return w.history_setup.entries; };
    auto longer = [](Windows& w) -> ui::Control& { return w.history_setup.store_longer_than; };
    auto editing = [](Windows& w) -> ui::Control& { return w.defaults.command_line_editing; };
    auto menu_action = [](Windows& w) -> ui::Control& { return w.history_setup.menu_action; };
    auto editor = [](Windows& w) -> ui::Control& { return w.text_editor.text_editor; };
    auto hide = [](Windows& w) -> ui::Control& { return w.edit_menu_setup.hide; };
    auto enable = [](Windows& w) -> ui::Control& { return w.status_display.enable; };
    auto display = [](Windows& w) -> ui::Control& { return w.status_display.display; };
    auto cc = [](Windows& w) -> ui::Control& { return w.clearcase_setup.enable; };
    auto delim = [](Windows& w) -> ui::Control& { return w.defaults.look_for_delimiter; };
    auto url3 = [](Windows& w) -> ui::Control& { return w.checkout.urls[2]; };
    // Chosen to differ from what a default file would put there, as with the label, which a
    // default file leaves empty. A control that still shows its preset after a load was therefore
    // not written.
    const std::vector<Expect> presets = {{work1, "before"}, {label, "before"}, {x, "1234"},
                                         {y, "99"},         {display, "1"},    {url3, "before"},
                                         {enable, "15"},    {hide, "3"}};

    const std::vector<Case> cases = {
        {"keyword inside other text",
         [](auto& l) {
             // The keyword counts wherever it stands in the first line, and without the dollar
             // sign that a saved file has.
             l[0] = "# PLEXA_SETUP, saved by hand";
             l[15] = "title";
         },
         1,
         {{label, "title"}}},
        {"foreign first line changes nothing",
         [](auto& l) {
             l[0] = "$PLEXA_MENU";
             l[15] = "title";
         },
         -1,
         {{label, "before"}, {x, "1234"}}},
        {"empty file", [](auto& l) { l.clear(); }, -1, {{label, "before"}}},
        {"choice saved as 2 is the third choice",
         [](auto& l) {
             l[37] = "2";
             l[61] = "2";
         },
         1,
         {{menu_action, "2"}, {editor, "2"}}},
        {"toggle set saved as 5 is the first and third item",
         [](auto& l) { l[49] = "5"; },
         1,
         {{enable, "5"}}},
        {"empty text line empties the field", [](auto& l) { l[1] = ""; }, 1, {{work1, ""}}},
        {"short file leaves the missing lines alone",
         [](auto& l) {
             l.resize(30);
             l[15] = "short";
         },
         1,
         {{label, "short"}, {display, "1"}, {url3, "before"}}},
        {"last line without its newline",
         [](auto& l) { l[89] = "svn://end"; },
         1,
         {{url3, "svn://end"}},
         true},
        {"over-long line leaves its control as it was; the next line stays in place",
         [](auto& l) {
             l[1] = std::string(1024, 'a');
             l[2] = "/second";
             l[3] = std::string(1023, 'b');
             l[9] = "1500" + std::string(2000, 'x');
             l[10] = "77";
         },
         1,
         {{work1, "before"},
          {work2, "/second"},
          {work3, std::string(1023, 'b')},
          {x, "1234"},
          {y, "77"}}},
        {"numeric line without a number",
         [](auto& l) {
             l[9] = "abc";
             l[10] = "  \t42 px";
             l[11] = "-";
             l[14] = "";
         },
         1,
         {{x, "1234"}, {y, "42"}, {width, "750"}, {editing, "1"}}},
        {"choice index past the last choice",
         [](auto& l) {
             // An index is brought to the nearest valid one: 99 becomes 6, the last choice of the
             // editor, and -3 becomes 0.
             l[61] = "99";
             l[14] = "-3";
         },
         1,
         {{editor, "6"}, {editing, "0"}}},
        {"number out of range",
         [](auto& l) {
             l[9] = "5000";
             l[33] = "5";
             l[36] = "99999999999999999999";
             l[34] = "-7";
         },
         1,
         {{x, "2000"}, {list_width, "100"}, {entries, "200"}, {longer, "0"}}},
        {"check box and toggle values out of range",
         [](auto& l) {
             // A check box takes 7 as 1 and -1 as 0. In the toggle set, 6 is 4 + 2; the bit for 4
             // has no item and is dropped, which leaves 2. A set saved as -1 becomes 0, although
             // its bits would all be on.
             l[83] = "7";
             l[54] = "-1";
             l[17] = "6";
             l[49] = "-1";
         },
         1,
         {{cc, "1"}, {delim, "0"}, {hide, "2"}, {enable, "0"}}},
        {"reserved lines are not read",
         [](auto& l) {
             l[16] = "junk";
             l[52] = "junk";
             l[17] = "1";
         },
         1,
         {{hide, "1"}, {label, ""}}},
        {"a NUL byte ends the line",
         [](auto& l) { l[1] = std::string("ab\0cd", 5); },
         1,
         {{work1, "ab"}}},
    };

    const std::vector<std::string> base = default_lines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The windows outlive a case, so without this a value loaded by one would be there for the
        // next. The presets have to come after it, or the reset would wipe them.
        reset_windows();
        for (const Expect& p : presets) plexa::set_from_setup_line(p.control(w()), p.value);
        // Each case edits a copy, so base stays intact for the next one.
        std::vector<std::string> lines = base;
        c.edit(lines);
        std::string text = join(lines);
        // join ends each line with a newline, so dropping one character unterminates the last
        // line. The text must not be empty here, as pop_back on an empty string is undefined.
        if (c.unterminated) text.pop_back();
        dir.write("Plexa.setup", text);
        EXPECT_EQ(plexa::load_setup(path), c.result);
        for (const Expect& e : c.expect) EXPECT_EQ(value_of(e.control(w())), e.value);
    }

    // A missing file is told apart from a foreign one, 0 against -1, and it too leaves the
    // controls as they were.
    reset_windows();
    plexa::set_from_setup_line(label(w()), "before");
    EXPECT_EQ(plexa::load_setup(dir.file("missing")), 0);
    EXPECT_EQ(value_of(label(w())), "before");
}

TEST_F(SetupFile, FailedSaveKeepsTheOldFile) {
    // A regular file in the place of a directory makes the path impossible to open, even for root,
    // whom permission bits would not stop.
    dir.write("not-a-dir", "x");
    EXPECT_EQ(plexa::save_setup(dir.file("not-a-dir") + "/Plexa.setup"), 0);

    const std::string old(5000, 'o');
    dir.write("Plexa.setup", old);
    // A mode of its own, so that the check at the end can tell a kept mode from that of a newly
    // created file.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // A file-size limit makes the write itself fail, even for root.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered, and it may be raised again up to the hard one. 64 bytes is
    // less than a setup file needs, since its 90 newlines alone exceed it.
    small.rlim_cur = 64;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error that save_setup can report.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit and the handler are back, since both hold for
    // the whole process and would also affect what the test program itself writes.
    int result = plexa::save_setup(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dir.read("Plexa.setup"), old);
    size_t entries = 0;
    // Counts what is not a directory. The two expected entries are not-a-dir and Plexa.setup, so a
    // temporary file left by the failed save would make three.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += !e.is_directory();
    EXPECT_EQ(entries, 2u) << "no temporary file is left behind";

    // With the limit lifted the same path can be saved, so the failure before it left nothing
    // behind that blocks a later save.
    ASSERT_EQ(plexa::save_setup(path), 1);
    EXPECT_EQ(split_lines(dir.read("Plexa.setup")).size(), 90u);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's mode is kept";
}

TEST_F(SetupFile, SaveSetupWritesTheStartupDirectoryOnly) {
    // Copies the two global directories when it is made and puts them back in its destructor. That
    // also covers an ASSERT that leaves the test early; otherwise later tests would see
    // directories that no longer exist.
    struct KeepDirs {
        std::string startup = plexa::startup_dir, home = plexa::home_dir;
        ~KeepDirs() {
            plexa::startup_dir = startup;
            plexa::home_dir = home;
        }
    } keep;
    TempDir startup, home;
    plexa::startup_dir = startup.path();
    plexa::home_dir = home.path();
    // Not a real setup file, just text that is easy to recognise: it must be unchanged after the
    // save, which shows that the home directory's copy is not written.
    home.write("Plexa.setup", "shared\n");
    w().base.set_left_footer("old message");
    w().define_label.label.set("Saved");
    plexa::Setup_menu_save();
    EXPECT_EQ(w().base.left_footer(), "Setup saved in " + startup.file("Plexa.setup"));
    std::vector<std::string> lines = split_lines(startup.read("Plexa.setup"));
    ASSERT_EQ(lines.size(), 90u);
    EXPECT_EQ(lines[15], "Saved");
    EXPECT_EQ(home.read("Plexa.setup"), "shared\n");
    // Under the home directory the footer names it as "~".
    ASSERT_EQ(mkdir(home.file("run").c_str(), 0700), 0);
    plexa::startup_dir = home.file("run");
    plexa::Setup_menu_save();
    EXPECT_EQ(w().base.left_footer(), "Setup saved in ~/run/Plexa.setup");
    plexa::startup_dir = startup.path();

    startup.write("file", "x");
    // The start-up directory is now a regular file, so no file can be created below it and the
    // save has to fail. The footer then gives the plain failure text without a path.
    plexa::startup_dir = startup.file("file");
    plexa::Setup_menu_save();
    EXPECT_EQ(w().base.left_footer(), "Could not save Plexa.setup");
}

// A file someone else could have written is refused with the reason and
// the home directory's tried, as after any other failure ({S} and {H} stand
// for the two directories).
TEST_F(SetupFile, StartupTriesStartupDirectoryThenHome) {
    // States of one directory's file. Invalid has a wrong first line. Planted and Shared have
    // valid content and are refused for their owner or their mode, so their label must never reach
    // the window.
    enum File { Missing, Invalid, Valid, Planted, Shared };
    struct Case {
        File startup, home;
        int result;
        const char* label;
        const char* message;
    };
    // When the first file fails, the result is that of the home directory's: Invalid then Missing
    // gives 0, Missing then Invalid gives -1. A wrong first line in the start-up directory is
    // passed over in silence, but a refusal for owner or mode is told even if the home file then
    // loads. A file that loads ends the search, so a Planted one in the home directory goes
    // unmentioned after a Valid one.
    const Case cases[] = {
        {Valid, Valid, 1, "from startup", ""},
        {Invalid, Valid, 1, "from home", ""},
        {Missing, Valid, 1, "from home", ""},
        {Invalid, Missing, 0, "", "Setup file not found\n"},
        {Missing, Missing, 0, "", "Setup file not found\n"},
        {Missing, Invalid, -1, "", "Not a valid setup file\n"},
        {Invalid, Invalid, -1, "", "Not a valid setup file\n"},
        {Planted, Valid, 1, "from home",
         "Not a valid setup file: {S}/Plexa.setup is owned by another user\n"},
        {Shared, Missing, 0, "",
         "Not a valid setup file: {S}/Plexa.setup is writable by group or others\n"
         "Setup file not found\n"},
        {Valid, Planted, 1, "from startup", ""},
        {Missing, Planted, -1, "",
         "Not a valid setup file: {H}/Plexa.setup is owned by another user\n"},
        {Planted, Shared, -1, "",
         "Not a valid setup file: {S}/Plexa.setup is owned by another user\n"
         "Not a valid setup file: {H}/Plexa.setup is writable by group or others\n"},
    };
    const std::vector<std::string> base = default_lines();
    // The ASSERT lines inside leave just this lambda, not the test, so the case goes on after a
    // failure here.
    auto put = [&](const TempDir& d, File f, const char* label) {
        if (f == Missing) return;
        std::vector<std::string> lines = base;
        if (f == Invalid) lines[0] = "PLEXA_HISTORY";
        lines[15] = label;
        // The status display (line 49) and ClearCase usage (line 84) differ
        // between the two files, with values the controls hold in range.
        const bool in_startup = std::string(label) == "from startup";
        lines[48] = in_startup ? "5" : "-3";
        // A 7 is held by the check box as 1, so an early reader that compared the raw number with
        // 1 would disagree with the full load.
        lines[83] = in_startup ? "0" : "7";
        d.write("Plexa.setup", join(lines));
        const std::string file = d.file("Plexa.setup");
        // The tests run as root, so another user's file is nobody's.
        if (f == Planted) {
            ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        }
        if (f == Shared) {
            // Set by chmod, since the umask could remove the write bits from the mode of a newly
            // created file.
            ASSERT_EQ(chmod(file.c_str(), 0666), 0);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startup) + "/" + std::to_string(c.home));
        reset_windows();
        TempDir startup, home;
        put(startup, c.startup, "from startup");
        put(home, c.home, "from home");
        std::string message = c.message;
        // Replaces each mark with its directory's path until none is left. The 3 is the length of
        // "{S}" and "{H}". A path that contained its own mark would keep the inner loop running
        // for ever.
        for (auto [mark, where] : {std::pair{"{S}", &startup}, std::pair{"{H}", &home}})
            for (size_t at; (at = message.find(mark)) != std::string::npos;)
                message.replace(at, 3, where->path());
        // What the shell's start-up needs, read before any window exists,
        // is what the whole load gives.
        const plexa::ShellSettings early =
            plexa::shell_settings_at_startup(startup.path(), home.path());
        EXPECT_EQ(plexa::load_setup_at_startup(startup.path(), home.path()), c.result);
        EXPECT_EQ(early.status, w().status_display.display.value() == 0);
        EXPECT_EQ(early.clearcase, w().clearcase_setup.enable.value() == 1);
        EXPECT_EQ(w().define_label.label.value(), c.label);
        EXPECT_EQ(w().message_board.pane.text(), message);
    }
    // Started in the home directory: a refused file is told once.
    reset_windows();
    // One directory serves as both places. Without a check for this, the same refusal would be
    // told twice, as it is for two different directories.
    TempDir both;
    put(both, Planted, "planted");
    EXPECT_EQ(plexa::load_setup_at_startup(both.path(), both.path()), -1);
    EXPECT_EQ(w().message_board.pane.text(), "Not a valid setup file: " + both.file("Plexa.setup") +
                                                 " is owned by another user\n");
}

// As an ordinary user: root's files and the user's own are obeyed, another
// user's is not, nor the user's own when its group (not the user's alone)
// may write it. The home directory's file is the user's own.
TEST_F(SetupFile, AsAnOrdinaryUserOnlyTrustedFilesAreObeyed) {
    // Both giving a file to another user and becoming an ordinary user need root.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
    const uid_t uid = plexa_test::unprivileged_uid();
    const gid_t gid = plexa_test::unprivileged_gid();
    // The mode decides as much as the owner: the user's own file is taken with 0600 and refused
    // with 0664. The reason is empty where the start-up file is obeyed, and then no message is
    // expected.
    const struct {
        uid_t owner;
        mode_t mode;
        const char* label;  // what start-up takes
        const char* reason;
    } cases[] = {
        {0, 0644, "from startup", ""},
        {uid, 0600, "from startup", ""},
        {12345, 0644, "from home", "is owned by another user"},
        {uid, 0664, "from home", "is writable by group or others"},
    };
    const std::vector<std::string> base = default_lines();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label + std::string(" ") + std::to_string(c.owner));
        TempDir startup, home;
        for (const TempDir* d : {&startup, &home}) {
            std::vector<std::string> lines = base;
            lines[15] = d == &startup ? "from startup" : "from home";
            d->write("Plexa.setup", join(lines));
            // The directories belong to root, and the ordinary user needs search permission on
            // them to reach the files at all.
            ASSERT_EQ(chmod(d->path().c_str(), 0755), 0);
        }
        const std::string file = startup.file("Plexa.setup");
        // The group is the ordinary user's in each case, so with 0664 the file is refused even
        // though the group that may write it is the user's own.
        ASSERT_EQ(chown(file.c_str(), c.owner, gid), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        ASSERT_EQ(chown(home.file("Plexa.setup").c_str(), uid, gid), 0);
        reset_windows();
        // Giving up root cannot be undone, so it happens in a child process and the parent can
        // still change owners for the next case. The windows the child loads are its own copy,
        // which is why result, label and messages come back joined in one string, such as "1|from
        // startup|".
        const std::string result = plexa_test::run_in_child([&] {
            std::string why = plexa_test::become_unprivileged();
            if (!why.empty()) return plexa_test::kSkipPrefix + why;
            const int r = plexa::load_setup_at_startup(startup.path(), home.path());
            return std::to_string(r) + "|" + w().define_label.label.value() + "|" +
                   w().message_board.pane.text();
        });
        // A child that could not change its user returns the prefix and the reason. The skip is
        // made here because one made in the child would not reach this process's test result.
        if (result.starts_with(plexa_test::kSkipPrefix)) GTEST_SKIP() << result;
        const std::string told =
            *c.reason ? "Not a valid setup file: " + file + " " + c.reason + "\n" : "";
        // The result is 1 in each case, because the home directory's file belongs to the user and
        // stands in when the start-up file is refused.
        EXPECT_EQ(result, "1|" + std::string(c.label) + "|" + told);
    }
}

TEST_F(SetupFile, DefineLabelSetRetitlesTheBaseWindow) {
    const std::string before = w().base.title();
    // Pressing the button with an empty label must leave the title alone, or the window would end
    // up without a name. The old title is read first because the test does not assume what it is.
    w().define_label.label.set("");
    w().define_label.set.press();
    EXPECT_EQ(w().base.title(), before);
    w().define_label.label.set("Build Host");
    w().define_label.set.press();
    EXPECT_EQ(w().base.title(), "Build Host");
}

}  // namespace
