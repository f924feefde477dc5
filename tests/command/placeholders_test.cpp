// Place holders of the command list and the user buttons, filled from the
// selection, the file tree, "Text:", the File List's fields and "Cwd:".
#include <sys/stat.h>

#include "command/command_line.h"
#include "command/user_commands.h"
#include "command_fixture.h"
#include "core/click.h"
#include "core/place_holders.h"
#include "text/subst.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/message_board.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/user_buttons.h"

using plexa_test::headless;

namespace {

// A new fixture is built for every test, so each one starts with bash as the shell and ends with
// no tree selection provider set.
class Placeholders : public plexa_test::CommandTest {
protected:
    Placeholders() {
        // The last argument, 1, replaces whatever SHELL the tests were started with. The expected
        // commands are written in the quoting of a Bourne-type shell.
        setenv("SHELL", "/bin/bash", 1);
        plexa::shell_name = "/bin/bash";
    }
    // The provider is set through a free function and would outlive the fixture. The empty one put
    // in here keeps the last row's tree name out of the next test.
    ~Placeholders() override { plexa::set_tree_selection_provider({}); }
};

TEST_F(Placeholders, CommandListTable) {
    // These fields hold for all rows. Each contains something the shell would act on ($HOME, a
    // blank, a quote, $(x)), so a row shows whether its text went in raw or quoted.
    w().command_list.text.set("typed $HOME");
    w().file_list.directory.set("/data/my dir");
    w().file_list.file_name.set("it's.c");
    w().base.cwd.set("/home/u/$(x)");
    const struct {
        const char* selection;
        const char* tree;
        const char* row;
        const char* want;
    } cases[] = {
        // What the user selected or typed goes in as it is.
        {"ls -l\nsecond line", "", "$$$ | wc", "ls -l | wc"},
        {"a", "", "echo $$$ $$$ $$$", "echo a a $$$"},
        {"a", "", "grep %%% x", "grep typed $HOME x"},
        {"", "", "%%% %%% %%%", "typed $HOME typed $HOME %%%"},
        // Names from the file system are one literal word wherever they stand.
        {"", "", "cc ###", "cc 'it'\\''s.c'"},
        {"", "", "cc \"###\" -o ###.o", "cc \"it's.c\" -o 'it'\\''s.c'.o"},
        {"", "", "cd @@@", "cd '/home/u/$(x)'"},
        {"", "", "less &&&", "less '/data/my dir/it'\\''s.c'"},
        {"", "/t/a b", "wc ??? ???", "wc '/t/a b' '/t/a b'"},
        {"", "", "wc ??? x", "wc  x"},  // nothing chosen in the tree
        // Comments become blanks of the same length, trailing blanks go.
        {"", "", "ls /* long */ -l   ", "ls            -l"},
        {"", "", "ls /* unclosed", "ls"},
        // A place holder inside an inserted name stays part of the name.
        {"", "", "echo ### @@@", "echo 'it'\\''s.c' '/home/u/$(x)'"},
    };
    for (const auto& c : cases) {
        headless().set_selection(c.selection);
        std::string tree = c.tree;
        // The lambda owns a copy of the name because the provider stays set after this pass of the
        // loop ends.
        plexa::set_tree_selection_provider([tree] { return tree; });
        // Starts as true, so the check below proves that the call itself clears it. An empty tree
        // name does not count as a missing selection.
        bool no_selection = true;
        EXPECT_EQ(plexa::fill_command_list_row(c.row, no_selection), c.want) << c.row;
        EXPECT_FALSE(no_selection) << c.row;
    }
    bool no_selection = false;
    // The file name is itself a place holder. Were the filled row scanned again, '@@@' would turn
    // into the directory.
    w().file_list.file_name.set("@@@");
    EXPECT_EQ(plexa::fill_command_list_row("cat ### @@@", no_selection),
              "cat '@@@' '/home/u/$(x)'");

    headless().set_selection("");
    // A row that needs a selection and gets none comes back empty as a whole, not as "vi ".
    EXPECT_EQ(plexa::fill_command_list_row("vi $$$", no_selection), "");
    EXPECT_TRUE(no_selection);
    headless().set_selection(std::string(1000, 's'));  // too long to be taken
    EXPECT_EQ(plexa::fill_command_list_row("vi $$$", no_selection), "");
    EXPECT_TRUE(no_selection);
}

TEST_F(Placeholders, UserButtonsFillOneKind) {
    const struct {
        const char* selection;
        const char* tree;
        const char* templ;
        const char* want;
    } cases[] = {
        {"x1\nx2", "/t", "echo $$$ $$$", "echo x1 $$$"},
        {"x1", "/t", "echo $$$ ???", "echo x1 ???"},
        {"", "/t/it's", "echo ???", "echo '/t/it'\\''s'"},
        {"", "", "echo $$$", "echo "},
    };
    for (const auto& c : cases) {
        headless().set_selection(c.selection);
        std::string tree = c.tree;
        plexa::set_tree_selection_provider([tree] { return tree; });
        EXPECT_EQ(plexa::fix_command(c.templ), c.want) << c.templ;
    }
    // The button itself refuses what cannot be sent.
    plexa::UserButton(2);
    EXPECT_EQ(w().base.left_footer(), "Button command not defined");
    // $$$ is the whole template, so with nothing selected no command is left to send.
    w().user_buttons.commands[2].set("$$$");
    headless().set_selection("");
    plexa::UserButton(2);
    EXPECT_EQ(w().base.left_footer(), "Selection too long or error in command");
}

TEST_F(Placeholders, PreviewAndSetupWindows) {
    set_rows(w().command_list.list, {"echo $$$", "echo ok"});
    headless().set_selection("");
    plexa::Command_scrolling_list(0, plexa::ClickEvent{});
    EXPECT_EQ(w().command_list.left_footer(), "Selection too long or no selection made");
    // One press previews the filled command; nothing is sent.
    plexa::Command_scrolling_list(1, plexa::ClickEvent{});
    EXPECT_EQ(w().base.command_line.value(), "echo ok");

    w().command_list_setup.window_width.set(400);
    plexa::size_command_list_manager();
    // The list comes out 40 narrower than its window: 400 gives 360.
    EXPECT_EQ(w().command_list.width(), 400);
    EXPECT_EQ(w().command_list.list.width(), 360);
    w().command_list_setup.follow_window_size.set(1);
    plexa::CommandListFollowWindow();
    // -1 takes the place of the fixed width of 360 set above.
    EXPECT_EQ(w().command_list.list.geom.w, -1);

    w().user_buttons.labels[1].set("Make");
    w().user_buttons.labels[4].set("");
    plexa::UserButtonsUpdate();
    EXPECT_EQ(w().base.user_buttons[1].label(), "Make");
    // An empty label falls back to a numbered one. The index counts from 0 and the label from 1,
    // so index 4 reads Button5.
    EXPECT_EQ(w().base.user_buttons[4].label(), "Button5");
    w().user_buttons.button_window.set(1);
    plexa::SetupUserButtons();
    EXPECT_TRUE(w().base.user_row_shown());

    // Update and Edit need a loaded, existing commands file.
    plexa::Update_commands_list();
    EXPECT_EQ(w().command_list.left_footer(), "No commands file loaded");
    w().command_list_setup.commands_file_loaded.set(home.file("gone"));
    plexa::Edit_commands_file();
    EXPECT_EQ(w().command_list.left_footer(), "Commands file not found");
    // The first line, _COMMANDS, marks the file as a commands file and does not become a row. The
    // blank in the name makes the edit command below depend on quoting.
    home.write("my cmds", "_COMMANDS\nls\n");
    w().command_list_setup.commands_file_loaded.set(home.file("my cmds"));
    plexa::Update_commands_list();
    EXPECT_EQ(plexa_test::texts(w().command_list.list), std::vector<std::string>{"ls"});
    // With this choice the command starts with the text of user_editor. Here that is true, which
    // exits at once, so no editor opens.
    w().text_editor.text_editor.set(6);
    w().text_editor.user_editor.set("true");
    plexa::Edit_commands_file();
    EXPECT_EQ(w().message_board.pane.text(), "true '" + home.file("my cmds") + "' &\n");
    // The path stays loaded while the content loses its _COMMANDS line, so Update has to read the
    // file again to notice.
    home.write("my cmds", "other\n");
    plexa::Update_commands_list();
    EXPECT_EQ(w().command_list.left_footer(), "Not a valid file");
}

}  // namespace

namespace {

// The directory setting is checked before anything opens: empty, missing and not a directory each
// give their own footer and leave the list hidden. Only the last setting, a real directory, shows
// the window.
TEST_F(Placeholders, CommandButtonOpensTheCommandList) {
    home.write("plain", "");
    mkdir(home.file("cmds").c_str(), 0755);
    home.write("cmds/build", "_COMMANDS\nmake\n");
    const struct {
        const char* dir;
        const char* footer;
    } cases[] = {
        {"", "Commands directory not defined"},
        {"~/missing", "Directory not found"},
        {"~/plain", "Commands directory not a directory"},
    };
    for (const auto& c : cases) {
        w().command_list_setup.commands_dir.set(c.dir);
        plexa::Command_popup_window();
        EXPECT_EQ(w().base.left_footer(), c.footer) << c.dir;
        EXPECT_FALSE(w().command_list.shown());
    }
    w().command_list_setup.commands_dir.set("~/cmds");
    static_cast<ui::Window&>(w().base).move(10, 20);
    plexa::Command_popup_window();
    // The message left by the last failed case must be gone after a successful call.
    EXPECT_EQ(w().base.left_footer(), "");
    EXPECT_NE(w().base.command.menu(), nullptr);
    EXPECT_EQ(w().command_list.left_footer(), "Double-click to execute a command");
    EXPECT_TRUE(w().command_list.shown());
    // The list is placed relative to the base window, moved to (10, 20) above: 740 to the right
    // and 100 down gives (750, 120).
    EXPECT_EQ(w().command_list.x(), 750);
    EXPECT_EQ(w().command_list.y(), 120);
}

}  // namespace
