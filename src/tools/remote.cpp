#include "tools/remote.h"

#include "core/globals.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "ui/windows/remote_file_transfer.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/windows.h"

namespace plexa {

std::string clean_host(std::string text) {
    remove_comments1(text);
    remove_comments2(text);
    remove_trailing_spaces(text);
    return text;
}

std::string rlogin_line(const std::string& host, const std::string& user) {
    return user.empty() ? "rlogin " + host + "\n" : "rlogin -l " + user + " " + host + "\n";
}

std::string ssh_line(const std::string& host, const std::string& user) {
    return user.empty() ? "ssh " + host + "\n" : "ssh -l " + user + " " + host + "\n";
}

std::string display_line(const std::string& host, bool csh) {
    if (csh) return "setenv DISPLAY " + host + ":0.0\n";
    return "DISPLAY=" + host + ":0.0; export DISPLAY\n";
}

namespace {

// The host chosen by "Select Host", cleaned, and its user ID ("My Host" has
// none); false with the message when no host is left.
bool chosen_host(RemoteHosts& w, std::string& host, std::string& user) {
    w.clear_footer();
    const int n = w.select_host.value();
    if (n < 5) {
        host = clean_host(w.hosts[n].value());
        user = w.user_ids[n].value();
    } else {
        host = clean_host(w.my_host.value());
        user.clear();
    }
    // Only blanks left of a comment count as nothing.
    if (host.find_first_not_of(" \t") == std::string::npos) {
        w.set_left_footer("Host name not specified");
        return false;
    }
    return true;
}

}  // namespace

void RemoteHostsRlogin(RemoteHosts& w) {
    std::string host, user;
    if (chosen_host(w, host, user)) type_into_shell(rlogin_line(host, user));
}

void RemoteHostsSsh(RemoteHosts& w) {
    std::string host, user;
    if (chosen_host(w, host, user)) type_into_shell(ssh_line(host, user));
}

void RemoteHostsSetDisplay(RemoteHosts& w) {
    std::string host, user;
    // Typed into the remote login, whose shell is the one the setup names.
    if (chosen_host(w, host, user))
        type_into_shell(display_line(host, w.remote_shell.value() == 0));
}

// ---- Remote File Transfer

void RemoteFIleTransferSelectHost(RemoteFileTransfer& w) {
    w.clear_footer();
    const std::string& text = W().remote_hosts.hosts[w.host.value()].value();
    w.host_name.set(text);
    if (clean_host(text).find_first_not_of(" \t") == std::string::npos)
        w.set_left_footer("Host name not specified");
}

namespace {

// "user@host" or the host alone, the host cleaned; empty when there is no host.
std::string remote_address(RemoteFileTransfer& w) {
    const std::string host = clean_host(w.host_name.value());
    if (host.find_first_not_of(" \t") == std::string::npos) return {};
    return w.user_name.empty() ? host : w.user_name.value() + "@" + host;
}

// The copies, one line per selected node in selection order, until a node
// without a file record ("Illegal file"); line(command, path) composes each,
// path being the node's path as one word for the user's shell.
template <class Line>
void copy_each(RemoteFileTransfer& w, Line line) {
    WalkRules rules;
    rules.footer = &w;
    rules.clear_footer = false;
    rules.nothing_selected = "No files selected";
    rules.no_status_message = nullptr;  // a remote copy may make what is not there yet
    const SelectionWalk walk = walk_selection(rules, true);
    const std::string command = w.copy_command.value() == 1 ? "scp" : "rcp";
    const std::string mode = w.copy_mode.value() == 1 ? " -r " : " ";
    std::string last;
    for (const WalkedNode& n : walk.nodes) {
        const std::string text = line(command + mode, typed_word(n.path));
        if (!type_into_shell(text)) break;
        last = text;
    }
    report_stop(walk, rules);
    if (last.empty()) return;
    last.pop_back();
    set_last_command(last);
    SetupTimer(500);
}

}  // namespace

namespace {

// The checks both Copy buttons make first: a host, then their own field.
bool transfer_ready(RemoteFileTransfer& w, const ui::Text& field, const char* missing,
                    std::string& address) {
    w.clear_footer();
    address = remote_address(w);
    if (address.empty()) {
        w.set_left_footer("Host name not specified");
        return false;
    }
    if (field.empty()) {
        w.set_left_footer(missing);
        return false;
    }
    return true;
}

}  // namespace

void RemoteFIleTransferCopyToHost(RemoteFileTransfer& w) {
    std::string address;
    if (!transfer_ready(w, w.destination, "Destination directory name not specified", address))
        return;
    // host:directory one word, quoted as Remote copy quotes it when the
    // directory holds a blank or anything else the shell would read.
    const std::string to = typed_keys(typed_text_word(address + ":" + w.destination.value()));
    copy_each(w, [&](const std::string& head, const std::string& path) {
        return head + path + " " + to + "\n";
    });
}

void RemoteFIleTransferCopyfromHost(RemoteFileTransfer& w) {
    std::string address;
    if (!transfer_ready(w, w.source, "Source file name not specified", address)) return;
    const std::string source = w.source.value();
    copy_each(w, [&](const std::string& head, const std::string& path) {
        return head + address + ":" + source + " " + path + "\n";
    });
}

}  // namespace plexa
