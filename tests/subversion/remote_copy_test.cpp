// The Remote copy window against a real OpenSSH server that the test starts
// on 127.0.0.1 and a free port, with a host key, a client key and its
// authorized_keys made in the test's temporary directory (no password, no
// agent; the host key is answered by a known_hosts file the test writes).
// The pane's shell (bash and tcsh) runs the typed scp, which finds the test's
// ssh configuration through a small scp on the shell's PATH that names it
// (ssh reads its own files from the password file's home, not $HOME). Files
// and directories go both ways, from the tree's selection and from the File
// List Browser's picked file; names hold blanks and quotes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "filelist/operations.h"
#include "filetree/construction.h"
#include "filetree/file_tree.h"
#include "filetree/tree_operations.h"
#include "subversion/subversion_windows.h"
#include "support/program.h"
#include "text/quote.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/remote_copy.h"

using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::Program;
using plexa_test::read_file;

namespace {

const char kSshd[] = "/usr/sbin/sshd";

std::string q(const std::string& s) {
    return plexa::quote_word(s, false);
}

int free_port() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(fd);
        return -1;
    }
    close(fd);
    return ntohs(a.sin_port);
}

bool accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// An sshd on 127.0.0.1 only, keys and configuration in dir, stopped by the
// destructor.
class LoopbackSshd {
public:
    explicit LoopbackSshd(const plexa_test::TempDir& dir) : dir_(dir) {
        // sshd run by root wants its privilege separation directory, the one
        // the package's service makes; it stays, as it would after a boot
        // (another test's sshd may be using it).
        if (geteuid() == 0) mkdir("/run/sshd", 0755);
        port_ = free_port();
        const std::string keygen = "ssh-keygen -q -t ed25519 -N '' -f ";
        if (port_ <= 0 || system((keygen + q(dir.file("host_key"))).c_str()) != 0 ||
            system((keygen + q(dir.file("id"))).c_str()) != 0)
            return;
        dir.write("authorized_keys", dir.read("id.pub"));
        dir.write("known_hosts",
                  "[127.0.0.1]:" + std::to_string(port_) + " " + dir.read("host_key.pub"));
        user_ = getpwuid(geteuid())->pw_name;
        dir.write("sshd_config",
                  "ListenAddress 127.0.0.1\n"
                  "Port " +
                      std::to_string(port_) +
                      "\n"
                      "HostKey " +
                      dir.file("host_key") +
                      "\n"
                      "AuthorizedKeysFile " +
                      dir.file("authorized_keys") +
                      "\n"
                      "PidFile " +
                      dir.file("sshd.pid") +
                      "\n"
                      "AllowUsers " +
                      user_ +
                      "\n"
                      "PermitRootLogin prohibit-password\n"
                      "PasswordAuthentication no\n"
                      "KbdInteractiveAuthentication no\n"
                      "UsePAM no\n"
                      "StrictModes no\n"
                      "Subsystem sftp internal-sftp\n");
        dir.write("ssh_config",
                  "Host plexa-remote\n"
                  "  HostName 127.0.0.1\n"
                  "  Port " +
                      std::to_string(port_) +
                      "\n"
                      "  IdentityFile " +
                      dir.file("id") +
                      "\n"
                      "  IdentitiesOnly yes\n"
                      "  IdentityAgent none\n"
                      "  UserKnownHostsFile " +
                      dir.file("known_hosts") +
                      "\n"
                      "  StrictHostKeyChecking yes\n"
                      "  BatchMode yes\n");
        // Nothing is allocated between fork and exec: the program has threads.
        const std::string log = dir.file("sshd.log"), config = dir.file("sshd_config");
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) dup2(fd, 2);
            execl(kSshd, kSshd, "-D", "-e", "-f", config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        headless().wait_for([&] { return accepts(port_); }, 20000);
    }
    ~LoopbackSshd() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return pid_ > 0 && accepts(port_); }
    const std::string& user() const { return user_; }
    std::string ssh_config() const { return dir_.file("ssh_config"); }

private:
    const plexa_test::TempDir& dir_;
    int port_ = -1;
    pid_t pid_ = -1;
    std::string user_;
};

struct ShellCase {
    const char* shell;
    const char* rc_name;
    const char* rc;  // puts $HOME/bin first on the path
};

class RemoteCopyTest : public ::testing::TestWithParam<ShellCase> {
protected:
    void SetUp() override {
        if (access(kSshd, X_OK) != 0) GTEST_SKIP() << "no sshd";
        if (access(GetParam().shell, X_OK) != 0) GTEST_SKIP() << GetParam().shell;
        unsetenv("SSH_AUTH_SOCK");
        sshd = std::make_unique<LoopbackSshd>(keys);
        ASSERT_TRUE(sshd->running());
        const std::string scp =
            "#!/bin/sh\nexec /usr/bin/scp -F " + q(sshd->ssh_config()) + " \"$@\"\n";
        p = std::make_unique<Program>(
            GetParam().shell,
            std::vector<std::pair<std::string, std::string>>{{GetParam().rc_name, GetParam().rc}});
        ASSERT_EQ(mkdir(p->home().file("bin").c_str(), 0755), 0);
        p->home().write("bin/scp", scp);
        ASSERT_EQ(chmod(p->home().file("bin/scp").c_str(), 0755), 0);
        ASSERT_TRUE(p->status_file_has("C:" + p->startup().path())) << screen();
        RemoteCopy& w = p->w().remote_copy;
        w.user.set(sshd->user());
        w.host.set("plexa-remote");
    }
    void TearDown() override {
        p.reset();
        sshd.reset();
    }
    std::string screen() { return p->w().base.term.screen_text(); }
    bool arrives(const std::string& path, const std::string& content) {
        return headless().wait_for([&] { return file_exists(path) && read_file(path) == content; },
                                   30000);
    }
    void select_entries(const std::string& dir, const std::vector<std::string>& names) {
        plexa::SetRootDisplay(dir);
        ui::TreeCanvas& tree = p->w().file_tree.canvas;
        tree.deselect_all();
        for (ui::TreeNode* c : tree.roots().back()->children())
            for (const std::string& n : names)
                if (plexa::file_record(c)->name == n) tree.select(c);
        ASSERT_EQ(tree.selection_count(), names.size());
    }

    plexa_test::TempDir keys, local, remote;
    std::unique_ptr<LoopbackSshd> sshd;
    std::unique_ptr<Program> p;
};

TEST_P(RemoteCopyTest, CopiesFilesAndDirectoriesBothWays) {
    RemoteCopy& w = p->w().remote_copy;
    const std::string file = "a b 'q' \"d\".txt";
    const std::string dir = "dir $x `y` it's";
    local.write(file, "file\n");
    ASSERT_EQ(mkdir(local.file(dir).c_str(), 0755), 0);
    local.write(dir + "/inner it's", "inner\n");
    const std::string remote_dir = remote.file("to it's here");
    ASSERT_EQ(mkdir(remote_dir.c_str(), 0755), 0);

    // From the tree: a file and a directory to the remote directory.
    select_entries(local.path(), {file, dir});
    plexa::copy_file_remote();  // one node only: refused
    EXPECT_EQ(p->w().file_tree.left_footer(), "Specify one file to copy");
    w.source_flag = 0;
    w.destination.set(remote_dir);
    w.copy_to.press();
    EXPECT_EQ(w.left_footer(), "");
    EXPECT_TRUE(arrives(remote_dir + "/" + file, "file\n")) << screen();
    EXPECT_TRUE(arrives(remote_dir + "/" + dir + "/inner it's", "inner\n")) << screen();
    EXPECT_NE(p->board().find("scp -r "), std::string::npos);

    // From the remote host into the selected directory.
    remote.write("back \"it's\" $y", "back\n");
    select_entries(local.path(), {dir});
    w.source.set(remote.file("back \"it's\" $y"));
    w.copy_from.press();
    EXPECT_TRUE(arrives(local.file(dir) + "/back \"it's\" $y", "back\n")) << screen();

    // The File List Browser's picked entry: a directory to, a file from.
    FileListBrowser& fl = p->w().file_list;
    fl.directory.set(local.path());
    fl.file_name.set(dir);
    plexa::File_menu_copy_remote(fl);
    ASSERT_EQ(w.source_flag, 1);
    w.destination.set(remote.path() + "/second");
    w.copy_to.press();
    EXPECT_TRUE(arrives(remote.file("second/inner it's"), "inner\n")) << screen();
    EXPECT_EQ(p->board().rfind("scp -r "), p->board().rfind("scp "));

    fl.file_name.set(file);
    w.destination.set(remote_dir);
    w.copy_to.press();
    EXPECT_NE(p->board().rfind("scp '"), std::string::npos);
    local.write(file, "changed\n");
    w.source.set(remote.file("back \"it's\" $y"));
    w.copy_from.press();  // over the picked file
    EXPECT_TRUE(arrives(local.file(file), "back\n")) << screen();
    EXPECT_FALSE(file_exists(p->startup().file("canary")));
}

INSTANTIATE_TEST_SUITE_P(
    Shells, RemoteCopyTest,
    ::testing::Values(
        ShellCase{"/bin/bash", ".bash_profile", "PS1='bash$ '\nPATH=\"$HOME/bin:$PATH\"\n"},
        ShellCase{"/usr/bin/tcsh", ".tcshrc", "set prompt='tcsh% '\nset path = ( ~/bin $path )\n"}),
    [](const auto& param_info) {
        std::string s = param_info.param.shell;
        return s.substr(s.rfind('/') + 1);
    });

}  // namespace
