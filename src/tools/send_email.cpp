#include "tools/send_email.h"

#include <sys/stat.h>

#include <ctime>

#include "core/editor.h"
#include "core/globals.h"
#include "core/openers.h"
#include "core/shell_run.h"
#include "files/safe_file.h"
#include "filetree/selection_walk.h"
#include "settings/list_files.h"
#include "text/quote.h"
#include "ui/services.h"
#include "ui/windows/base_window.h"
#include "ui/windows/email_addresses.h"
#include "ui/windows/send_email.h"
#include "ui/windows/windows.h"

namespace plexa {

std::string address_file() {
    return home_dir + "/.email-addresses";
}
std::string message_file() {
    return home_dir + "/.plexa-message";
}
std::string mail_script_file() {
    return home_dir + "/.plexa-mail";
}

std::string mail_script(const std::string& subject, const std::string& to, const std::string& cc,
                        const std::string& message_file,
                        const std::vector<Attachment>& attachments) {
    std::string s = "#! /bin/sh\n";
    s += "mail -s '" + subject + "' ";
    // One address a word: mail takes no list of them in one argument.
    for (const std::string& a : address_pieces(cc)) s += "-c " + quote_word(a, false) + " ";
    for (const std::string& a : address_pieces(to)) s += quote_word(a, false) + " ";
    s += "<<Mail_Include_Text\n";
    if (!message_file.empty()) s += "`cat " + message_file + "`\n";
    // The here-document's body is read like text in double quotes, and the
    // backquotes in it once more: each word is quoted for exactly that place.
    static const std::string templ = "\"`uuencode X`\"";
    const size_t at = templ.find('X');
    for (const Attachment& a : attachments)
        s += "`uuencode " + quote_in_template(templ, at, a.path, false) + " " +
             quote_in_template(templ, at, a.name, false) + "`\n";
    s += "Mail_Include_Text\n";
    return s;
}

std::vector<std::string> address_pieces(const std::string& to) {
    std::vector<std::string> out;
    std::string piece;
    for (char c : to + " ") {
        if (c == ' ' || c == ',' || c == '\n') {
            if (!piece.empty()) out.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    return out;
}

void open_send_email() {
    SendEmail& w = W().send_email;
    w.set_left_footer("Files selected in the file tree browser will be attached to the email");
    show_popup(w);
}

namespace {

// The tree's selection as attachments, in selection order; false with the
// message at the first node that cannot go.
bool collect_attachments(SendEmail& w, std::vector<Attachment>& out) {
    WalkRules rules;
    rules.footer = &w;
    rules.clear_footer = false;
    rules.nothing_selected = nullptr;  // no attachment is no error
    const SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return false;
    for (const WalkedNode& n : walk.nodes) {
        if (!n.is_regular()) {
            w.set_left_footer("Not a regular file");
            return false;
        }
        struct stat st {};
        if (::stat(n.path.c_str(), &st) != 0) {
            w.set_left_footer("Illegal file");
            return false;
        }
        if (st.st_size > kMaxAttachmentBytes) {
            w.set_left_footer("Attachment file too big");
            return false;
        }
        out.push_back({n.path, n.name});
    }
    return true;
}

std::string now_text() {
    const std::time_t t = std::time(nullptr);
    struct tm local {};
    localtime_r(&t, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

}  // namespace

void SendEmailSend(SendEmail& w) {
    w.clear_footer();
    if (address_pieces(w.to.value()).empty()) {
        w.set_left_footer("Email address not specified");
        return;
    }
    if (w.subject.empty()) {
        w.set_left_footer("Message subject not specified");
        return;
    }
    if (w.subject.value().find('\'') != std::string::npos) {
        w.set_left_footer("Message subject can not contain <'>");
        return;
    }
    const std::string when = now_text();
    std::vector<Attachment> attachments;
    if (!collect_attachments(w, attachments)) return;
    if (static_cast<int>(attachments.size()) > kMaxAttachments) {
        w.set_left_footer("Can't attach more than 10 files");
        return;
    }
    if (!attachments.empty()) {
        std::vector<std::string> lines{"The following files will be attached to the email : "};
        for (const Attachment& a : attachments) lines.push_back(a.name);
        lines.push_back("");
        lines.push_back("Send email ?");
        if (ui::notice(&w, lines, "Yes", "Cancel") != 1) return;
    }
    std::string message;
    if (w.pane.length() != 0) {
        message = message_file();
        // Made anew, private from its first byte; an old entry (or a link
        // someone left there) is replaced, never written through.
        if (!write_fresh_file(message, w.pane.text(), 0600)) {
            w.set_left_footer("Could not save .plexa-message file");
            return;
        }
        ::chmod(message.c_str(), 0600);
    }
    const std::string script = mail_script_file();
    if (!write_fresh_file(
            script,
            mail_script(w.subject.value(), w.to.value(), w.cc.value(), message, attachments),
            0700) ||
        ::chmod(script.c_str(), 0700) != 0) {
        w.set_left_footer("Can't open .plexa-mail file");
        return;
    }
    run_system(script + " &");
    w.set_right_footer("Message sent " + when);
    ui::List& book = W().email_addresses.list;
    for (const std::string& a : address_pieces(w.to.value())) book.insert(-1, a);
}

void SendEmailClear(SendEmail& w) {
    w.clear_footer();
    w.set_right_footer({});
    w.to.set({});
    w.cc.set({});
    w.subject.set({});
    w.pane.reset();
}

// The address book opens beside the Send Email window, not on top of it, so
// the fields it fills stay in view.
void SendEmailAddresses() {
    SendEmail& mail = W().send_email;
    mail.clear_footer();
    const BaseWindow& base = W().base;
    show_popup(W().email_addresses, mail.x() - base.x() + mail.width() + 10, mail.y() - base.y());
}

void EmailAddressesEdit(EmailAddresses& w) {
    w.clear_footer();
    if (user_editor_missing()) {
        w.set_left_footer("User editor not specified");
        return;
    }
    // The program's own file, named from the home directory: as it stands.
    run_system(editor_command(address_file()));
}

void EmailAddressesLoad(EmailAddresses& w) {
    w.clear_footer();
    w.list.clear();
    std::string why;
    LoadEmailAddresses(w.list, address_file(), &why);
    if (!why.empty()) w.set_left_footer(why);
}

void EmailAddressesSave(EmailAddresses& w) {
    w.clear_footer();
    std::string why;
    SaveEmailAddresses(w.list, address_file(), &why);
    if (!why.empty()) w.set_left_footer(why);
}

void EmailAddressesSort(EmailAddresses& w) {
    w.clear_footer();
    w.list.sort();
}

void EmailAddressesPick(EmailAddresses& w, int row) {
    if (row < 0 || row >= w.list.size()) return;
    ui::Text& field = w.to_cc.value() == 1 ? W().send_email.cc : W().send_email.to;
    field.set(field.value() + " " + w.list.text(row));
}

}  // namespace plexa
