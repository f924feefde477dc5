// Finding the typed command in the line up to the cursor, for the three
// callers and both ways of finding it.
#include "command/command_capture.h"
#include "command_fixture.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"

namespace {

using plexa::CaptureMessages;

class Capture : public plexa_test::CommandTest {};

// Each row searches one line and checks the command returned or the footer left behind. The
// command starts one byte after the marker, to skip the blank: "tcsh%" in "tcsh% ls -l" drops 6
// bytes and gives "ls -l". In "a$b$ c" the first "$" is at 1, so the result starts at 3: "$ c".
TEST_F(Capture, PromptAndDelimiterModes) {
    const CaptureMessages* key = &plexa::kKeyCapture;
    const CaptureMessages* move = &plexa::kMoveCapture;
    const CaptureMessages* copy = &plexa::kCopyCapture;
    const struct {
        bool delimited;
        const char* marker;  // "Prompt:" or "Prompt Ending Delimiter:"
        // A std::string so that rows can build long lines: 1021 bytes are still searched for the
        // prompt, 1024 are refused.
        std::string line;
        // Selects the wording of the messages and whether an empty marker is an error: key and
        // move report it, copy goes on and drops just the first byte.
        const CaptureMessages* caller;
        const char* command;  // or nullptr for the footer
        // Compared only when command is null; on success the footer must keep its old text
        // instead.
        const char* footer;
    } cases[] = {
        {false, "tcsh%", "tcsh% ls -l", key, "ls -l", ""},
        {false, "$", "$ echo \"a b\"", move, "echo \"a b\"", ""},
        // A prompt without its blank loses the command's first byte.
        {false, "x>", "x>make", key, "ake", ""},
        {false, "tcsh%", "bash$ ls", key, nullptr, "No prompt found"},
        {false, "tcsh%", "", key, nullptr, "Command not saved"},
        {false, "tcsh%", "tcsh% ", key, nullptr, "No command found"},
        {false, "tcsh%", "tcsh% ", move, nullptr, "No command"},
        {false, "", "tcsh% ls", key, nullptr, "No prompt saved"},
        {false, "", "tcsh% ls", move, nullptr, "No prompter saved"},
        {false, "", "tcsh% ls", copy, "csh% ls", ""},
        {false, "$", std::string(1021, 'x'), key, nullptr, "No prompt found"},
        {false, "$", "$ " + std::string(1022, 'x'), key, nullptr, "Couldn't get full line"},
        {true, "$", "me@host:~/src$ make -j4", key, "make -j4", ""},
        {true, "$", "a$b$ c", key, "$ c", ""},  // the first delimiter counts
        {true, "$", "no delimiter here", key, nullptr, "No delimiter found"},
        {true, "$", "ends here $", move, nullptr, "No command"},
        {true, "", "$ ls", key, nullptr, "No delimiter specified"},
        {true, "", "$ ls", move, nullptr, "No delimiter specified"},
        {true, "", "$ ls", copy, " ls", ""},  // "" is found at 0
    };
    for (const auto& c : cases) {
        // The marker goes into the field that belongs to the row's mode and "unused" into the
        // other, so reading the wrong field fails the rows that expect a command.
        w().defaults.look_for_delimiter.set(c.delimited);
        (c.delimited ? w().defaults.prompt_delimiter : w().defaults.prompt).set(c.marker);
        (c.delimited ? w().defaults.prompt : w().defaults.prompt_delimiter).set("unused");
        // A known text shows whether the call touched the footer: success must leave "old",
        // failure must replace it.
        w().base.set_left_footer("old");
        auto got = plexa::find_command_in_line(c.line, *c.caller, w().base);
        // Cut to 40 bytes to keep failure messages readable for the rows of over 1000 bytes.
        std::string what = c.line.substr(0, 40);
        if (c.command) {
            // Must stop the test when nothing was found, since the next check dereferences got.
            ASSERT_TRUE(got.has_value()) << what << ": " << w().base.left_footer();
            EXPECT_EQ(*got, c.command) << what;
            EXPECT_EQ(w().base.left_footer(), "old") << what;
        } else {
            EXPECT_FALSE(got.has_value()) << what;
            EXPECT_EQ(w().base.left_footer(), c.footer) << what;
        }
    }
}

}  // namespace
