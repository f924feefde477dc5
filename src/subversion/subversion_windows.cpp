/*
 * Turns the fields of four windows and the tree's selection into svn and scp command lines, and
 * types them into the user's shell. Each button clears its footer, checks its fields and returns
 * at the first one missing, so nothing is typed for an incomplete form. The Subversion buttons
 * that work on nodes then go through type_per_node, which logs each command as it is typed; the
 * two remote copy buttons run their own loops and log one command at the end. Text is quoted as it
 * is put into a command, by a helper chosen for where it stands.
 */
#include "subversion/subversion_windows.h"

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/globals.h"
#include "core/pane_text.h"
#include "core/shell_run.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "text/quote.h"
#include "ui/windows/checkout_from_repository.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/message_board.h"
#include "ui/windows/remote_copy.h"
#include "ui/windows/subversion_branch_tag.h"
#include "ui/windows/subversion_commit.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

bool csh() {
    return shell_is_csh(shell_name);
}

// A name from the disk as one word.
std::string word(std::string_view path) {
    return quote_word(path, csh());
}

// Text the user typed, for a place inside double quotes.
std::string in_double(std::string_view text) {
    // This only prepares the text; the caller writes the double quotes around it.
    return quote_in_double(text, csh());
}

// Types one command (logged is the text without its newline, as the shell
// reads it); with log set it goes to the Message Board at once.
bool type_command(const std::string& logged, bool log) {
    // A command the shell did not get is not logged either, and the callers stop at the first
    // false.
    if (!type_into_shell(typed_keys(logged) + "\n")) return false;
    if (log) display_message(W().message_board.pane, logged + "\n");
    return true;
}

// The footer after background commands were typed: the shell shows their
// outcome when they end.
void say_started(ui::Window& w, const std::string& what, int count) {
    // With nothing typed the footer keeps what it has, which may be the reason why.
    if (count <= 0) return;
    if (count == 1)
        w.set_left_footer(what + " started in the terminal");
    else
        w.set_left_footer(std::to_string(count) + " " + what + " commands started in the terminal");
}

// The chosen repository's URL, or "" after the footer said it is missing.
std::string chosen_url(CheckoutFromRepository& w) {
    const int i = w.repository.value();
    const std::string url = w.urls[i].value();
    if (url.empty())
        w.set_left_footer("Subversion repository " + std::to_string(i + 1) + " not specified");
    return url;
}

// The option brings its own blanks on both sides, so callers join it without any: a revision of 42
// turns "svn list " into "svn list  --revision 42 ". An empty field adds nothing, and svn then
// picks its default revision.
std::string revision_option(CheckoutFromRepository& w) {
    if (w.revision.empty()) return {};
    return " --revision " + typed_text_word(w.revision.value()) + " ";
}

// The buttons clear the footer before their field checks, so the walk is told not to. The rules
// keep a pointer to the window, not a copy.
WalkRules window_rules(ui::Window& w, const char* nothing_selected, const char* no_status) {
    WalkRules rules;
    rules.footer = &w;
    rules.clear_footer = false;
    rules.nothing_selected = nothing_selected;
    rules.no_record = WalkRules::NoRecord::EndSilently;
    rules.no_status_message = no_status;
    return rules;
}

// The walk of the background buttons: one command a selected node, built by
// command (which returns nothing after putting its refusal in the footer),
// typed and logged at once; then the footer says what was started, or why
// the walk stopped.
void type_per_node(ui::Window& w, const char* nothing_selected, const char* no_status,
                   const char* what,
                   const std::function<std::optional<std::string>(const WalkedNode&)>& command) {
    const WalkRules rules = window_rules(w, nothing_selected, no_status);
    const SelectionWalk walk = walk_selection(rules, true);
    int typed = 0;
    for (const WalkedNode& n : walk.nodes) {
        const std::optional<std::string> c = command(n);
        // Leaves without the closing footer messages, so that the refusal command() wrote stays
        // readable. Commands typed before it are not taken back: with three nodes of which the
        // second is a plain file, a checkout starts for the first, the footer says "Not a
        // directory" and the third is not reached.
        if (!c || !type_command(*c, true)) return;
        ++typed;
    }
    say_started(w, what, typed);
    // Comes after say_started, so that a message about an early stop is the one left in the
    // footer.
    report_stop(walk, rules);
}

bool is_directory(const std::string& path, bool& exists) {
    struct stat st;
    // stat follows symbolic links, so a link to a directory is a directory here and a dangling
    // link does not exist. A path that cannot be examined for another reason, such as a directory
    // without search permission, also counts as missing.
    exists = stat(path.c_str(), &st) == 0;
    return exists && S_ISDIR(st.st_mode);
}

// user@host:path as one word for scp.
std::string remote_word(RemoteCopy& w, const std::string& path) {
    return typed_text_word(w.user.value() + "@" + w.host.value() + ":" + path);
}

// The host and user checks both Remote copy buttons make.
bool remote_named(RemoteCopy& w) {
    // The host is checked first, so with both fields empty the footer names the host.
    if (w.host.empty()) {
        w.set_left_footer("Remote host not specified");
        return false;
    }
    if (w.user.empty()) {
        w.set_left_footer("Remote user not specified");
        return false;
    }
    return true;
}

// Only joins the two fields; the callers find out whether the path exists.
std::string file_list_path() {
    FileListBrowser& fl = W().file_list;
    return fl.directory.value() + "/" + fl.file_name.value();
}

}  // namespace

void SubversionCheckoutButton() {
    CheckoutFromRepository& w = W().checkout;
    w.clear_footer();
    const std::string url = chosen_url(w);
    // chosen_url has already put the reason in the footer.
    if (url.empty()) return;
    type_per_node(w, "No destination directory specified", "Illegal directory", "svn checkout",
                  [&](const WalkedNode& n) -> std::optional<std::string> {
                      if (!n.is_directory()) {
                          w.set_left_footer("Not a directory");
                          return std::nullopt;
                      }
                      // The field follows the walk, so after several directories it shows the last
                      // one.
                      w.destination.set(n.path);
                      return "svn checkout " + revision_option(w) + "\"" + in_double(url) + "\" " +
                             word(n.path) + " &";
                  });
}

void SubversionListButton() {
    CheckoutFromRepository& w = W().checkout;
    w.clear_footer();
    const std::string url = chosen_url(w);
    if (url.empty()) return;
    // No node is involved, so there is no walk and the count is always 1. The URL is a word of its
    // own here, while the checkout puts it inside double quotes.
    if (type_command("svn list " + revision_option(w) + typed_text_word(url) + " &", true))
        say_started(w, "svn list", 1);
}

void Subversion_commit_button() {
    SubversionCommit& w = W().svn_commit;
    w.clear_footer();
    if (w.message.empty()) {
        w.set_left_footer("Message not specified");
        return;
    }
    // --force-log: a message that happens to name a file is still the
    // message, not a mistaken -F.
    const std::string message = in_double(w.message.value());
    type_per_node(w, "No files specified", "Illegal file", "svn commit", [&](const WalkedNode& n) {
        return std::optional<std::string>("svn commit --force-log --message \"" + message + "\" " +
                                          word(n.path) + " &");
    });
}

void Subversion_branch_button() {
    SubversionBranchTag& w = W().svn_branch;
    w.clear_footer();
    if (w.name.empty()) {
        w.set_left_footer("Branch/tag name not specified");
        return;
    }
    if (w.message.empty()) {
        w.set_left_footer("Message not specified");
        return;
    }
    // Target and message are built once and shared by the whole walk; only the source path differs
    // from one command to the next.
    const std::string target = typed_text_word(w.name.value());
    const std::string message = in_double(w.message.value());
    type_per_node(w, "No files specified", "Illegal file", "svn copy", [&](const WalkedNode& n) {
        return std::optional<std::string>("svn copy " + word(n.path) + " " + target +
                                          " --force-log --message \"" + message + "\"  &");
    });
}

void Copy_to_remote_button() {
    RemoteCopy& w = W().remote_copy;
    w.clear_footer();
    if (w.destination.empty()) {
        w.set_left_footer("Remote directory not specified");
        return;
    }
    if (!remote_named(w)) return;
    const std::string to = remote_word(w, w.destination.value());
    auto command = [&](const std::string& local, bool dir) {
        // scp refuses a directory without -r. There is no "&" at the end, unlike the svn commands:
        // scp may ask for a password and needs the terminal for that.
        return std::string("scp ") + (dir ? "-r " : "") + word(local) + " " + to;
    };
    // The last command that was really typed; it alone goes to the Message Board.
    std::string last;
    if (w.source_flag == 1) {
        const std::string local = file_list_path();
        bool exists = false;
        // Looked up before anything is typed, both to refuse a missing path and to decide on -r.
        const bool dir = is_directory(local, exists);
        if (!exists) {
            w.set_left_footer("Illegal file");
            return;
        }
        last = command(local, dir);
        if (!type_command(last, false)) return;
    } else {
        const WalkRules rules = window_rules(w, "No source file specified", "Illegal file");
        const SelectionWalk walk = walk_selection(rules, true);
        for (const WalkedNode& n : walk.nodes) {
            const std::string c = command(n.path, n.is_directory());
            // A break, not a return: the stop still has to be reported and the last command that
            // did get through still has to be logged.
            if (!type_command(c, false)) break;
            last = c;
        }
        report_stop(walk, rules);
    }
    if (!last.empty()) display_message(W().message_board.pane, last + "\n");
}

void Copy_from_remote_button() {
    RemoteCopy& w = W().remote_copy;
    w.clear_footer();
    if (w.source.empty()) {
        w.set_left_footer("Remote source not specified");
        return;
    }
    if (!remote_named(w)) return;
    // The remote source cannot be examined from here, so -r is always given; it copies a plain
    // file just as well.
    const std::string from = "scp -r " + remote_word(w, w.source.value()) + " ";
    std::string last;
    if (w.source_flag == 1) {
        const std::string local = file_list_path();
        bool exists = false;
        // Only exists is wanted, the kind of the path does not matter. The destination must
        // already be there, so the copy replaces a file or lands inside a directory.
        is_directory(local, exists);
        if (!exists) {
            w.set_left_footer("Illegal destination file");
            return;
        }
        last = from + word(local);
        if (!type_command(last, false)) return;
    } else {
        const WalkRules rules = window_rules(w, "No destination file specified", "Illegal file");
        const SelectionWalk walk = walk_selection(rules, true);
        // Each selected node receives its own copy of the same remote source.
        for (const WalkedNode& n : walk.nodes) {
            const std::string c = from + word(n.path);
            if (!type_command(c, false)) break;
            last = c;
        }
        report_stop(walk, rules);
    }
    if (!last.empty()) display_message(W().message_board.pane, last + "\n");
}

}  // namespace plexa
