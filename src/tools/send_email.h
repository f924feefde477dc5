// The Send Email window and its address book.
//
// Send writes the message to "~/.plexa-message" (0600) and a script,
// "~/.plexa-mail" (0700), that pipes it and the uuencoded attachments (the
// tree's selected regular files, at most 10 of at most 1000000 bytes each)
// into mail, and starts the script in the background; the window says
// "Message sent" when the script ended with status 0, else why not.
#pragma once

#include <string>
#include <vector>

struct SendEmail;
struct EmailAddresses;

namespace plexa {

inline constexpr int kMaxAttachments = 10;
inline constexpr long long kMaxAttachmentBytes = 1000000;

struct Attachment {
    std::string path;  // the file's full path
    std::string name;  // the tree node's name, the name the receiver gets
};

// The script for /bin/sh. The subject holds no single quote (Send refuses
// one); each address of To and Cc (address_pieces) is a single-quoted word of
// its own, a Cc address after its own "-c", the To addresses after "--",
// whatever they hold, and the attachments' paths and names literal words, so
// nothing in them runs. message_file empty: no message text. The script ends
// with mail's exit status.
std::string mail_script(const std::string& subject, const std::string& to, const std::string& cc,
                        const std::string& message_file,
                        const std::vector<Attachment>& attachments);

// An address list as mail headers write it, one address a piece: split at
// commas and line ends outside quoted strings, angle brackets and comments,
// so that "Ann Smith" <ann@x> stays whole with its display name. Within one
// of those, addresses without a name that stand side by side with blanks
// between (as picking from the book leaves them) are pieces of their own, and
// so are lone words (local user names). Empty pieces are left out.
std::vector<std::string> address_pieces(const std::string& to);

// Shows Send Email at the popup position with the attachment hint.
void open_send_email();

void SendEmailSend(SendEmail& w);
void SendEmailClear(SendEmail& w);
void SendEmailAddresses();

void EmailAddressesEdit(EmailAddresses& w);
void EmailAddressesLoad(EmailAddresses& w);
void EmailAddressesSave(EmailAddresses& w);
void EmailAddressesSort(EmailAddresses& w);
// A picked row: a blank and its address appended to "To:" or "Cc:".
void EmailAddressesPick(EmailAddresses& w, int row);

// "~/.email-addresses", "~/.plexa-message", "~/.plexa-mail".
std::string address_file();
std::string message_file();
std::string mail_script_file();

}  // namespace plexa
