// The tool windows against the real programs they compose for: a real
// OpenSSH server on the loopback for ssh and scp typed into a real bash in the
// pane, the mail program the set-up installs handing the message to a
// recording sendmail, and recorders on PATH in place of mount, umount and sudo.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/shell_run.h"
#include "filetree/construction.h"
#include "filetree/tree_fixture.h"
#include "support/program.h"
#include "support/shell_runs.h"
#include "support/sshd.h"
#include "text/quote.h"
#include "tools/send_email.h"
#include "ui/headless.h"
#include "ui/windows/email_addresses.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/remote_file_transfer.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/send_email.h"
#include "ui/windows/usb_memory.h"

using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::Program;
using plexa_test::read_file;
using plexa_test::write_file;
namespace fs = std::filesystem;

namespace {

ui::TreeNode* child_of(ui::TreeNode* n, const std::string& label) {
    for (ui::TreeNode* c : n->children())
        if (c->label() == label) return c;
    ADD_FAILURE() << "no child " << label;
    return nullptr;
}

// A command the shell runs has the terminal in a process group of its own.
bool program_has_the_terminal() {
    termios modes{};
    bool shell_in_front = true;
    return W().base.term.running_command() != nullptr &&
           W().base.term.line_state(modes, shell_in_front) && !shell_in_front;
}

class InBash : public ::testing::Test {
protected:
    void SetUp() override {
        p = std::make_unique<Program>("/bin/bash");
        ASSERT_TRUE(p->status_file_has("C:" + p->startup().path())) << screen();
    }
    std::string screen() { return W().base.term.screen_text(); }
    // Typed as the user would, then waits for the shell's next prompt.
    void type(const std::string& line) {
        ASSERT_TRUE(plexa::type_into_shell(line + "; echo DONE-$((1+1))\n"));
        ASSERT_TRUE(p->screen_shows("DONE-2")) << screen();
        W().base.term.ttysw_input("clear\n");
        headless().wait_for([&] { return screen().find("DONE-2") == std::string::npos; });
        // Back at the prompt, its marks read: what is typed next starts anew.
        headless().wait_for([&] { return W().base.term.at_input_line(); });
    }
    ui::TreeNode* root(const std::string& dir) {
        plexa::SetRootDisplay(dir);
        return W().file_tree.canvas.roots().back();
    }
    std::unique_ptr<Program> p;
    plexa_test::TempDir tmp;
};

TEST_F(InBash, SshLogsInThroughThePane) {
    plexa_test::TestSshd sshd;
    if (!sshd.ok()) GTEST_SKIP() << sshd.why();
    // The user's own ssh configuration, as an alias would carry it.
    type("alias ssh='ssh -F " + sshd.client_config() + "'");
    RemoteHosts& h = W().remote_hosts;
    h.hosts[1].set(std::string(plexa_test::TestSshd::kAlias) + " // the test's server  ");
    h.user_ids[1].set(sshd.user());
    h.select_host.set(1);
    h.ssh.press();
    EXPECT_EQ(h.left_footer(), "");
    // Only the remote shell computes this: the local one is running ssh. A
    // command typed into it is asked about once while that ssh runs.
    ASSERT_TRUE(headless().wait_for(program_has_the_terminal)) << screen();
    headless().answers.push_back(0);  // "Type It"
    ASSERT_TRUE(plexa::type_into_shell("echo LOGGED-$((40+2)) $SSH_CONNECTION\n"));
    ASSERT_EQ(headless().notices.size(), 1u);
    EXPECT_NE(headless().notices[0].lines[0].find("ssh -l "), std::string::npos);
    ASSERT_TRUE(p->screen_shows("LOGGED-42 127.0.0.1")) << screen();
    const std::string marker = tmp.file("remote-ran");
    ASSERT_TRUE(plexa::type_into_shell("echo ran > " + marker + "; exit\n"));
    EXPECT_EQ(headless().notices.size(), 1u);
    // The file is made before the line is written into it.
    ASSERT_TRUE(headless().wait_for([&] { return read_file(marker) == "ran\n"; })) << screen();
}

// No rlogin here (nor on most systems now): the typed line is what counts.
TEST_F(InBash, RloginIsTypedForTheChosenHost) {
    RemoteHosts& h = W().remote_hosts;
    h.hosts[2].set("far-host /* the lab */");
    h.user_ids[2].set("ann");
    h.select_host.set(2);
    h.rlogin.press();
    ASSERT_TRUE(p->screen_shows("rlogin -l ann far-host\n")) << screen();
}

// Set Display's line is for the shell of the remote login, not the local
// bash: a csh unless the window says sh. Nested shells stand in for the
// remote ones (the line goes to whatever shell reads the pane).
TEST_F(InBash, SetDisplaySpeaksTheRemoteShellsLanguage) {
    struct Case {
        const char* shell;
        int family;
    } cases[] = {{"tcsh -f", 0}, {"csh -f", 0}, {"sh", 1}, {"ksh", 1}};
    RemoteHosts& h = W().remote_hosts;
    h.hosts[0].set("ws1 // my desk");
    h.select_host.set(0);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shell);
        const std::string shown = "SHOWN-" + std::to_string(n++);
        type("unset DISPLAY");
        ASSERT_TRUE(plexa::type_into_shell(std::string(c.shell) + "\n"));
        // Once the other shell has the terminal, the line for it is asked
        // about once.
        ASSERT_TRUE(headless().wait_for(program_has_the_terminal)) << screen();
        const size_t asked = headless().notices.size();
        headless().answers.push_back(0);  // "Type It"
        h.remote_shell.set(c.family);
        h.set_display.press();
        EXPECT_EQ(h.left_footer(), "");
        EXPECT_EQ(headless().notices.size(), asked + 1);
        ASSERT_TRUE(plexa::type_into_shell("echo " + shown + "=$DISPLAY; exit\n"));
        EXPECT_EQ(headless().notices.size(), asked + 1);
        ASSERT_TRUE(p->screen_shows(shown + "=ws1:0.0")) << screen();
        type(":");
    }
}

TEST_F(InBash, ScpCopiesFilesAndDirectoriesBothWays) {
    plexa_test::TestSshd sshd;
    if (!sshd.ok()) GTEST_SKIP() << sshd.why();
    type("alias scp='scp -F " + sshd.client_config() + "'");
    // The destination holds a blank: one word for the shell and for scp.
    const std::string local = tmp.file("local"), remote = tmp.file("remote dir");
    fs::create_directories(local + "/my dir's/sub");
    write_file(local + "/my dir's/a b", "one\n");
    write_file(local + "/my dir's/sub/q\"uote", "two\n");
    write_file(local + "/it's a \"file\"", "three\n");
    fs::create_directories(remote);
    fs::create_directories(local + "/back");
    ui::TreeNode* r = root(local);
    ui::TreeCanvas& tree = W().file_tree.canvas;

    RemoteFileTransfer& t = W().remote_transfer;
    t.host_name.set(plexa_test::TestSshd::kAlias);
    t.copy_command.set(1);
    t.copy_mode.set(1);
    t.destination.set(remote);
    tree.deselect_all();
    tree.click(child_of(r, "my dir's"), true);
    tree.click(child_of(r, "it's a \"file\""), true);
    t.copy_to.press();
    EXPECT_EQ(t.left_footer(), "");
    // Whole when each file holds its content (scp makes a file before it
    // writes it).
    auto holds = [](const std::map<std::string, std::string>& files) {
        for (const auto& [path, content] : files)
            if (!file_exists(path) || read_file(path) != content) return false;
        return true;
    };
    const std::map<std::string, std::string> sent = {{remote + "/my dir's/a b", "one\n"},
                                                     {remote + "/my dir's/sub/q\"uote", "two\n"},
                                                     {remote + "/it's a \"file\"", "three\n"}};
    ASSERT_TRUE(headless().wait_for([&] { return holds(sent); })) << screen();
    type(":");  // the copies ended: the shell is back at its prompt

    // Back again into "back": a file, then the directory. The source is the
    // user's text for the shell, quoted as the user quotes it.
    write_file(remote + "/it's a \"file\"", "changed\n");
    tree.deselect_all();
    tree.click(child_of(r, "back"));
    t.copy_mode.set(0);
    t.source.set(plexa::quote_word(remote + "/it's a \"file\"", false));
    t.copy_from.press();
    t.copy_mode.set(1);
    t.source.set(plexa::quote_word(remote + "/my dir's", false));
    t.copy_from.press();
    EXPECT_EQ(t.left_footer(), "");
    const std::map<std::string, std::string> back = {
        {local + "/back/my dir's/a b", "one\n"},
        {local + "/back/my dir's/sub/q\"uote", "two\n"},
        {local + "/back/it's a \"file\"", "changed\n"}};
    ASSERT_TRUE(headless().wait_for([&] { return holds(back); })) << screen();
}

TEST_F(InBash, UsbMemoryTypesMountAndUmountWithOrWithoutSudo) {
    const std::string bin = tmp.file("bin"), log = tmp.file("log");
    fs::create_directories(bin);
    for (const char* name : {"mount", "umount"}) {
        write_file(bin + "/" + name,
                   std::string("#!/bin/sh\necho \"") + name + " $*\" >> " + log + "\n");
        chmod((bin + "/" + name).c_str(), 0755);
    }
    write_file(bin + "/sudo", "#!/bin/sh\necho \"sudo $*\" >> " + log + "\nexec \"$@\"\n");
    chmod((bin + "/sudo").c_str(), 0755);
    type("PATH=" + bin + ":$PATH");
    setenv("PATH", (bin + ":" + getenv("PATH")).c_str(), 1);  // where the window looks for sudo
    const std::string stick = p->home().path() + "/stick";
    fs::create_directories(stick);
    UsbMemory& u = W().usb;
    u.name.set("~/stick");
    u.mount.press();
    type(":");
    // Not mounted (the recorder mounts nothing): a name mount reads itself.
    u.sudo.set(1);
    u.name.set("LABEL=STICK");
    u.unmount.press();
    type(":");
    EXPECT_EQ(read_file(log), "mount " + stick + "\nsudo umount LABEL=STICK\numount LABEL=STICK\n");
}

// The mail program the set-up installs (bsd-mailx's /usr/bin/mail), headless,
// with a recorder as its transport: the script runs through /bin/sh as the
// program runs it, and mail hands the message to "sendmail -i -t".
class MailTest : public tree_test::TreeTest {
protected:
    void SetUp() override {
        ASSERT_EQ(access("/usr/bin/mail", X_OK), 0) << "scripts/setup.sh installs bsd-mailx";
        ASSERT_EQ(access("/usr/bin/uudecode", X_OK), 0) << "scripts/setup.sh installs sharutils";
        plexa::home_dir = tmp.path();
        setenv("HOME", tmp.path().c_str(), 1);
        const std::string bin = tmp.file("bin");
        fs::create_directories(bin);
        fs::create_directories(tmp.file("sent"));
        write_file(bin + "/recorder", "#!/bin/sh\nn=$(mktemp " + tmp.file("sent") +
                                          "/m.XXXXXX)\nprintf '%s\\n' \"$@\" > \"$n.args\"\n"
                                          "cat > \"$n.tmp\" && mv \"$n.tmp\" \"$n.eml\"\n");
        write_file(bin + "/refuser", "#!/bin/sh\ncat > /dev/null\nexit 75\n");
        chmod((bin + "/recorder").c_str(), 0755);
        chmod((bin + "/refuser").c_str(), 0755);
        transport("recorder");
        work = tmp.file("work");
        fs::create_directories(work);
        ASSERT_EQ(chdir(work.c_str()), 0);
    }
    // The mail program's own start-up file names the transport.
    void transport(const std::string& name) {
        write_file(tmp.file("mailrc"), "set sendmail=" + tmp.file("bin") + "/" + name + "\n");
        setenv("MAILRC", tmp.file("mailrc").c_str(), 1);
    }
    // Waits for the script's end as the window tells it.
    void sent_or_refused(SendEmail& m) {
        ASSERT_TRUE(headless().wait_for([&] {
            return m.right_footer().starts_with("Message sent ") || !m.left_footer().empty();
        })) << m.right_footer();
    }
    // The recorded messages so far, oldest first, with their arguments.
    std::vector<std::pair<std::string, std::string>> recorded() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp.file("sent")))
            if (e.path().extension() == ".eml") names.push_back(e.path().string());
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return fs::last_write_time(a) < fs::last_write_time(b);
        });
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& n : names)
            out.emplace_back(read_file(n), read_file(n.substr(0, n.size() - 4) + ".args"));
        return out;
    }
    void recorded(std::string& message, std::string& args) {
        auto all = recorded();
        ASSERT_EQ(all.size(), 1u);
        message = all[0].first;
        args = all[0].second;
    }
    // A header's value, its folded lines joined.
    static std::string header(const std::string& message, const std::string& name) {
        const std::string text = "\n" + message;
        const size_t at = text.find("\n" + name + ": ");
        if (at == std::string::npos) return {};
        std::string value;
        size_t line = at + name.size() + 2;
        for (;;) {
            const size_t eol = message.find('\n', line);
            value += message.substr(line, eol - line);
            if (eol == std::string::npos || (message[eol + 1] != ' ' && message[eol + 1] != '\t'))
                break;
            line = message.find_first_not_of(" \t", eol + 1);
            value += " ";
        }
        return value;
    }
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    std::string work;
};

TEST_F(MailTest, TheScriptSendsTextAndAttachmentsThroughMail) {
    std::string binary;
    for (int i = 0; i < 3000; ++i) binary += static_cast<char>(i * 7 % 256);
    const std::string odd = "it's a \"b\" $x `y` \\z";
    write_file(work + "/" + odd, binary);
    write_file(work + "/plain.txt", "plain text\n");
    ui::TreeNode* r = root(work);
    tree().deselect_all();
    click(child(r, odd), true);
    click(child(r, "plain.txt"), true);

    SendEmail& m = W().send_email;
    m.to.set("o'neil@example.org, ann$(touch CANARY)@example.org");
    m.cc.set("`touch CANARY`bob@example.org");
    m.subject.set("Report \"Q3\" $HOME `id`");
    // A line mail would read as its escape, were it typed at a terminal.
    m.pane.set_text("Hello,\n~! touch CANARY\nthe files.\n");
    headless().answers.push_back(1);
    m.send.press();
    sent_or_refused(m);
    EXPECT_EQ(m.left_footer(), "");
    std::string message, args;
    recorded(message, args);

    EXPECT_NE(message.find("Subject: Report \"Q3\" $HOME `id`\n"), std::string::npos) << message;
    // Each address reached mail as one word, as it was written.
    EXPECT_EQ(sorted(plexa::address_pieces(header(message, "To"))),
              sorted({"o'neil@example.org", "ann$(touch CANARY)@example.org"}))
        << message;
    // mail itself reads that blank as the end of a name: the text is kept all the same.
    EXPECT_NE(header(message, "Cc").find("CANARY`bob@example.org"), std::string::npos) << message;
    EXPECT_EQ(args, "-i\n-t\n");
    EXPECT_NE(message.find("\n\nHello,\n~! touch CANARY\nthe files.\nbegin "), std::string::npos)
        << message;
    EXPECT_FALSE(fs::exists(work + "/CANARY"));
    EXPECT_FALSE(fs::exists(tmp.file("CANARY")));

    // Each encoded block decoded by the real uudecode, byte for byte.
    std::map<std::string, std::string> files;
    for (size_t at = message.find("begin 644 "); at != std::string::npos;
         at = message.find("begin 644 ", at + 1)) {
        const size_t eol = message.find('\n', at);
        const size_t end = message.find("\nend\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string name = message.substr(at + 10, eol - at - 10);
        const std::string out = tmp.file("decoded" + std::to_string(files.size()));
        plexa_test::run({"uudecode", "-o", out}, message.substr(at, end + 5 - at));
        files[name] = read_file(out);
    }
    ASSERT_EQ(files.size(), 2u) << message;
    EXPECT_EQ(files[odd], binary);
    EXPECT_EQ(files["plain.txt"], "plain text\n");
    ui::List& book = W().email_addresses.list;
    ASSERT_EQ(book.size(), 2);
    EXPECT_EQ(book.text(0), "o'neil@example.org");
    EXPECT_EQ(book.text(1), "ann$(touch CANARY)@example.org");
}

// Address lists as people write them: display names, a comma inside quotes,
// several addresses, blanks between the ones picked from the book.
TEST_F(MailTest, EachAddressGoesWholeWithItsDisplayName) {
    struct Case {
        const char* to;
        const char* cc;
        std::vector<std::string> to_sent, cc_sent;
    } cases[] = {
        {"o'neil@localhost, \"Ann Smith\" <ann@localhost>",
         "\"Carl X\" <carl@localhost>, dave@localhost",
         {"o'neil@localhost", "\"Ann Smith\" <ann@localhost>"},
         {"\"Carl X\" <carl@localhost>", "dave@localhost"}},
        {"\"Smith, Bob\" <bob@localhost>", "", {"\"Smith, Bob\" <bob@localhost>"}, {}},
        // As picking from the address book leaves the field.
        {" eve@localhost \"Ann Smith\" <ann@localhost> fay@localhost (Fay)",
         " gus@localhost hal@localhost",
         {"eve@localhost", "\"Ann Smith\" <ann@localhost>", "fay@localhost (Fay)"},
         {"gus@localhost", "hal@localhost"}},
    };
    SendEmail& m = W().send_email;
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        m.clear.press();
        m.to.set(c.to);
        m.cc.set(c.cc);
        m.subject.set("list");
        m.send.press();
        sent_or_refused(m);
        EXPECT_EQ(m.left_footer(), "");
        auto all = recorded();
        ASSERT_EQ(all.size(), ++n);
        const std::string& message = all.back().first;
        EXPECT_EQ(sorted(plexa::address_pieces(header(message, "To"))), sorted(c.to_sent))
            << message;
        EXPECT_EQ(sorted(plexa::address_pieces(header(message, "Cc"))), sorted(c.cc_sent))
            << message;
    }
    // The book keeps the names too.
    ui::List& book = W().email_addresses.list;
    ASSERT_EQ(book.size(), 5);  // once each
    EXPECT_EQ(book.text(1), "\"Ann Smith\" <ann@localhost>");
    EXPECT_EQ(book.text(2), "\"Smith, Bob\" <bob@localhost>");
}

// "Message sent" only once mail took the message; otherwise the footer says
// why, and the Message Board keeps the record on a line of its own.
TEST_F(MailTest, TheFooterTellsHowMailEnded) {
    struct Case {
        const char* transport;  // empty: no mail on PATH
        const char* left;
        bool sent;
    } cases[] = {
        {"recorder", "", true},
        {"refuser", "Mail command failed (exit status 1)", false},
        {"", "mail: command not found", false},
    };
    SendEmail& m = W().send_email;
    const std::string path = getenv("PATH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        if (*c.transport)
            transport(c.transport);
        else
            setenv("PATH", tmp.file("nothing").c_str(), 1);
        m.clear.press();
        m.to.set("ann@localhost");
        m.subject.set("status");
        m.send.press();
        EXPECT_EQ(m.right_footer(), "Sending message");
        sent_or_refused(m);
        EXPECT_EQ(m.left_footer(), c.left);
        EXPECT_EQ(m.right_footer().starts_with("Message sent 20"), c.sent) << m.right_footer();
        setenv("PATH", path.c_str(), 1);
    }
    EXPECT_EQ(recorded().size(), 1u);
    // Each record of the board ends its line: the script's, then the report.
    const std::string script = tmp.file(".plexa-mail");
    EXPECT_NE(board().find(script + " &\n" + script +
                           " &\nCommand failed (exit status 1): " + script + "\n"),
              std::string::npos)
        << board();
}

}  // namespace
