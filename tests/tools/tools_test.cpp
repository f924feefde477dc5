// The small tool windows headless: what each button composes, every refusal,
// the mail script and the address book, the system details.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "filetree/tree_fixture.h"
#include "settings/setup_file.h"
#include "text/quote.h"
#include "tools/remote.h"
#include "tools/send_email.h"
#include "tools/usb_system.h"
#include "ui/headless.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/email_addresses.h"
#include "ui/windows/message_board.h"
#include "ui/windows/process_information.h"
#include "ui/windows/remote_file_transfer.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/send_email.h"
#include "ui/windows/system_information.h"
#include "ui/windows/usb_memory.h"

using namespace tree_test;
using namespace plexa;
using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::read_file;
using plexa_test::write_file;

namespace {

// The tests fill in a window's fields, press its buttons without a display, and check the command
// line composed, the footer and the files written. The fixtures build on each other: this one
// reads the last command and picks tree nodes, and the transfer and mail fixtures add files on
// disk and a root node for them. The root must be set before nodes are picked. Plain tests beside
// them call the functions that build lines, scripts and address lists directly. The last test
// compares the process count in the system details with the kernel's own figure.
class ToolsTest : public TreeTest {
protected:
    // Tests set this value to "before" ahead of a press, so finding "before" afterwards shows that
    // no command was composed.
    const std::string& last() { return w().defaults.last_command.value(); }
    // Clears the old selection first, then adds each node by an extending click. The names are
    // looked up directly under r.
    void pick(std::vector<const char*> names) {
        tree().deselect_all();
        for (const char* n : names) click(child(r, n), true);
    }
    // Stays null until a fixture's SetUp or a test assigns it.
    ui::TreeNode* r = nullptr;
};

// What each button types, or what the window says instead. "/proc" is a
// mount point that is mounted; nothing here reaches a shell.
TEST_F(ToolsTest, UsbMemoryMountsUnmountsAndDisplays) {
    UsbMemory& u = w().usb;
    // No name has been entered yet, so all three buttons must refuse alike.
    for (ui::Button* b : {&u.mount, &u.unmount, &u.display}) {
        b->press();
        EXPECT_EQ(u.left_footer(), "Directory name not specified");
    }
    // "~/stick" is expanded by HOME, so it comes out as the directory made just below.
    setenv("HOME", tmp.path().c_str(), 1);
    make_dir(tmp.file("stick"));
    const std::string stick = tmp.file("stick");
    // PATH is copied into a string now, because the pointer from getenv may not survive the setenv
    // calls below.
    const std::string bin = tmp.file("bin"), path = getenv("PATH");
    make_dir(bin);
    write_file(bin + "/sudo", "#!/bin/sh\nexec \"$@\"\n");
    // The script has to be executable to be found as a command on PATH.
    chmod((bin + "/sudo").c_str(), 0755);
    struct Case {
        const char* name;
        bool sudo, sudo_on_path, mount;
        std::string last, footer;
    } cases[] = {
        {"~/stick", false, false, true, "mount " + stick, ""},
        {"~/stick", true, true, true, "sudo mount " + stick,
         "sudo may ask for your password in the terminal"},
        {"~/stick", true, false, true, "", "sudo: command not found"},
        {"~/stick", false, false, false, "", "Nothing is mounted on " + stick},
        {"/proc", false, false, true, "", "/proc is already mounted"},
        {"/proc", true, true, false, "sudo umount /proc",
         "sudo may ask for your password in the terminal"},
        {"/no/such/STICK", false, false, true, "", "No such mount point or device: /no/such/STICK"},
        {"/no/such/STICK", true, true, false, "", "No such mount point or device: /no/such/STICK"},
        {"LABEL=STICK", false, false, false, "umount LABEL=STICK", ""},  // mount's to read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.mount ? " mount" : " umount"));
        // The joined string is a temporary that lives until the end of this statement, long enough
        // since setenv copies the value.
        setenv("PATH", c.sudo_on_path ? (bin + ":" + path).c_str() : path.c_str(), 1);
        w().defaults.last_command.set("before");
        u.name.set(c.name);
        u.sudo.set(c.sudo);
        (c.mount ? u.mount : u.unmount).press();
        EXPECT_EQ(last(), c.last.empty() ? "before" : c.last);
        EXPECT_EQ(u.left_footer(), c.footer);
    }

    // Display: a directory becomes a root and the tree shows; anything else
    // is said here and the tree stays where it is.
    write_file(tmp.file("file"), "");
    // A directory with nothing mounted on it is still shown, with a footer that says so. Only a
    // missing path or a plain file keeps the tree away.
    struct Shown {
        const char* name;
        std::string footer;
        bool shown;
    } shown[] = {
        {"/no/such/STICK", "Illegal directory", false},
        {"~/file", "Not a directory", false},
        {"~/stick", "Nothing is mounted on " + stick, true},
        {"/proc", "", true},
    };
    for (const Shown& c : shown) {
        SCOPED_TRACE(c.name);
        // Hidden before each press, so shown() tells what this press did and not an earlier one.
        ft().hide();
        const size_t roots = tree().roots().size();
        u.name.set(c.name);
        u.display.press();
        EXPECT_EQ(u.left_footer(), c.footer);
        EXPECT_EQ(ft().shown(), c.shown);
        // A refused name must leave the number of roots alone, and an accepted one adds exactly
        // one.
        EXPECT_EQ(tree().roots().size(), roots + (c.shown ? 1 : 0));
    }
    // The root carries the expanded path, not "~/stick", and adding "/proc" after it left it
    // first.
    EXPECT_EQ(TreeTest::path(tree().roots()[0]), stick);
}

TEST(RemoteHostsLines, CleanedHostsAndTheShellsLines) {
    // Comments of both styles go, along with the blanks around the name. A field of nothing but a
    // comment comes out empty, which the windows treat as no host.
    EXPECT_EQ(clean_host("build-server // office"), "build-server");
    EXPECT_EQ(clean_host("ws1 /* desk */  "), "ws1");
    EXPECT_EQ(clean_host("// only a comment"), "");
    EXPECT_EQ(ssh_line("build-server", "ann"), "ssh -l ann build-server\n");
    EXPECT_EQ(ssh_line("h", ""), "ssh h\n");
    EXPECT_EQ(rlogin_line("h", "ann"), "rlogin -l ann h\n");
    EXPECT_EQ(rlogin_line("h", ""), "rlogin h\n");
    // The flag picks the syntax: true gives the C shell's setenv, false the Bourne shell's
    // assignment and export.
    EXPECT_EQ(display_line("ws1", true), "setenv DISPLAY ws1:0.0\n");
    EXPECT_EQ(display_line("ws1", false), "DISPLAY=ws1:0.0; export DISPLAY\n");
}

// The remote shell's family is kept beside the setup file, whose layout
// stays as it is.
TEST_F(ToolsTest, RemoteShellIsSavedBesideTheSetupFile) {
    const std::string setup = tmp.file("Plexa.setup");
    ui::Choice& shell = w().remote_hosts.remote_shell;
    EXPECT_EQ(shell.value(), 0);
    shell.set(1);
    ASSERT_EQ(save_setup(setup), 1);
    const std::string text = read_file(setup);
    // The count of lines must stay the same even with the new setting changed, because that
    // setting goes to the ".more" file.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 90);
    EXPECT_EQ(read_file(setup + ".more"), "$PLEXA_SETUP_MORE\nremote_shell 1\n");
    // Put back to 0, so the 1 seen after loading can only come from the file.
    shell.set(0);
    ASSERT_EQ(load_setup(setup), 1);
    EXPECT_EQ(shell.value(), 1);

    // The side file is optional and unknown settings in it are passed over. Without its keyword
    // line nothing is taken, and a value of 7 ends up as 1.
    struct Case {
        const char* more;  // null: no file beside
        int value;
    } cases[] = {
        {nullptr, 0},
        {"$PLEXA_SETUP_MORE\nlater_setting x y\nremote_shell 1\n", 1},
        {"remote_shell 1\n", 0},  // no keyword line: not ours
        {"$PLEXA_SETUP_MORE\nremote_shell 7\n", 1},
    };
    for (const Case& c : cases) {
        // Clears the file of the previous case. For the null case nothing replaces it, and the
        // load must still return 1.
        std::remove((setup + ".more").c_str());
        if (c.more) write_file(setup + ".more", c.more);
        shell.set(0);
        ASSERT_EQ(load_setup(setup), 1);
        EXPECT_EQ(shell.value(), c.value) << (c.more ? c.more : "none");
    }
}

TEST_F(ToolsTest, RemoteHostsRefuseAHostOfOnlyAComment) {
    RemoteHosts& h = w().remote_hosts;
    for (ui::Button* b : {&h.rlogin, &h.ssh, &h.set_display}) {
        h.hosts[0].set("  /* gone */ ");
        // An old footer is set so that the test sees each button write its own refusal.
        h.set_left_footer("old");
        b->press();
        EXPECT_EQ(h.left_footer(), "Host name not specified");
    }
    h.my_host.set("");
    h.select_host.set(5);
    h.ssh.press();
    EXPECT_EQ(h.left_footer(), "Host name not specified");
}

// Supplies a directory for recursive copies and a file with a blank in its name, which must be
// quoted to stay one word.
class TransferTest : public ToolsTest {
protected:
    void SetUp() override {
        make_dir(tmp.file("src"));
        touch(tmp.file("a b"));
        // Comes after the files are made, so that the tree finds them when it lists the directory.
        r = root(tmp.path());
    }
    RemoteFileTransfer& t() { return w().remote_transfer; }
};

TEST_F(TransferTest, CopiesEachNodeBothWays) {
    // The comment is dropped when the command is built, which leaves "h1".
    t().host_name.set("h1 // the build host");
    // Choice 1 is scp and choice 0 rcp. Copy mode 1 adds "-r".
    t().copy_command.set(1);
    t().copy_mode.set(1);
    t().user_name.set("ann");
    t().destination.set("/tmp");
    pick({"src"});
    t().copy_to.press();
    EXPECT_EQ(t().left_footer(), "");
    EXPECT_EQ(last(), "scp -r '" + tmp.file("src") + "' ann@h1:/tmp");
    // With no user the "ann@" part goes altogether, leaving "h1:/tmp".
    t().user_name.set("");
    t().copy_mode.set(0);
    t().copy_command.set(0);
    pick({"a b"});
    t().copy_to.press();
    EXPECT_EQ(last(), "rcp '" + tmp.file("a b") + "' h1:/tmp");
    // A destination the shell would split or expand is one word, quoted.
    for (const char* dest : {"/tmp/my dir", "~/it's", "/tmp/$x"}) {
        t().destination.set(dest);
        t().copy_to.press();
        // Host and path are quoted together: "h1:/tmp/my dir" must reach the command as a single
        // argument.
        EXPECT_EQ(last(),
                  "rcp '" + tmp.file("a b") + "' " + quote_word(std::string("h1:") + dest, false));
    }
    t().destination.set("/tmp");
    // Two nodes, one command each with the same remote source.
    t().source.set("/r/x");
    pick({"src", "a b"});
    t().copy_from.press();
    // last() holds one command only, so what is seen here is the second of the two, for "a b".
    EXPECT_EQ(last(), "rcp h1:/r/x '" + tmp.file("a b") + "'");
}

// Each button checks just the fields it uses: with both paths empty, copying to the host asks for
// the destination and copying from it asks for the source.
TEST_F(TransferTest, Refusals) {
    struct Case {
        const char* host;
        const char* dest;
        const char* source;
        bool selected;
        const char* to_footer;
        const char* from_footer;
    } cases[] = {
        {"", "/d", "/s", true, "Host name not specified", "Host name not specified"},
        {"/* x */", "/d", "/s", true, "Host name not specified", "Host name not specified"},
        {"h", "", "", true, "Destination directory name not specified",
         "Source file name not specified"},
        {"h", "/d", "/s", false, "No files selected", "No files selected"},
    };
    for (const Case& c : cases) {
        t().host_name.set(c.host);
        t().destination.set(c.dest);
        t().source.set(c.source);
        if (c.selected)
            pick({"src"});
        else
            tree().deselect_all();
        w().defaults.last_command.set("before");
        t().copy_to.press();
        EXPECT_EQ(t().left_footer(), c.to_footer) << c.host;
        t().copy_from.press();
        EXPECT_EQ(t().left_footer(), c.from_footer) << c.host;
        // Checked after both presses, so neither of them may have composed a command.
        EXPECT_EQ(last(), "before");
    }
}

TEST_F(TransferTest, HostChoiceTakesTheRemoteHostsField) {
    w().remote_hosts.hosts[1].set("h2 // second");
    t().host.set(1);
    // set() changes the value and notify plays the user's pick, which copies the host field over.
    t().host.notify(t().host);
    EXPECT_EQ(t().host_name.value(), "h2 // second");
    EXPECT_EQ(t().left_footer(), "");
    // The third host field is empty, so the name copied earlier must be cleared and not left
    // standing.
    t().host.set(2);
    t().host.notify(t().host);
    EXPECT_EQ(t().host_name.value(), "");
    EXPECT_EQ(t().left_footer(), "Host name not specified");
}

TEST(MailScript, EveryWordQuotedForItsPlace) {
    // The here-document's end word is unquoted, so the shell runs the backquoted cat in the body.
    // The "--" ends mail's options, so an address such as "-f" can't be read as one.
    EXPECT_EQ(mail_script("Hi \"all\"", "ann@x", "", "/h/.plexa-message", {}),
              "#! /bin/sh\nmail -s 'Hi \"all\"' -- 'ann@x' <<Mail_Include_Text\n"
              "`cat /h/.plexa-message`\nMail_Include_Text\n");
    // The attachments' words are run by the mail test through a real sh.
    const std::string s =
        mail_script("S", "o'neil@x, $(touch C)@y, -f", "`id`@z, \"Ann, A\" <a@x>", "", {});
    // The first line, "#! /bin/sh" with its line end, is 11 characters long, so this cuts out the
    // second line. A quote inside a word closes the quoting, is escaped, and opens it again:
    // o'neil becomes 'o'\''neil'.
    EXPECT_EQ(s.substr(11, s.find('\n', 11) - 11),
              "mail -s 'S' -c '`id`@z' -c '\"Ann, A\" <a@x>' -- 'o'\\''neil@x' '$(touch C)@y' "
              "'-f' <<Mail_Include_Text");
}

TEST(MailScript, AddressListsSplitOutsideQuotesBracketsAndComments) {
    using V = std::vector<std::string>;
    // Commas and line ends separate, and empty pieces are dropped. A blank separates "ann@x bob@y"
    // but not "Ann Smith <ann@x>", where the name belongs to the address. An unclosed quote keeps
    // the rest of its line in one piece.
    struct Case {
        const char* text;
        V pieces;
    } cases[] = {
        {" a@x, b@y\nc@z,,", {"a@x", "b@y", "c@z"}},
        {"ann@x bob@y", {"ann@x", "bob@y"}},  // picked from the book: blanks between
        {"root, ann", {"root", "ann"}},       // local names
        {"\"Ann Smith\" <ann@x>, bob@y", {"\"Ann Smith\" <ann@x>", "bob@y"}},
        {"Ann Smith <ann@x>", {"Ann Smith <ann@x>"}},
        {"\"Smith, Ann\" <ann@x>", {"\"Smith, Ann\" <ann@x>"}},
        {"\"A \\\"B, C\\\" D\" <a@x>", {"\"A \\\"B, C\\\" D\" <a@x>"}},
        {"<odd, but@x>", {"<odd, but@x>"}},
        {"ann@x (Ann, A), bob@y", {"ann@x (Ann, A)", "bob@y"}},
        {"(Ann) ann@x", {"(Ann) ann@x"}},
        {"\"john doe\"@x", {"\"john doe\"@x"}},
        {"c@z \"Ann\" <a@x> d@w", {"c@z", "\"Ann\" <a@x>", "d@w"}},
        {"$(touch C)@y", {"$(touch C)@y"}},
        // A line end is never inside a piece (it would end the header).
        {"\"Ann\nBcc: e@v\" <a@x>", {"\"Ann", "Bcc:", "e@v\" <a@x>"}},
        {"\"open quote, a@x", {"\"open quote, a@x"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(address_pieces(c.text), c.pieces) << c.text;
}

class EmailTest : public ToolsTest {
protected:
    void SetUp() override {
        // The home directory is the temporary one, so the script, the message and the address book
        // are all written there.
        home_dir = tmp.path();
        make_dir(tmp.file("d"));
        // The two sizes sit on either side of the limit: 1000000 bytes is accepted and 1000001
        // refused.
        write_file(tmp.file("max"), std::string(1000000, 'x'));
        write_file(tmp.file("over"), std::string(1000001, 'x'));
        // Eleven files, one more than a message may carry.
        for (int i = 0; i < 11; ++i) touch(tmp.file("f" + std::to_string(i)));
        r = root(tmp.path());
        // Sends here start the script: "mail" is a name nothing answers to.
        setenv("PATH", tmp.file("nothing").c_str(), 1);
        // Valid defaults, so that each test changes only the field it is about.
        m().to.set("ann@x");
        m().subject.set("s");
    }
    SendEmail& m() { return w().send_email; }
    std::string script() { return read_file(tmp.file(".plexa-mail")); }
};

// The early rows break later rules as well: the first has no address, no subject and a directory
// picked, yet only the address is named. In the fourth row "max" passes and the directory after it
// is refused, while in the fifth "over" is refused before the directory is reached.
TEST_F(EmailTest, RefusalsInTheirOrder) {
    struct Case {
        const char* to;
        const char* subject;
        std::vector<const char*> picks;
        const char* footer;
    } cases[] = {
        {"", "", {"d"}, "Email address not specified"},
        {"a@x", "", {"d"}, "Message subject not specified"},
        {"a@x", "it's", {"d"}, "Message subject can not contain <'>"},
        {"a@x", "s", {"max", "d"}, "Not a regular file"},
        {"a@x", "s", {"over", "d"}, "Attachment file too big"},
        {"a@x",
         "s",
         {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10"},
         "Can't attach more than 10 files"},
    };
    for (const Case& c : cases) {
        m().to.set(c.to);
        m().subject.set(c.subject);
        pick(c.picks);
        m().send.press();
        EXPECT_EQ(m().left_footer(), c.footer) << c.footer;
    }
    // A refusal comes before the question about attachments, and leaves neither a script nor new
    // entries in the address book.
    EXPECT_TRUE(headless().notices.empty());
    EXPECT_FALSE(file_exists(tmp.file(".plexa-mail")));
    EXPECT_EQ(w().email_addresses.list.size(), 0);
}

TEST_F(EmailTest, AttachmentsAreAskedForAndCancelStops) {
    pick({"max", "f0"});
    // The answer is queued before the press because the notice takes it while the button's code
    // runs. 0 stands for Cancel and 1 for Yes.
    headless().answers.push_back(0);
    m().send.press();
    ASSERT_EQ(headless().notices.size(), 1u);
    EXPECT_EQ(headless().notices[0].lines,
              (std::vector<std::string>{"The following files will be attached to the email : ",
                                        "max", "f0", "", "Send email ?"}));
    EXPECT_EQ(headless().notices[0].yes, "Yes");
    EXPECT_EQ(headless().notices[0].no, "Cancel");
    EXPECT_FALSE(file_exists(tmp.file(".plexa-mail")));
    EXPECT_EQ(m().left_footer(), "");

    headless().answers.push_back(1);
    m().send.press();
    // uuencode takes the file to read and then the name the receiver gets, so the directory is not
    // sent along.
    EXPECT_NE(script().find("`uuencode '" + tmp.file("max") + "' 'max'`\n"), std::string::npos);
    // Nothing answers to "mail" here: never "Message sent".
    EXPECT_EQ(m().right_footer(), "Sending message");
    // The outcome arrives after press() has returned, so the test waits for the footer. Checking
    // at once would find it still empty.
    ASSERT_TRUE(headless().wait_for([&] { return !m().left_footer().empty(); }));
    EXPECT_EQ(m().left_footer(), "mail: command not found");
    EXPECT_EQ(m().right_footer(), "");
}

TEST_F(EmailTest, MessageFileIsPrivateAndAnEmptyMessageKeepsTheOld) {
    tree().deselect_all();
    // An old message file someone widened, and a link in the script's place.
    write_file(tmp.file(".plexa-message"), "old");
    chmod(tmp.file(".plexa-message").c_str(), 0644);
    // Writing through this link would create "elsewhere". The script must take the link's place
    // instead, which the lstat below and the missing "elsewhere" confirm.
    ASSERT_EQ(symlink(tmp.file("elsewhere").c_str(), tmp.file(".plexa-mail").c_str()), 0);
    m().pane.set_text("Hello\n");
    m().to.set("ann@x, bob@y");
    m().send.press();
    EXPECT_TRUE(headless().notices.empty());
    EXPECT_EQ(read_file(tmp.file(".plexa-message")), "Hello\n");
    struct stat st {};
    ASSERT_EQ(stat(tmp.file(".plexa-message").c_str(), &st), 0);
    // The existing file had mode 0644, so the save must narrow it and not merely pick a mode when
    // creating one.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // stat would follow a link and could report a regular file behind it, while lstat shows what
    // sits at the name itself.
    ASSERT_EQ(lstat(tmp.file(".plexa-mail").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(file_exists(tmp.file("elsewhere")));
    EXPECT_NE(script().find("`cat " + tmp.file(".plexa-message") + "`\n"), std::string::npos);
    // The ampersand runs the script in the background, so the window needn't wait for mail.
    EXPECT_NE(board().find(tmp.file(".plexa-mail") + " &"), std::string::npos);

    // With the text gone, the message file is left as it is and the new script must not include
    // it, or old text would be sent.
    m().pane.reset();
    write_file(tmp.file(".plexa-message"), "kept");
    m().send.press();
    EXPECT_EQ(read_file(tmp.file(".plexa-message")), "kept");
    EXPECT_EQ(script().find("`cat"), std::string::npos);

    // The addresses sent to went into the book, once each.
    ui::List& book = w().email_addresses.list;
    // The same two addresses were sent to twice, so a book that took duplicates would hold four
    // rows.
    ASSERT_EQ(book.size(), 2);
    EXPECT_EQ(book.text(0), "ann@x");
    EXPECT_EQ(book.text(1), "bob@y");
}

// The address book opens beside the message, whose fields it fills, not on it.
TEST_F(EmailTest, AddressBookOpensBesideTheMessage) {
    w().base.move(30, 20);
    m().move(770, 120);
    m().resize(500, 600);
    m().show();
    m().addresses.press();
    const EmailAddresses& a = w().email_addresses;
    ASSERT_TRUE(a.shown());
    // The message's right edge is 770 + 500 = 1270, so the book has to start there or further
    // right, at the same height.
    EXPECT_GE(a.x(), m().x() + m().width());
    EXPECT_EQ(a.y(), m().y());
}

TEST_F(EmailTest, AddressBookPicksLoadsSavesSortsAndClears) {
    EmailAddresses& a = w().email_addresses;
    write_file(tmp.file(".email-addresses"), "$$EMAIL_ADDRESSES\nzed@x\n\nann@x\n");
    // A row that isn't in the file: loading replaces the list, so it must be gone. The blank line
    // in the file gives no row.
    a.list.insert(-1, "stale@x");
    a.load.press();
    ASSERT_EQ(a.list.size(), 2);
    a.sort.press();
    EXPECT_EQ(a.list.text(0), "ann@x");
    m().to.set("");
    a.list.select(0);
    a.list.notify(a.list, 0, true);
    // A picked address is appended after a blank, even to an empty field, which is why address
    // lists also split at blanks.
    EXPECT_EQ(m().to.value(), " ann@x");
    a.to_cc.set(1);
    // After the sort, row 1 is "zed@x". With to_cc set to 1 it goes to the copy field and leaves
    // the other as it was.
    a.list.notify(a.list, 1, true);
    EXPECT_EQ(m().cc.value(), " zed@x");
    a.list.insert(-1, "new@x");
    a.save.press();
    // The list is saved in its current order under the keyword line, so the row added after the
    // sort stays last.
    EXPECT_EQ(read_file(tmp.file(".email-addresses")), "$$EMAIL_ADDRESSES\nann@x\nzed@x\nnew@x\n");

    m().subject.set("s");
    m().pane.set_text("text");
    m().set_right_footer("Message sent");
    m().clear.press();
    // The joined text is empty only if all four fields are.
    EXPECT_EQ(m().to.value() + m().cc.value() + m().subject.value() + m().pane.text(), "");
    EXPECT_EQ(m().right_footer(), "");
    m().addresses.press();
    EXPECT_TRUE(a.shown());
}

TEST_F(ToolsTest, ProcessAndSystemInformation) {
    EXPECT_TRUE(w().process_info.process_id.read_only);
    EXPECT_EQ(w().process_info.width(), 328);
    EXPECT_EQ(w().process_info.height(), 95);
    w().message_board.system_info.press();
    SystemInformation& s = w().system_info;
    EXPECT_TRUE(s.shown());
    // The values differ from machine to machine, so only the labels are looked for.
    for (const char* label : {"Kernel: Linux ", "Host: ", "Uptime: ", "Load: ", "Memory: "})
        EXPECT_NE(s.pane.text().find(label), std::string::npos) << label << s.pane.text();
}

// Processes, not threads: 32 threads of this one process leave the count of
// processes below the kernel's count of tasks by at least as many.
TEST(SystemInfo, CountsProcessesNotThreads) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    // Guarded by the mutex, as is the done flag. It counts the threads that have started.
    int waiting = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 32; ++i)
        threads.emplace_back([&] {
            std::unique_lock lock(m);
            ++waiting;
            cv.notify_all();
            // Waiting gives up the mutex, which lets the next thread in. The thread then stays
            // alive until done is set.
            cv.wait(lock, [&] { return done; });
        });
    {
        std::unique_lock lock(m);
        // The counts are taken only when all 32 threads exist, since a thread not yet started
        // would be missing from the kernel's figure.
        cv.wait(lock, [&] { return waiting == 32; });
    }
    const std::string text = system_info_text();
    struct sysinfo si {};
    // Read while the threads are still held, so that both figures describe the same state.
    ASSERT_EQ(sysinfo(&si), 0);
    {
        std::lock_guard lock(m);
        // Set under the mutex, so no thread can check the flag, miss the change and then sleep
        // through the wake-up.
        done = true;
    }
    cv.notify_all();
    for (std::thread& t : threads) t.join();
    const size_t at = text.find("Processes: ");
    ASSERT_NE(at, std::string::npos) << text;
    // The label is 11 characters long, and stol stops at the first character after the number.
    const long processes = std::stol(text.substr(at + 11));
    EXPECT_GT(processes, 1);
    // This process alone is one process but at least 33 tasks, the main thread and the 32 held
    // here, which accounts for the difference of 32.
    EXPECT_LE(processes + 32, static_cast<long>(si.procs)) << text;
}

}  // namespace
