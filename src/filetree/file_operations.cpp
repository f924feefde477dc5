// The "File Operations :" items that compose commands or open windows.
#include <cstdio>

#include "core/document_commands.h"
#include "core/globals.h"
#include "core/openers.h"
#include "core/pane_text.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "filelist/operations.h"
#include "files/safe_read.h"
#include "filetree/name_dialogs.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "filetree/tools_openers.h"
#include "filetree/tree_operations.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "ui/windows/add_rename_save.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/message_board.h"
#include "ui/windows/remote_copy.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// The walk of the operations that act on regular files one by one: a node
// without a record ends the walk without a word.
WalkRules per_file_rules() {
    WalkRules r;
    r.no_record = WalkRules::NoRecord::EndSilently;
    r.no_status_message = nullptr;
    return r;
}

// Runs act on each walked node, in order, while it is a regular file; the
// first that is not stops with "Not a regular file". Work done for earlier
// nodes stays done.
template <class Act>
void each_regular(const WalkRules& rules, bool defer, Act act) {
    // The walk is completed before act first runs, so act works on the collected list. report_stop
    // comes after the loop: nodes gathered before the walk stopped are handled first, and the
    // reason for the stop is given last.
    SelectionWalk walk = walk_selection(rules, defer);
    for (const WalkedNode& n : walk.nodes) {
        if (!n.is_regular()) {
            tree_say("Not a regular file");
            return;
        }
        // False from act ends the loop without report_stop, so a message that act has put in the
        // footer is not followed by another from here.
        if (!act(n)) return;
    }
    report_stop(walk, rules);
}

void to_work(const char* verb) {
    each_regular({}, true, [verb](const WalkedNode& n) {
        return type_and_record(std::string(verb) + typed_word(n.path) + " .\n");
    });
}

void open_viewer(const char* variable) {
    each_regular(per_file_rules(), false, [variable](const WalkedNode& n) {
        // The result of the command is not looked at, and true lets the remaining selected files
        // open as well.
        run_system(viewer_command(variable, n.path));
        return true;
    });
}

}  // namespace

void vcompare_file() {
    WalkRules rules;
    rules.nothing_selected = nullptr;
    rules.no_record_message = "Illegal file name";
    rules.no_status_message = nullptr;
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    if (walk.count() != 2) {
        tree_say("Select two files for comparison");
        return;
    }
    const std::string& a = walk.nodes[0].path;
    const std::string& b = walk.nodes[1].path;
    // $DIFF is typed as it stands for the user's shell to expand. The paths are quoted one way for
    // typing and another for the message board, and the board gets its line only after the typing
    // succeeded.
    if (!type_into_shell("$DIFF " + typed_word(a) + " " + typed_word(b) + "\n")) return;
    display_message(W().message_board.pane,
                    "$DIFF " + logged_word(a) + " " + logged_word(b) + "\n");
}

void concatenate_files() {
    WalkRules rules;
    rules.clear_footer = false;
    rules.nothing_selected = "No file selected";
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    // One directory may accompany the files. Three files and a directory pass both tests; one file
    // and a directory pass this one and are refused by the next.
    if (walk.directories >= 2) {
        tree_say("Can't select more than one destination directory");
        return;
    }
    if (walk.regulars < 2) {
        tree_say("Must select at least two files to concatenate");
        return;
    }
    // The walk was told to leave the footer alone, so an older message is cleared only here, once
    // the selection has been accepted.
    tree_browser().clear_footer();
    open_concatenate();
}

void copy_file_remote() {
    WalkRules rules;
    rules.nothing_selected = nullptr;
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    if (walk.count() != 1) {
        tree_say("Specify one file to copy");
        return;
    }
    tree_browser().clear_footer();
    W().remote_copy.source_flag = 0;
    show_popup(W().remote_copy);
}

void copy_rename_file() {
    SelectionWalk walk = walk_selection();
    if (!walk.complete()) return;
    if (walk.directories != 1) {
        tree_say("Specify one destination directory");
        return;
    }
    if (walk.regulars != 1) {
        tree_say("Select one file to copy");
        return;
    }
    open_copy_rename();
}

void copy_to_selected() {
    SelectionWalk walk = walk_selection();
    if (!walk.complete()) return;
    // The selection must be a single directory and no regular file, unlike copy_rename_file, which
    // wants one of each.
    if (walk.directories != 1 || walk.regulars != 0) {
        tree_say("Specify one destination directory");
        return;
    }
    open_copy_to_selected();
}

void copy_file_to_work() {
    to_work("cp ");
}

void move_file_to_work() {
    to_work("mv ");
}

void header_file() {
    MessageBoard& board = W().message_board;
    each_regular(per_file_rules(), false, [&board](const WalkedNode& n) {
        // Opened without waiting: the walk saw a regular file, but the name
        // may have become a FIFO since.
        SafeRead in(n.path);
        if (!in) {
            tree_say("Can't open file for read");
            return false;
        }
        std::string text = " \n\n" + n.path + " \n\n";
        // Ten lines, a line longer than a buffer counting as several.
        std::string line;
        int lines = 0;
        for (int c; lines < 10 && (c = std::getc(in.get())) != EOF;) {
            line += static_cast<char>(c);
            if (c == '\n' || line.size() == kMaxLine) {
                text += line;
                line.clear();
                ++lines;
            }
        }
        text += line;
        display_message(board.pane, text);
        if (!board.shown()) show_popup(board);
        return true;
    });
}

void list_file() {
    each_regular(per_file_rules(), false, [](const WalkedNode& n) {
        run_system(pager_command(n.path));
        return true;
    });
}

void open_html() {
    open_viewer("$OPENHTML");
}

void open_jpg() {
    open_viewer("$OPENJPG");
}

void open_pdf() {
    open_viewer("$OPENPDF");
}

void open_word() {
    open_viewer("$OPENOFFICE");
}

void print_file() {
    // Copied once, so one template serves the whole selection. The lambda may hold it by reference
    // because each_regular calls it before returning.
    const std::string templ = W().defaults.print_command.value();
    each_regular(per_file_rules(), false, [&templ](const WalkedNode& n) {
        // An empty template selects the built-in pipe command, which is given the name and the
        // path already quoted as shell words.
        std::string cmd =
            templ.empty() ? print_pipe_command(quote_word(n.name, false), quote_word(n.path, false))
                          : fill_print_command(templ, n.path, n.name);
        // The "&" puts each print job in the background, so a slow one does not hold up the next
        // file.
        run_system(cmd + "&\n");
        return true;
    });
}

void rename_file() {
    open_rename_window(NodeKind::Regular, "Illegal file", "Select one file to rename");
}

// The program is the last selected directory, not a regular file; the last selected regular file,
// if there is one, is its document. Without a file the command gets an empty document word.
void run_fg_file() {
    WalkRules rules;
    rules.nothing_selected = "No file selected";
    rules.no_record = WalkRules::NoRecord::EndSilently;
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    const WalkedNode* app = walk.last_dir();
    if (!app) {
        tree_say("No program specified");
        return;
    }
    const WalkedNode* doc = walk.last_file();
    std::string cmd =
        application_command(app->path, doc ? typed_word(doc->path) : "", shell_is_csh(shell_name));
    if (type_and_record(cmd)) SetupTimer(500);
}

void run_bg_file() {
    WalkRules rules;
    rules.nothing_selected = "No file selected";
    rules.no_record = WalkRules::NoRecord::EndSilently;
    SelectionWalk walk = walk_selection(rules, true);
    if (walk.empty_selection) return;
    std::string last;
    for (const WalkedNode& n : walk.nodes) {
        // Each node becomes a command of its own, whatever its kind: /opt/tool is typed as
        // "/opt/tool" &, with the double quotes, and a newline to run it.
        std::string cmd = "\"" + typed_in_double(n.path) + "\" &\n";
        // A failed typing returns before anything is recorded, even if earlier commands were
        // typed.
        if (!type_into_shell(cmd)) return;
        last = cmd;
    }
    report_stop(walk, rules);
    // Empty when the walk stopped before it collected a node; pop_back on an empty string would be
    // undefined.
    if (last.empty()) return;
    // Drops the newline, so the recorded command ends in "&". Of several commands only the last is
    // recorded.
    last.pop_back();
    set_last_command(last);
    SetupTimer(500);
}

void add_file() {
    show_popup(W().add_rename_save);
}

void execute_command() {
    open_execute_command();
}

}  // namespace plexa
