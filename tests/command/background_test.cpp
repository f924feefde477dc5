// A command run by the system shell in the background that ends badly is told
// in the footer of the window whose action ran it and on the Message Board.
#include <string>

#include "command/notebook.h"
#include "command_fixture.h"
#include "core/shell_run.h"
#include "support/fixtures.h"
#include "support/temp_files.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/message_board.h"
#include "ui/windows/notebook.h"

namespace {

using plexa_test::headless;

class BackgroundCommands : public plexa_test::CommandTest {
protected:
    // Runs the command and waits for a window's footer to say something.
    std::string told(const std::string& command, ui::Window& where, ui::Window* report_to) {
        where.clear_footer();
        EXPECT_TRUE(plexa::run_system(command, false, report_to));
        headless().wait_for([&] { return !where.left_footer().empty(); });
        return where.left_footer();
    }
    const std::string& board() { return w().message_board.pane.text(); }
};

TEST_F(BackgroundCommands, AFailureSaysWhatFailedAndHow) {
    const std::string script = home.path() + "/not-executable";
    plexa_test::write_file(script, "echo hi\n");
    const struct {
        std::string command;
        std::string footer;
    } cases[] = {
        // The trailing "&" is the command's own business: its status counts.
        {"exit 3 &\n", "Command failed (exit status 3): exit 3"},
        {"no-such-program-of-plexa --help &",
         "Command not found (exit status 127): "
         "no-such-program-of-plexa --help"},
        {script, "Command could not be run (exit status 126): " + script},
        {"kill -9 $$", "Command killed by signal 9: kill -9 $$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(told(c.command, w().base, nullptr), c.footer);
        EXPECT_NE(board().find(c.footer + "\n"), std::string::npos);
    }
}

// A command that succeeds says nothing; a failed one is told in the window
// whose action ran it, here the Notebook's "Print".
TEST_F(BackgroundCommands, ReportedInTheWindowThatRanIt) {
    ASSERT_TRUE(plexa::run_system("true &", false));
    w().notebook.pane.set_text("a note\n");
    w().defaults.print_command.set("exit 5; cat");
    w().base.clear_footer();
    w().notebook.clear_footer();
    plexa::NotebookPrint();
    headless().wait_for([&] { return !w().notebook.left_footer().empty(); });
    EXPECT_EQ(w().notebook.left_footer().rfind("Command failed (exit status 5): ", 0), 0u)
        << w().notebook.left_footer();
    EXPECT_EQ(w().base.left_footer(), "");
    EXPECT_EQ(board().find("true"), std::string::npos);
}

}  // namespace
