#include "tools/send_email.h"

#include <sys/stat.h>
#include <sys/wait.h>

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
    s += "-- ";  // an address that begins with "-" is no option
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

namespace {

// What the scan of an address list has gathered: the addresses so far, the
// words of the element (between commas) not yet part of one, and the word
// being read, which ends at a blank outside quotes, brackets and comments.
struct AddressScan {
    explicit AddressScan(std::vector<std::string>& o) : out(o) {}
    std::vector<std::string>& out;
    size_t element_start = 0;        // the first address of this element in out
    std::vector<std::string> words;  // words not yet part of an address
    std::string word;
    bool word_has_at = false, word_has_angle = false, word_is_comment = false;

    static std::string joined(const std::vector<std::string>& v, const std::string& last) {
        std::string s;
        for (const std::string& w : v) s += w + " ";
        return s + last;
    }
    bool only_comments() const {
        for (const std::string& w : words)
            if (w.empty() || w[0] != '(') return false;
        return true;
    }
    void end_word() {
        if (word.empty()) return;
        if (word_has_angle) {
            // A display name and its address: one recipient, kept whole.
            out.push_back(joined(words, word));
            words.clear();
        } else if (word_has_at) {
            if (only_comments()) {
                out.push_back(joined(words, word));
                words.clear();
            } else {
                flush_words();
                out.push_back(word);
            }
        } else if (word_is_comment && words.empty() && out.size() > element_start) {
            out.back() += " " + word;  // "ann@x (Ann Smith)"
        } else {
            words.push_back(word);
        }
        word.clear();
        word_has_at = word_has_angle = word_is_comment = false;
    }
    // Words that never met an address: each is one, as a bare local name is.
    void flush_words() {
        for (const std::string& w : words) out.push_back(w);
        words.clear();
    }
    void end_element() {
        end_word();
        flush_words();
        element_start = out.size();
    }
};

}  // namespace

std::vector<std::string> address_pieces(const std::string& text) {
    std::vector<std::string> out;
    AddressScan scan(out);
    bool quoted = false, angle = false, escaped = false;
    int comment = 0;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            // A line end is never part of an address (it would end a header).
            quoted = angle = escaped = false;
            comment = 0;
            scan.end_element();
            continue;
        }
        const bool inside = quoted || comment > 0;
        if (escaped) {
            escaped = false;
        } else if (c == '\\' && inside) {
            escaped = true;
        } else if (quoted) {
            if (c == '"') quoted = false;
        } else if (comment > 0) {
            if (c == '(') ++comment;
            if (c == ')') --comment;
        } else if (angle) {
            if (c == '>') angle = false;
        } else if (c == ',') {
            scan.end_element();
            continue;
        } else if (c == ' ' || c == '\t') {
            scan.end_word();
            continue;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            if (scan.word.empty()) scan.word_is_comment = true;
            ++comment;
        } else if (c == '<') {
            angle = true;
            scan.word_has_angle = true;
        } else if (c == '@') {
            scan.word_has_at = true;
        }
        scan.word += c;
    }
    scan.end_element();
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
        // A file of exactly 1000000 bytes passes; the size is the file's own, before uuencode
        // makes it longer.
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

// The script ended with the mail command's status (the last it runs).
void mail_ended(SendEmail& w, const std::string& when, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        w.set_right_footer("Message sent " + when);
        return;
    }
    w.set_right_footer({});
    if (WIFSIGNALED(status))
        w.set_left_footer("Mail command killed by signal " + std::to_string(WTERMSIG(status)));
    else if (WEXITSTATUS(status) == 127)
        w.set_left_footer("mail: command not found");
    else
        w.set_left_footer("Mail command failed (exit status " +
                          std::to_string(WEXITSTATUS(status)) + ")");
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
    // Sent is what the mail program says by its exit status, once it ended.
    w.set_right_footer("Sending message");
    if (!run_system(script + " &", true, &w,
                    [&w, when](int status) { mail_ended(w, when, status); })) {
        w.set_right_footer({});
        w.set_left_footer("Could not run .plexa-mail");
        return;
    }
    ui::List& book = W().email_addresses.list;
    for (const std::string& a : address_pieces(w.to.value())) book.insert(-1, a);
}

// The tree's selection is left alone, so the same files would go with the next message.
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

// A row outside the list is ignored. Picking "b" makes "a" into "a b" and an empty field into "
// b"; address_pieces drops the leading blank.
void EmailAddressesPick(EmailAddresses& w, int row) {
    if (row < 0 || row >= w.list.size()) return;
    ui::Text& field = w.to_cc.value() == 1 ? W().send_email.cc : W().send_email.to;
    field.set(field.value() + " " + w.list.text(row));
}

}  // namespace plexa
