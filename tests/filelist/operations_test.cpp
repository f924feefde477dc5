// The File List Browser's operations on real files: the in-program file
// operations with their notices, the commands recorded on the Message Board,
// the Load menu and the copy into the tree's chosen directory.
#include "filelist/operations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "filelist/listing.h"
#include "filelist_fixture.h"
#include "menus/bookmarks.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_status.h"
#include "ui/windows/generate_file_list.h"
#include "ui/windows/message_board.h"
#include "ui/windows/remote_copy.h"
#include "ui/windows/text_editor_setup.h"

using namespace filelist_test;
using namespace plexa;
using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::read_file;

namespace {

// The handlers take their input from three fields of the window: directory, file name and
// selected. The tests fill these, queue answers for the notices a handler may show, and then check
// files, fields and footers.
class Operations : public WindowsTest {
protected:
    // Sets the fields without listing anything, so the list changes only when a handler refreshes
    // it. Leaving out selected empties that field, which keeps a source from an earlier step out
    // of the next one.
    void pick(const std::string& name, const std::string& selected = "") {
        fl().directory.set(tmp.path());
        fl().file_name.set(name);
        fl().selected.set(selected);
    }
};

TEST_F(Operations, CopyAsksBeforeOverwritingAndCancelChangesNothing) {
    tmp.write("src", "new\n");
    tmp.write("dst", "old\n");
    // The selected path is the source, and directory plus file name is the destination: src is to
    // be copied over the existing dst.
    pick("dst", tmp.file("src"));
    // Answers are given by number: 0 presses Cancel and 1 presses Yes.
    headless().answers = {0};
    File_menu_copy(fl());
    ASSERT_EQ(headless().notices.size(), 1u);
    EXPECT_EQ(headless().notices[0].lines, std::vector<std::string>{"File exists. Overwrite it ?"});
    EXPECT_EQ(headless().notices[0].yes, "Yes");
    EXPECT_EQ(headless().notices[0].no, "Cancel");
    EXPECT_EQ(tmp.read("dst"), "old\n");
    EXPECT_EQ(fl().file_name.value(), "dst");

    headless().answers = {1};
    File_menu_copy(fl());
    EXPECT_EQ(tmp.read("dst"), "new\n");
    // A finished copy empties the file name and lists the directory again, which now counts src
    // and dst. After Cancel the name stayed, so the user could press Copy again.
    EXPECT_EQ(fl().file_name.value(), "");
    EXPECT_EQ(fl().right_footer(), "Number of files displayed: 2");
    EXPECT_EQ(fl().left_footer(), "Copied src to dst");

    // A new name is copied without a question; a file onto itself is never
    // tried: the user is asked for the new name.
    pick("fresh", tmp.file("src"));
    File_menu_copy(fl());
    EXPECT_EQ(tmp.read("fresh"), "new\n");
    // The total is still 2, one notice for the cancelled copy and one for the confirmed one, so
    // copying to the new name asked nothing.
    EXPECT_EQ(headless().notices.size(), 2u);
    pick("src", tmp.file("src"));
    // A Yes is waiting in case the handler does ask. The notice count and the contents of src
    // together show that it neither asked nor wrote.
    headless().answers = {1};
    File_menu_copy(fl());
    EXPECT_EQ(fl().left_footer(), "Type the new name in File Name:, then Copy again");
    EXPECT_EQ(headless().notices.size(), 2u);
    EXPECT_EQ(tmp.read("src"), "new\n");
}

// With nothing selected, the file picked in the list is the one copied or
// renamed: the first press takes it, the second gives it the name typed.
TEST_F(Operations, CopyAndRenameTakeThePickedFileWhenNothingIsSelected) {
    // Copy and Rename share this two-press course and differ in the verb shown and in whether the
    // source is still there afterwards.
    const struct {
        void (*handler)(FileListBrowser&);
        const char* verb;
        bool source_kept;
    } cases[] = {{File_menu_copy, "Copy", true}, {File_menu_rename, "Rename", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        tmp.write("one", "1\n");
        pick("one");
        c.handler(fl());
        // The first press only moves the picked file's full path into the selected field and asks
        // for a name; no file is touched. The second press then finds a source there and takes the
        // typed name as the destination.
        EXPECT_EQ(fl().selected.value(), tmp.file("one"));
        EXPECT_EQ(fl().left_footer(),
                  "Type the new name in File Name:, then " + std::string(c.verb) + " again");
        EXPECT_EQ(tmp.read("one"), "1\n");
        fl().file_name.set("two");
        c.handler(fl());
        EXPECT_EQ(tmp.read("two"), "1\n");
        EXPECT_EQ(file_exists(tmp.file("one")), c.source_kept);
        EXPECT_EQ(
            fl().left_footer(),
            std::string(c.verb == std::string("Copy") ? "Copied" : "Renamed") + " one to two");
        // The next round renames to the same name, and Rename refuses a destination that exists.
        // Without this removal the copy made in the first round would stop it.
        std::remove(tmp.file("two").c_str());
    }
}

TEST_F(Operations, RenameRefusesAnExistingNameWithoutAsking) {
    tmp.write("a", "A");
    tmp.write("b", "B");
    pick("b", tmp.file("a"));
    File_menu_rename(fl());
    EXPECT_EQ(fl().left_footer(), "File already exists.");
    // Unlike Copy, Rename offers no choice to overwrite: it reports the existing name and leaves
    // both files alone.
    EXPECT_TRUE(headless().notices.empty());
    EXPECT_EQ(tmp.read("a"), "A");

    pick("c", tmp.file("a"));
    File_menu_rename(fl());
    EXPECT_EQ(fl().left_footer(), "Renamed a to c");
    // The selected field follows the file to its new name, so a further operation on it does not
    // look for the old path.
    EXPECT_EQ(fl().selected.value(), tmp.file("c"));
    EXPECT_EQ(tmp.read("c"), "A");
    EXPECT_FALSE(file_exists(tmp.file("a")));
    // The refreshed list holds the go-up row, b and c, which puts c at row 2.
    EXPECT_EQ(fl().list.find("c"), 2);

    pick("d", tmp.file("gone"));
    File_menu_rename(fl());
    EXPECT_EQ(fl().left_footer(), "File not renamed");
}

TEST_F(Operations, RemoveAsksAndKeepsNonEmptyDirectories) {
    make_dir(tmp.file("full"));
    touch(tmp.file("full/x"));
    touch(tmp.file("f"));
    // The name is given with its trailing slash, as directories appear in the list, and the notice
    // shows it in that form.
    pick("full/");
    headless().answers = {1};
    File_menu_remove(fl());
    EXPECT_EQ(headless().notices.back().lines, std::vector<std::string>{"Remove file full/ ?"});
    // The user said Yes, but a directory that still has entries is not removed, so the failure
    // shows in the footer and the file inside survives.
    EXPECT_EQ(fl().left_footer(), "File not deleted");
    EXPECT_TRUE(file_exists(tmp.file("full/x")));

    pick("f");
    headless().answers = {0};
    File_menu_remove(fl());
    EXPECT_TRUE(file_exists(tmp.file("f")));
    headless().answers = {1};
    File_menu_remove(fl());
    EXPECT_FALSE(file_exists(tmp.file("f")));
    // A successful removal lists the directory again; f is gone from the rows and from the file
    // name field.
    EXPECT_EQ(texts(fl().list), (std::vector<std::string>{kGoUpRow, "full/"}));
    EXPECT_EQ(fl().file_name.value(), "");
    EXPECT_EQ(fl().left_footer(), "Removed f");

    // The go-up row never removes the parent.
    pick("..");
    // Even a confirmed Remove on ".." must fail, so the answer queued here is Yes.
    headless().answers = {1};
    File_menu_remove(fl());
    EXPECT_EQ(fl().left_footer(), "File not deleted");
}

// Each case leaves one field empty or wrong and expects the first check that objects. With both
// fields empty, FM_execute and Copy name the directory first, while FileListLoadCommand names the
// file first. Changing the order of the checks in a handler changes the message a user sees.
TEST_F(Operations, FieldChecksComeInOrder) {
    const struct {
        void (*handler)(FileListBrowser&);
        const char *dir, *file, *selected, *message;
    } cases[] = {
        {FM_execute, "", "", "", "Directory not defined"},
        {FM_execute, "d", "", "", "File name not defined"},
        {File_menu_copy, "", "", "", "Destination directory not defined"},
        {File_menu_copy, "d", "", "", "Destination file name not defined"},
        {File_menu_copy, "d", "f", "", "Type the new name in File Name:, then Copy again"},
        {File_menu_rename, "d", "f", "", "Type the new name in File Name:, then Rename again"},
        {File_menu_copy_remote, "d", "", "", "Destination file name not defined"},
        {FileListCopyToWorking, "", "f", "", "Directory name not defined"},
        {FileListCopyToWorking, "t", "gone", "", "Illegal file"},
        {FileListCopyToWorking, "t", "sub/", "", "Not a file"},
        {FileListManagerBookmark, "t", "gone", "", "Illegal file"},
        {File_menu_set_directory, "", "f", "", "Directory not defined"},
        {File_menu_open_pdf, "d", "", "", "File name not defined"},
        {FileListLoadCommand, "", "", "", "File name not specified"},
        {FileListLoadSetup, "", "f", "", "Directory name not specified"},
        {FileListLoadSetup, "t", "gone", "", "Setup file not found"},
        {FileListLoadSetup, "t", "plain", "", "Not a valid setup file"},
        {FileListLoadCommand, "t", "gone", "", "File not found"},
        {FileListLoadCommand, "t", "plain", "", "Not a valid file"},
    };
    make_dir(tmp.file("sub"));
    // A file for the Load menu has to carry a keyword. This one can be read but has none, so it is
    // refused as not valid and not as missing.
    tmp.write("plain", "no keyword\n");
    for (const auto& c : cases) {
        // "t" is replaced by the temporary directory for the cases that must reach the disk; other
        // values are used as written.
        fl().directory.set(std::string(c.dir) == "t" ? tmp.path() : c.dir);
        fl().file_name.set(c.file);
        fl().selected.set(c.selected);
        c.handler(fl());
        EXPECT_EQ(fl().left_footer(), c.message) << c.dir << "|" << c.file;
    }
    // A Copy Remote that fails its field check must not open its window.
    EXPECT_FALSE(w().remote_copy.shown());
}

TEST_F(Operations, LoadCommandFillsTheCommandList) {
    // The first line is the keyword that marks a command file. It is not a command itself, so only
    // ls and date become rows.
    tmp.write("cmds", "$$_COMMANDS\nls\ndate\n");
    pick("cmds");
    FileListLoadCommand(fl());
    EXPECT_EQ(fl().left_footer(), "");
    EXPECT_EQ(texts(w().command_list.list), (std::vector<std::string>{"ls", "date"}));
    EXPECT_EQ(w().command_list_setup.commands_file_loaded.value(), tmp.file("cmds"));
}

// Commands for /bin/sh carry the picked path as one quoted word, and each is
// recorded on the Message Board.
TEST_F(Operations, RecordedCommands) {
    touch(tmp.file("a.txt"));
    const std::string q = "'" + tmp.file("a.txt") + "'";
    // An empty print command gives the built-in lp line, with the file name as title. Otherwise
    // the place holders in the given text are filled in. Only the first $FILE_NAME is replaced;
    // the second stays in the command. Inside double quotes the path goes in bare, since single
    // quotes there would become part of the word.
    const struct {
        void (*handler)(FileListBrowser&);
        const char* print_command;
        std::string recorded;
    } cases[] = {
        {File_manger_print, "", "lp -c -t 'a.txt' " + q + " &\n"},
        {File_manger_print, "echo $FILE_NAME $FILE_NAME", "echo 'a.txt' $FILE_NAME&\n"},
        {File_manger_print, "echo \"$PATH_NAME\" $FILE_NAME",
         "echo \"" + tmp.file("a.txt") + "\" 'a.txt'&\n"},
        {Edit_frammaker_doc, "", "xdg-open " + q + " &\n"},
        {File_manager_edit, "", "gedit " + q + " &\n"},
    };
    // Editor choice 4 is the one that yields the gedit command expected above.
    w().text_editor.text_editor.set(4);
    // The variable is removed so that a value in the tester's environment can't alter the expected
    // commands.
    unsetenv("OPENFRAME");
    for (const auto& c : cases) {
        // The pane collects each recorded command, so it is emptied to compare one command at a
        // time.
        w().message_board.pane.reset();
        w().defaults.print_command.set(c.print_command);
        pick("a.txt");
        c.handler(fl());
        EXPECT_EQ(board(), c.recorded);
    }
    // A name made to look like the other place holder stays a name.
    touch(tmp.file("$PATH_NAME"));
    w().message_board.pane.reset();
    // If the file name were put in first and the result then searched for $PATH_NAME, the name
    // just inserted would be taken for the place holder. The file is therefore named $PATH_NAME,
    // and its place holder comes before the real one.
    w().defaults.print_command.set("echo $FILE_NAME $PATH_NAME");
    pick("$PATH_NAME");
    File_manger_print(fl());
    EXPECT_EQ(board(), "echo '$PATH_NAME' '" + tmp.file("$PATH_NAME") + "'&\n");
}

TEST_F(Operations, SelectGetDirectoryAndFileStatusButton) {
    touch(tmp.file("f"));
    pick("f");
    // Select joins directory and file name into the full path that Copy and Rename later use as
    // their source.
    File_menu_select(fl());
    EXPECT_EQ(fl().selected.value(), tmp.file("f"));

    // The selection is kept here and put back after the Get_directory steps, so these trial values
    // do not stay behind.
    const std::string saved = headless().selection();
    headless().set_selection("");
    Get_directory(fl());
    EXPECT_EQ(fl().left_footer(), "No selection made or selection too long");
    // A selection of 1001 characters is refused for its length alone, before it is tried as a
    // directory.
    headless().set_selection(std::string(1001, 'x'));
    Get_directory(fl());
    EXPECT_EQ(fl().left_footer(), "Selection too long");
    headless().set_selection(tmp.file("nowhere"));
    Get_directory(fl());
    EXPECT_EQ(fl().left_footer(), "Can't set directory");
    // Text selected in a terminal may bring its line end along. The newline has to be dropped, or
    // the path would name no directory.
    headless().set_selection(tmp.path() + "\n");
    Get_directory(fl());
    EXPECT_EQ(fl().left_footer(), "");
    EXPECT_EQ(fl().directory.value(), tmp.path());
    EXPECT_EQ(fl().file_name.value(), "");
    headless().set_selection(saved);

    pick("f");
    // The status window opens already filled for the picked file, and its footer tells the user
    // that further clicks in the list will update it.
    FileListManagerPermissions(fl());
    FileStatus& st = w().file_status;
    EXPECT_TRUE(st.shown());
    EXPECT_EQ(st.right_footer(), "Click a file name to display status");
    EXPECT_EQ(st.name_label.label(), "File name       : f");
    EXPECT_EQ(st.file_name.value(), tmp.file("f"));

    FileListFileMenuGenerate(fl());
    EXPECT_TRUE(w().generate_file_list.shown());
    // With a directory and a file name present the field checks pass, so this time the Copy Remote
    // window opens.
    File_menu_copy_remote(fl());
    EXPECT_TRUE(w().remote_copy.shown());
}

// The cases run in order on the same files. The first good copy creates d1/src.c, the next finds
// that name taken and writes src.c_NEW, and the third finds both taken and is refused. Moving or
// removing one of them changes what the later ones expect.
TEST_F(Operations, CopyToTreeOnTheTreeSelection) {
    tmp.write("src.c", "code");
    make_dir(tmp.file("d1"));
    make_dir(tmp.file("d2"));
    touch(tmp.file("other"));
    // The picks stand for rows chosen in the tree: two directories, a plain file, and one with no
    // path behind it. A single directory is the only accepted choice, and a file beside it is
    // refused whichever comes first.
    const TreePick d1{true, tmp.file("d1"), "d1"}, d2{true, tmp.file("d2"), "d2"},
        file{true, tmp.file("other"), "other"}, bare{false, "", ""};
    const struct {
        std::vector<TreePick> selected;
        const char* message;
        const char* copy;  // the new file's name in d1, or null
    } cases[] = {
        {{}, "No destination directory selected", nullptr},
        {{d1, d2}, "Specify one destination directory", nullptr},
        {{d1, file}, "Source file selected in file list manager", nullptr},
        {{bare, d1}, "Illegal file", nullptr},
        {{d1}, "", "src.c"},
        {{file, d1}, "Source file selected in file list manager", nullptr},
        {{d1}, "", "src.c_NEW"},
        {{d1}, "File alrerady exists", nullptr},
    };
    for (const auto& c : cases) {
        // The source is set again for each case, so a change to the fields by the copy before has
        // no effect here.
        pick("src.c");
        std::vector<std::string> leaves;
        // The callback is how the tree learns of the new file. It is recorded as text, "0 src.c"
        // and the path for the first copy, so one comparison covers node, leaf and path.
        FileListManagerCopyToTree(
            fl(), c.selected, [&](size_t node, const std::string& leaf, const std::string& path) {
                leaves.push_back(std::to_string(node) + " " + leaf + " " + path);
            });
        EXPECT_EQ(fl().left_footer(), c.message);
        if (c.copy) {
            EXPECT_EQ(read_file(tmp.file(std::string("d1/") + c.copy)), "code");
            EXPECT_EQ(leaves, std::vector<std::string>{"0 " + std::string(c.copy) + " " +
                                                       tmp.file(std::string("d1/") + c.copy)});
        } else {
            // A refused copy must not report a leaf, or the tree would show a file that was not
            // created.
            EXPECT_TRUE(leaves.empty());
        }
    }
    const struct {
        const char *file, *message;
    } sources[] = {{"", "Source file name not specified"},
                   {"gone", "Illegal source file"},
                   {"d1/", "Source file can't be a directory"}};
    for (const auto& s : sources) {
        pick(s.file);
        // The destination is a good one, so the message can only come from the source. No file is
        // copied, so there is nothing to report and an empty callback is enough.
        FileListManagerCopyToTree(fl(), {d1}, {});
        EXPECT_EQ(fl().left_footer(), s.message);
    }
}

}  // namespace

namespace {

// The window's controls reach their handlers: the menus in their order, a
// menu item, an icon button and a list click.
TEST_F(Operations, ControlsAreWired) {
    // Collects the labels in menu order, so the comparisons below fail for a moved item as well as
    // for a missing or renamed one.
    auto labels = [](const ui::Menu& m) {
        std::vector<std::string> out;
        for (const auto& i : m.items) out.push_back(i.label);
        return out;
    };
    EXPECT_EQ(labels(*fl().file.menu()),
              (std::vector<std::string>{"Set Directory", "Get Directory", "Generate File List",
                                        "Remove", "Select", "Copy Remote", "Copy", "Rename",
                                        "Open PDF", "Open HTML"}));
    EXPECT_EQ(fl().file.menu()->title, "File Operations");
    EXPECT_TRUE(fl().file.menu()->pinnable);
    EXPECT_EQ(labels(*fl().load.menu()), (std::vector<std::string>{"Command", "Setup"}));
    EXPECT_EQ(fl().clearcase.menu()->items.size(), 8u);

    touch(tmp.file("f"));
    pick("f");
    // The item is found by its label and chosen through the menu, which shows that the entry leads
    // to the Select handler and not just that it exists.
    fl().file.menu()->choose(fl().file.menu()->find("Select"));
    EXPECT_EQ(fl().selected.value(), tmp.file("f"));

    plexa::home_dir = tmp.path();
    // Pressing the button runs the home handler, which reads home_dir at that moment; the rows
    // prove that the listing took place.
    fl().home.press();
    EXPECT_EQ(texts(fl().list), (std::vector<std::string>{kGoUpRow, "f"}));
    // Passes a selection of row 1 through the list's own callback, the path a real click takes, in
    // place of calling the handler directly.
    fl().list.notify(fl().list, 1, true);
    EXPECT_EQ(fl().file_name.value(), "f");
}

}  // namespace
