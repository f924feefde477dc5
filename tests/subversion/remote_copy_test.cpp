// The Remote copy window against a real OpenSSH server that the test starts
// on 127.0.0.1 and a free port, with a host key, a client key and its
// authorized_keys made in the test's temporary directory (no password, no
// agent; the host key is answered by a known_hosts file the test writes).
// The pane's shell (bash and tcsh) runs the typed scp, which finds the test's
// ssh configuration through a small scp on the shell's PATH that names it
// (ssh reads its own files from the password file's home, not $HOME). Files
// and directories go both ways, from the tree's selection and from the File
// List Browser's picked file; names hold blanks and quotes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "filelist/operations.h"
#include "filetree/construction.h"
#include "filetree/file_tree.h"
#include "filetree/tree_operations.h"
#include "subversion/subversion_windows.h"
#include "support/program.h"
#include "support/sshd.h"
#include "text/quote.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/remote_copy.h"

using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::Program;
using plexa_test::read_file;

namespace {

std::string q(const std::string& s) {
    return plexa::quote_word(s, false);
}

struct ShellCase {
    const char* shell;
    const char* rc_name;
    const char* rc;  // puts $HOME/bin first on the path
};

class RemoteCopyTest : public ::testing::TestWithParam<ShellCase> {
protected:
    void SetUp() override {
        if (access(GetParam().shell, X_OK) != 0) GTEST_SKIP() << GetParam().shell;
        unsetenv("SSH_AUTH_SOCK");
        sshd = std::make_unique<plexa_test::TestSshd>();
        if (!sshd->ok()) GTEST_SKIP() << sshd->why();
        const std::string scp =
            "#!/bin/sh\nexec /usr/bin/scp -F " + q(sshd->client_config()) + " \"$@\"\n";
        p = std::make_unique<Program>(
            GetParam().shell,
            std::vector<std::pair<std::string, std::string>>{{GetParam().rc_name, GetParam().rc}});
        ASSERT_EQ(mkdir(p->home().file("bin").c_str(), 0755), 0);
        p->home().write("bin/scp", scp);
        ASSERT_EQ(chmod(p->home().file("bin/scp").c_str(), 0755), 0);
        ASSERT_TRUE(p->status_file_has("C:" + p->startup().path())) << screen();
        RemoteCopy& w = p->w().remote_copy;
        w.user.set(sshd->user());
        w.host.set(plexa_test::TestSshd::kAlias);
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

    plexa_test::TempDir local, remote;
    std::unique_ptr<plexa_test::TestSshd> sshd;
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
        // tcsh hashes its path when it starts, before the test writes ~/bin/scp:
        // the alias finds the wrapper whenever the shell got there first.
        ShellCase{"/usr/bin/tcsh", ".tcshrc",
                  "set prompt='tcsh% '\nset path = ( ~/bin $path )\nalias scp ~/bin/scp\n"}),
    [](const auto& param_info) {
        std::string s = param_info.param.shell;
        return s.substr(s.rfind('/') + 1);
    });

}  // namespace
