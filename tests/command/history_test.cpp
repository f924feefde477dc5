// The command history: the file, the list, the menu and the Command History
// Manager's buttons, on the window records with real files.
#include "command/history.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "command/base_tools.h"
#include "command/command_line.h"
#include "command/history_manager.h"
#include "command/termpane_events.h"
#include "command_fixture.h"
#include "support/child_process.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/message_board.h"
#include "ui/windows/text_editor_setup.h"

using plexa_test::read_file;
using plexa_test::texts;
using plexa_test::write_file;
using Rows = std::vector<std::string>;

namespace {

class History : public plexa_test::CommandTest {
protected:
    std::string file() { return home.file(".plexa-history"); }
    std::string footer() { return w().history.left_footer(); }
};

int mode_of(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

TEST_F(History, FileRoundTripIsPrivate) {
    // An older file readable by others becomes private with the new content.
    write_file(file(), "old\n");
    chmod(file().c_str(), 0644);
    set_rows(history(), {"ls -l", "echo \"a  b\" $HOME", "make"});
    ASSERT_EQ(plexa::save_history(history(), plexa::history_file_path()), 1);
    EXPECT_EQ(read_file(file()), "$PLEXA_HISTORY\nls -l\necho \"a  b\" $HOME\nmake\n");
    EXPECT_EQ(mode_of(file()), 0600);

    history().clear();
    ASSERT_EQ(plexa::load_history(history(), file()), 1);
    EXPECT_EQ(texts(history()), (Rows{"ls -l", "echo \"a  b\" $HOME", "make"}));
    EXPECT_EQ(w().history.position.value(), 3);
    EXPECT_EQ(history().row(2).font, plexa::fixed_font);
    EXPECT_TRUE(history().row(2).has_font);

    // The first history-previous after loading shows the newest command.
    plexa::history_previous(false);
    EXPECT_EQ(w().base.command_line.value(), "make");

    // Starting from the start-up directory instead.
    w().history_setup.stored.set(1);
    EXPECT_EQ(plexa::history_file_path(), startup.file(".plexa-history"));
    EXPECT_EQ(plexa::save_history(history(), startup.path() + "/no/such/dir/h"), 0);
}

TEST_F(History, HeaderRules) {
    const struct {
        const char* content;
        int result;
        Rows rows;
    } cases[] = {
        {"# my PLEXA_HISTORY file #\nfirst\n\nlast", 1, {"first", "", "last"}},
        {"$PLEXA_HISTORY\n", 1, {}},
        {"PLEXA_HIST\nfirst\n", -1, {"kept"}},
        {"", -1, {"kept"}},
    };
    for (const auto& c : cases) {
        write_file(file(), c.content);
        set_rows(history(), {"kept"});
        int r = plexa::load_history(history(), file());
        EXPECT_EQ(r, c.result) << c.content;
        if (r == 1) {
            Rows want{c.rows};
            want.push_back("kept");  // the file's rows go in from row 0
            EXPECT_EQ(texts(history()), want) << c.content;
        } else {
            EXPECT_EQ(texts(history()), c.rows) << c.content;
        }
    }
    EXPECT_EQ(plexa::load_history(history(), home.file("missing")), 0);
}

TEST_F(History, UpdateAfterAnExternalEdit) {
    set_rows(history(), {"one", "two"});
    plexa::CommandHistorySave();
    EXPECT_EQ(w().history_setup.file_loaded.value(), file());
    write_file(file(), "$PLEXA_HISTORY\nthree\nfour\nthree\n");
    plexa::CommandHistoryUpdate();
    EXPECT_EQ(footer(), "");
    // "Insert Duplicates" "No": the list refuses the second "three", but
    // "Position" counts the lines read.
    EXPECT_EQ(texts(history()), (Rows{"three", "four"}));
    EXPECT_EQ(w().history.position.value(), 3);
    plexa::history_previous(false);
    EXPECT_EQ(w().base.command_line.value(), "four");

    write_file(file(), "not a history\nx\n");
    plexa::CommandHistoryUpdate();
    EXPECT_EQ(footer(), "Not a valid history file");
    EXPECT_EQ(history().size(), 0);
    std::remove(file().c_str());
    plexa::CommandHistoryUpdate();
    EXPECT_EQ(footer(), "History file not found");

    // The Setup window's choice changes the list's rule at once.
    w().history_setup.insert_duplicates.set(1);
    w().history_setup.insert_duplicates.notify(w().history_setup.insert_duplicates);
    write_file(file(), "$PLEXA_HISTORY\nthree\nthree\n");
    plexa::CommandHistoryUpdate();
    EXPECT_EQ(texts(history()), (Rows{"three", "three"}));
}

TEST_F(History, SaveFailsWhereTheFileCannotBeWritten) {
    plexa::home_dir = home.file("gone");
    plexa::CommandHistorySave();
    EXPECT_EQ(footer(), "Can't save history file");
    w().text_editor.text_editor.set(6);
    plexa::CommandHistoryEdit();
    EXPECT_EQ(footer(), "User editor not specified");
    w().text_editor.user_editor.set("true");
    plexa::CommandHistoryEdit();
    EXPECT_EQ(footer(), "Can't save history file");
    EXPECT_EQ(w().message_board.pane.text(), "");

    plexa::home_dir = home.path();
    plexa::CommandHistoryEdit();
    EXPECT_EQ(footer(), "");
    EXPECT_EQ(w().message_board.pane.text(), "true " + file() + " &\n");
    EXPECT_EQ(read_file(file()), "$PLEXA_HISTORY\n");
}

// Saving after every command into a home that cannot take the file: the
// base window's footer says so once, not at every command, and again after
// a save has worked; the commands stay in the list and reach the file later.
TEST_F(History, AFailedSaveAfterACommandIsToldOnce) {
    w().defaults.prompt.set("$");
    const struct {
        const char* command;
        bool home_there;
        bool terminal;  // typed in the terminal instead of "Command:"
        const char* footer;
    } steps[] = {
        {"make all", false, false, "Can't save history file"},
        {"make test", false, false, ""},
        {"make install", false, true, ""},
        {"ls -la", true, true, ""},
        {"echo again", false, false, "Can't save history file"},
        {"echo terminal", true, false, ""},
        {"echo gone", false, true, "Can't save history file"},
    };
    for (const auto& s : steps) {
        plexa::home_dir = s.home_there ? home.path() : home.file("gone");
        if (s.terminal) {
            plexa::capture_command(std::string("$ ") + s.command);
        } else {
            w().base.command_line.set(s.command);
            plexa::Command_text_line();
        }
        EXPECT_EQ(w().base.left_footer(), s.footer) << s.command;
    }
    EXPECT_EQ(read_file(file()),
              "$PLEXA_HISTORY\nmake all\nmake test\nmake install\nls -la\necho again\n"
              "echo terminal\n");
}

// A home the user may not write, with a history file the user owns: the
// file is rewritten in place and stays private.
TEST_F(History, SavedInPlaceInAHomeThatTakesNoNewFile) {
    write_file(file(), "$PLEXA_HISTORY\nold\n");
    chmod(file().c_str(), 0644);
    ASSERT_EQ(chown(file().c_str(), plexa_test::unprivileged_uid(), plexa_test::unprivileged_gid()),
              0);
    chmod(home.path().c_str(), 0555);
    set_rows(history(), {"old", "make"});
    std::string result = plexa_test::run_in_child([&] {
        std::string why = plexa_test::become_unprivileged();
        if (!why.empty()) return plexa_test::kSkipPrefix + why;
        plexa::CommandHistorySave();
        return "footer:" + w().history.left_footer();
    });
    chmod(home.path().c_str(), 0700);
    if (result.starts_with(plexa_test::kSkipPrefix)) GTEST_SKIP() << result;
    EXPECT_EQ(result, "footer:");
    EXPECT_EQ(read_file(file()), "$PLEXA_HISTORY\nold\nmake\n");
    EXPECT_EQ(mode_of(file()), 0600);
}

TEST_F(History, FindFirstAndNext) {
    set_rows(history(), {"make all", "ls", "make install", "Make"});
    auto& find = w().history.find_text;
    struct Step {
        void (*press)();
        int row;  // chosen row and "Position", or -1 for the footer
        const char* footer;
    };
    const Step steps[] = {
        {plexa::CommandHistoryFindFirst, 0, ""},
        {plexa::CommandHistoryFindNext, 2, ""},
        {plexa::CommandHistoryFindNext, -1, "Text not found"},
        {plexa::CommandHistoryFindNext, -1, "Text not found"},
        {plexa::CommandHistoryFindFirst, 0, ""},
        {plexa::CommandHistoryFindNext, 2, ""},
    };
    find.set("make");
    for (size_t i = 0; i < std::size(steps); ++i) {
        w().history.position.set(99);
        steps[i].press();
        EXPECT_EQ(footer(), steps[i].footer) << i;
        if (steps[i].row >= 0) {
            EXPECT_EQ(history().first_selected(), steps[i].row) << i;
            EXPECT_EQ(w().history.position.value(), steps[i].row) << i;
        } else {
            EXPECT_EQ(w().history.position.value(), 99) << i;
        }
    }
    // Rows gone below the remembered index.
    set_rows(history(), {"make"});
    plexa::CommandHistoryFindNext();
    EXPECT_EQ(footer(), "Use find first");
    find.set("");
    plexa::CommandHistoryFindFirst();
    EXPECT_EQ(footer(), "Nothing to search for");
    find.set("x");
    history().clear();
    plexa::CommandHistoryFindFirst();
    EXPECT_EQ(footer(), "List is empty");
}

TEST_F(History, SortKeepsDuplicates) {
    history().refuse_duplicates = false;
    set_rows(history(), {"ls", "b", "ls", "B", "\xc3\xa9t\xc3\xa9", "a"});
    history().refuse_duplicates = true;
    plexa::CommandHistorySort();
    EXPECT_EQ(texts(history()), (Rows{"B", "a", "b", "ls", "ls", "\xc3\xa9t\xc3\xa9"}));
    set_rows(history(), {"only"});
    plexa::CommandHistorySort();
    EXPECT_EQ(footer(), "Nothing to sort");
}

TEST_F(History, BeginEndAndPosition) {
    plexa::CommandHistoryEnd();
    EXPECT_EQ(history().first_selected(), -1);
    set_rows(history(), {"a1", "b2", "c3"});
    plexa::CommandHistoryEnd();
    EXPECT_EQ(history().first_selected(), 2);
    EXPECT_EQ(w().history.position.value(), 2);
    plexa::CommandHistoryBegin();
    EXPECT_EQ(history().first_selected(), 0);
    EXPECT_EQ(w().history.position.value(), 0);
    w().history.position.set(1);
    w().history.position.notify(w().history.position);
    EXPECT_EQ(history().first_selected(), 1);
}

std::vector<std::string> labels(const ui::Menu& m) {
    std::vector<std::string> out;
    for (const auto& i : m.items) out.push_back(i.label);
    return out;
}

TEST_F(History, MenuOfTheNewestNewestFirst) {
    EXPECT_EQ(plexa::add_history_to_menu(history(), 25), nullptr);
    plexa::Bottom_buttons_menu();
    EXPECT_EQ(w().base.left_footer(), "Couldn't generate history menu");

    Rows rows;
    for (int i = 0; i < 10; ++i) rows.push_back("cmd" + std::to_string(i));
    set_rows(history(), rows);
    auto menu = plexa::add_history_to_menu(history(), 25);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(labels(*menu), (Rows{"", "cmd9", "cmd8", "cmd7", "cmd6", "cmd5", "cmd4", "cmd3",
                                   "cmd2", "cmd1", "cmd0"}));
    EXPECT_EQ(labels(*plexa::add_history_to_menu(history(), 3)),
              (Rows{"", "cmd9", "cmd8", "cmd7"}));

    // Choosing an item, by "Menu Action" (no shell here, so only the field).
    w().history_setup.menu_action.set(1);
    menu->choose(2);
    EXPECT_EQ(w().base.command_line.value(), "cmd8");
    menu->choose(0);
    EXPECT_EQ(w().base.command_line.value(), "cmd8");

    // The history button rebuilds the menu onto itself.
    w().history_setup.entries.set(2);
    ASSERT_TRUE(plexa::rebuild_history_menu());
    EXPECT_EQ(labels(*w().base.history.menu()), (Rows{"", "cmd9", "cmd8"}));
    EXPECT_EQ(plexa::history_menu_set, 1);
    history().clear();
    EXPECT_FALSE(plexa::rebuild_history_menu());
    EXPECT_EQ(w().base.history.menu(), nullptr);
    EXPECT_EQ(plexa::history_menu_set, 0);
}

// Commands sent from "Command:" (no shell: what is typed goes nowhere).
TEST_F(History, CommandFieldRecordsByLength) {
    const struct {
        std::string command;
        bool stored;
    } cases[] = {
        {"", false},
        {"ab", false},
        {"abc", false},
        {"abcd", true},
        {std::string(79, 'x'), true},
        {std::string(80, 'y'), false},
    };
    for (const auto& c : cases) {
        history().clear();
        w().base.command_line.set(c.command);
        plexa::Command_text_line();
        EXPECT_EQ(history().size(), c.stored ? 1 : 0) << c.command;
        EXPECT_EQ(w().defaults.last_command.value(), c.command);
        EXPECT_EQ(w().base.command_line.value(), c.command);  // "Clear Command Line" off
    }
    // Saved after every new command; a duplicate is refused but "Position"
    // still moves to the row count.
    history().clear();
    for (const char* c : {"make all", "ls -la", "make all"}) {
        w().base.command_line.set(c);
        plexa::Command_text_line();
    }
    EXPECT_EQ(texts(history()), (Rows{"make all", "ls -la"}));
    EXPECT_EQ(w().history.position.value(), 2);
    EXPECT_EQ(read_file(file()), "$PLEXA_HISTORY\nmake all\nls -la\n");
    EXPECT_EQ(mode_of(file()), 0600);

    // "History List" off, "Clear Command Line" on, saving at quit only.
    w().history_setup.save_to_file.set(1);
    w().defaults.clear_command_line.set(1);
    w().base.command_line.set("echo later");
    plexa::Command_text_line();
    EXPECT_EQ(w().base.command_line.value(), "");
    EXPECT_EQ(read_file(file()), "$PLEXA_HISTORY\nmake all\nls -la\n");
    plexa::save_history_at_quit();
    EXPECT_EQ(read_file(file()), "$PLEXA_HISTORY\nmake all\nls -la\necho later\n");
    w().history_setup.history_list.set(1);
    w().base.command_line.set("echo off");
    plexa::Command_text_line();
    EXPECT_EQ(history().size(), 3);
    EXPECT_EQ(w().defaults.last_command.value(), "echo off");
}

}  // namespace

namespace {

// Two instances on one history file, each adding 50 commands and saving
// after each while the other does the same: the file ends with all 100,
// each instance's in its own order, and what was there before.
TEST_F(History, TwoInstancesSavingTogetherLoseNothing) {
    const std::string path = file();
    write_file(path, "$PLEXA_HISTORY\nolder\n");
    ASSERT_EQ(plexa::load_history(history(), path), 1);
    auto add_and_save = [&](const char* who) {
        for (int i = 0; i < 50; ++i) {
            plexa::append_history_row(history(), who + std::to_string(i));
            if (plexa::save_history(history(), path) != 1) return false;
        }
        return true;
    };
    pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) _exit(add_and_save("second ") ? 0 : 1);
    EXPECT_TRUE(add_and_save("first "));
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The last save of either saw the other's; one more changes nothing.
    std::string text = read_file(path);
    ASSERT_EQ(plexa::save_history(history(), path), 1);
    EXPECT_EQ(read_file(path), text);

    std::vector<std::string> rows;
    for (size_t at = text.find('\n') + 1; at < text.size();) {
        size_t nl = text.find('\n', at);
        rows.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    ASSERT_EQ(rows.size(), 101u) << text;
    EXPECT_EQ(rows[0], "older");
    for (const char* who : {"first ", "second "}) {
        std::vector<std::string> theirs;
        for (const auto& r : rows)
            if (r.rfind(who, 0) == 0) theirs.push_back(r);
        ASSERT_EQ(theirs.size(), 50u) << who;
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(theirs[static_cast<size_t>(i)], who + std::to_string(i));
    }
}

// Two instances started on a home without a history file, saving after every
// command or when quitting: the second one's saves keep the first one's
// commands, in the order the saves came, and no lock file is left behind.
TEST_F(History, InstancesStartedWithoutAFileLoseNothing) {
    const struct {
        int save_to_file;
        Rows expected;
    } cases[] = {
        {0, {"first one", "first two", "second one", "first three"}},
        {1, {"first one", "first two", "first three", "second one"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save_to_file);
        unlink(file().c_str());
        history().clear();
        w().history_setup.save_to_file.set(c.save_to_file);
        plexa::load_history_at_startup();
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        char byte = 0;
        pid_t second = fork();
        ASSERT_GE(second, 0);
        if (second == 0) {
            plexa::load_history_at_startup();  // finds no file either
            if (write(ready[1], "r", 1) != 1 || read(go[0], &byte, 1) != 1) _exit(2);
            plexa::record_command("second one");
            plexa::save_history_at_quit();
            _exit(0);
        }
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        plexa::record_command("first one");
        plexa::record_command("first two");
        if (c.save_to_file == 1) {
            plexa::record_command("first three");
            plexa::save_history_at_quit();
        }
        ASSERT_EQ(write(go[1], "g", 1), 1);
        int status = 0;
        ASSERT_EQ(waitpid(second, &status, 0), second);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (c.save_to_file == 0) plexa::record_command("first three");
        for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);

        std::string want = "$PLEXA_HISTORY\n";
        for (const auto& r : c.expected) want += r + "\n";
        EXPECT_EQ(read_file(file()), want);
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(home.path()))
            names.push_back(e.path().filename());
        EXPECT_EQ(names, Rows{".plexa-history"});
    }
}

// One instance alone: a sorted or cut-down list is saved as it is.
TEST_F(History, AloneTheListIsSavedAsItIs) {
    const std::string path = file();
    write_file(path, "$PLEXA_HISTORY\nzeta\nalpha\n");
    ASSERT_EQ(plexa::load_history(history(), path), 1);
    history().sort();
    ASSERT_EQ(plexa::save_history(history(), path), 1);
    EXPECT_EQ(read_file(path), "$PLEXA_HISTORY\nalpha\nzeta\n");
    history().remove(0);
    ASSERT_EQ(plexa::save_history(history(), path), 1);
    EXPECT_EQ(read_file(path), "$PLEXA_HISTORY\nzeta\n");
}

}  // namespace
