// The Message Board and the Notebook: saving, clearing, printing, and the
// base window's icon that copies the selection to the Notebook.
#include "command/notebook.h"

#include <sys/stat.h>
#include <unistd.h>

#include "command_fixture.h"
#include "support/child_process.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/message_board.h"
#include "ui/windows/notebook.h"

using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::read_file;

namespace {

class Board : public plexa_test::CommandTest {};

TEST_F(Board, SaveChecksAndAsksBeforeOverwriting) {
    MessageBoard& mb = w().message_board;
    home.write("kept.txt", "old content");
    mkdir(home.file("adir").c_str(), 0755);
    const struct {
        const char* text;
        const char* dir;
        const char* name;
        int answer;  // to "File exists. Overwrite it ?", -1 when not asked
        std::string footer;
        const char* kept;  // content of kept.txt afterwards
    } cases[] = {
        {"", "~", "kept.txt", -1, "Message board is empty", "old content"},
        // The directory is another window's setting: the footer says which.
        {"log\n", "", "/tmp/kept.txt", -1,
         "Directory not specified: set \"Messageboard Directory:\" in Environment Setup Window",
         "old content"},
        {"log\n", "~", "", -1, "File name not specified", "old content"},
        {"log\n", "~", "adir", -1, "File specified is not a regular file", "old content"},
        {"log\n", "~", "kept.txt", 0, "", "old content"},
        {"log\n", "~", "kept.txt", 1, "", "log\n"},
        {"new\n", "$HOME/adir", "fresh.txt", -1, "", "log\n"},
        {"new\n", "~/missing", "fresh.txt", -1, "Directory not found: " + home.file("missing/"),
         "log\n"},
        // A full path in "File Name:" lands under the directory: said so.
        {"new\n", "~", "/tmp/fresh.txt", -1, "Directory not found: " + home.path() + "//tmp/",
         "log\n"},
    };
    for (const auto& c : cases) {
        mb.pane.set_text(c.text);
        w().environment.messageboard_dir.set(c.dir);
        mb.file_name.set(c.name);
        size_t asked = headless().notices.size();
        if (c.answer >= 0) headless().answers.push_back(c.answer);
        plexa::MessageBoardSave();
        EXPECT_EQ(mb.left_footer(), c.footer) << c.dir << "/" << c.name;
        EXPECT_EQ(headless().notices.size(), asked + (c.answer >= 0 ? 1 : 0)) << c.name;
        if (c.answer >= 0) {
            EXPECT_EQ(headless().notices.back().lines.at(0), "File exists. Overwrite it ?");
        }
        EXPECT_EQ(home.read("kept.txt"), c.kept) << c.dir << "/" << c.name;
    }
    EXPECT_EQ(home.read("adir/fresh.txt"), "new\n");
    plexa::MessageBoardClear();
    EXPECT_EQ(mb.pane.text(), "");

    // The Notebook saves the same way from its own directory.
    w().notebook.pane.set_text("");
    plexa::NotebookSave();
    EXPECT_EQ(w().notebook.left_footer(), "Notebook is empty");
    w().notebook.pane.set_text("notes");
    w().environment.notebook_dir.set(home.path());
    w().notebook.file_name.set("notes.txt");
    plexa::NotebookSave();
    EXPECT_EQ(home.read("notes.txt"), "notes");
    plexa::NotebookClear();
    EXPECT_EQ(w().notebook.left_footer(), "");
    EXPECT_EQ(w().notebook.pane.text(), "");
}

TEST_F(Board, SelectionCopiedToTheNotebookTwice) {
    plexa::CopyToMessageBoard();
    EXPECT_EQ(w().base.left_footer(), "No selection made or selection too long");
    headless().set_selection("first\nline");
    plexa::CopyToMessageBoard();
    headless().set_selection("second");
    plexa::CopyToMessageBoard();
    EXPECT_EQ(w().base.left_footer(), "");
    EXPECT_EQ(w().notebook.pane.text(), "first\nline\n\nsecond\n\n");
}

TEST_F(Board, PrintCommands) {
    const struct {
        const char* print_command;
        const char* want;
    } cases[] = {
        {"", "lp -c -t /tmp/notebook.txt /tmp/notebook.txt &\n"},
        {"lpr", "lpr&\n"},
        {"a2ps -t $FILE_NAME -o x.ps $PATH_NAME $FILE_NAME ",
         "a2ps -t notebook.txt -o x.ps /tmp/notebook.txt $FILE_NAME &\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plexa::notebook_print_command(c.print_command), c.want) << c.print_command;
}

// The fixed file in /tmp is made anew: a link left there by someone else is
// replaced, never written through.
TEST_F(Board, PrintNeverWritesThroughALink) {
    const std::string print_file = "/tmp/notebook.txt";
    plexa::NotebookPrint();
    EXPECT_EQ(w().notebook.left_footer(), "Notebook is empty");

    std::remove(print_file.c_str());
    home.write("victim", "precious");
    ASSERT_EQ(symlink(home.file("victim").c_str(), print_file.c_str()), 0);
    w().notebook.pane.set_text("to print\n");
    w().defaults.print_command.set("true $PATH_NAME");
    plexa::NotebookPrint();
    EXPECT_EQ(w().notebook.left_footer(), "");
    EXPECT_EQ(home.read("victim"), "precious");
    struct stat st;
    ASSERT_EQ(lstat(print_file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(read_file(print_file), "to print\n");
    EXPECT_EQ(w().message_board.pane.text(), "true /tmp/notebook.txt&\n");
    std::remove(print_file.c_str());
}

// What another user left at /tmp/notebook.txt cannot be removed from the
// sticky /tmp: nothing is written through it and nothing is printed (a
// FIFO there would hold the job for ever). The user's own leftovers are
// replaced. Each case runs in a /tmp of its own, as a user other than the
// entries' owner.
TEST_F(Board, PrintRunsOnlyWhenItsFileWasWritten) {
    const struct {
        const char* what;
        bool own;  // the entry belongs to the user who prints
        const char* footer;
        const char* after;  // what is at /tmp/notebook.txt afterwards
    } cases[] = {
        {"nothing", true, "", "file:to print\n"},
        {"link", true, "", "file:to print\n"},
        {"fifo", true, "", "file:to print\n"},
        {"link", false, "Could not save /tmp/notebook.txt", "link"},
        {"file", false, "Could not save /tmp/notebook.txt", "file:theirs\n"},
        {"fifo", false, "Could not save /tmp/notebook.txt", "fifo"},
        {"dir", true, "Could not save /tmp/notebook.txt", "dir"},
    };
    w().notebook.pane.set_text("to print\n");
    w().defaults.print_command.set("true $PATH_NAME");
    const std::string entry = "/tmp/notebook.txt";
    for (const auto& c : cases) {
        std::string result = plexa_test::run_in_child([&] {
            std::string why = geteuid() == 0 ? plexa_test::mount_private_tmpfs("/tmp", "mode=1777")
                                             : "another user's /tmp entries need root";
            if (!why.empty()) return plexa_test::kSkipPrefix + why;
            plexa_test::write_file("/tmp/victim", "precious");
            const std::string what = c.what;
            if (what == "link") symlink("/tmp/victim", entry.c_str());
            if (what == "file") plexa_test::write_file(entry, "theirs\n");
            if (what == "fifo") mkfifo(entry.c_str(), 0666);
            if (what == "dir") mkdir(entry.c_str(), 0777);
            if (c.own &&
                lchown(entry.c_str(), plexa_test::unprivileged_uid(),
                       plexa_test::unprivileged_gid()) != 0 &&
                what != "nothing")
                return std::string("lchown failed");
            why = plexa_test::become_unprivileged();
            if (!why.empty()) return plexa_test::kSkipPrefix + why;
            plexa::NotebookPrint();
            struct stat st;
            std::string after = "none";
            if (lstat(entry.c_str(), &st) == 0) {
                after = S_ISLNK(st.st_mode)    ? "link"
                        : S_ISFIFO(st.st_mode) ? "fifo"
                        : S_ISDIR(st.st_mode)  ? "dir"
                                               : "file:" + read_file(entry);
            }
            return w().notebook.left_footer() + "|" + w().message_board.pane.text() + "|" + after +
                   "|" + read_file("/tmp/victim");
        });
        if (result.starts_with(plexa_test::kSkipPrefix)) GTEST_SKIP() << result;
        const std::string printed = c.footer[0] ? "" : "true /tmp/notebook.txt&\n";
        EXPECT_EQ(result, std::string(c.footer) + "|" + printed + "|" + c.after + "|precious")
            << c.what << (c.own ? " (own)" : " (theirs)");
    }
}

}  // namespace
