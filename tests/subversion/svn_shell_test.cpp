// The Subversion menu and windows against a real repository (svnadmin on a
// temporary directory, file:// URLs) through a real shell in the pane, bash
// and tcsh: checkout into the selected directory, add, commit, update, copy
// to tags/, diff, log, status, revert and delete, each checked with svn and
// svnlook. Names and messages hold the shells' special characters; none of
// them may run a command of its own (no canary file appears) and each
// message reaches the repository byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

#include "filetree/construction.h"
#include "filetree/file_tree.h"
#include "subversion/subversion_menu.h"
#include "subversion/subversion_windows.h"
#include "support/program.h"
#include "text/quote.h"
#include "ui/windows/checkout_from_repository.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/subversion_branch_tag.h"
#include "ui/windows/subversion_commit.h"

using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::Program;

namespace {

std::string q(const std::string& s) {
    return plexa::quote_word(s, false);
}

// A command's standard output (through /bin/sh).
std::string output_of(const std::string& command) {
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    if (!f) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
    pclose(f);
    return out;
}

struct ShellCase {
    const char* shell;
    std::vector<std::pair<std::string, std::string>> home_files;
};

class SvnShell : public ::testing::TestWithParam<ShellCase> {
protected:
    void SetUp() override {
        if (access(GetParam().shell, X_OK) != 0) GTEST_SKIP() << GetParam().shell;
        if (access("/usr/bin/svnadmin", X_OK) != 0) GTEST_SKIP() << "no svnadmin";
        repo = tmp.file("repo");
        url = "file://" + repo;
        ASSERT_EQ(system(("svnadmin create " + q(repo)).c_str()), 0);
        const std::string layout = tmp.file("layout");
        ASSERT_EQ(system(("mkdir -p " + q(layout) + "/trunk " + q(layout) + "/branches " +
                          q(layout) + "/tags")
                             .c_str()),
                  0);
        plexa_test::write_file(layout + "/trunk/hello.txt", "hello\n");
        ASSERT_EQ(system(("svn import -q -m init " + q(layout) + " " + q(url)).c_str()), 0);
        p = std::make_unique<Program>(GetParam().shell, GetParam().home_files);
        ASSERT_TRUE(p->status_file_has("C:" + p->startup().path())) << screen();
    }

    std::string screen() { return p->w().base.term.screen_text(); }
    ui::TreeCanvas& tree() { return p->w().file_tree.canvas; }
    std::string youngest() { return output_of("svnlook youngest " + q(repo)); }
    std::string log_message(int rev) {
        return output_of("svnlook log -r " + std::to_string(rev) + " " + q(repo));
    }
    std::string status(const std::string& path) { return output_of("svn status " + q(path)); }
    // A commit runs in the background: the working copy is its own again
    // once the commit has recorded revision rev for file there and let go
    // of the copy's lock.
    bool committed(const std::string& file, int rev) {
        return output_of("svn info --show-item last-changed-revision " + q(file)) ==
                   std::to_string(rev) + "\n" &&
               output_of("svn status " + q(wc) + " | grep -c '^..L'") == "0\n";
    }
    // Roots the tree at dir again and selects the entry name of it ("" for
    // the root itself).
    void select(const std::string& dir, const std::string& name = "") {
        plexa::SetRootDisplay(dir);
        ui::TreeNode* r = tree().roots().back();
        tree().deselect_all();
        if (name.empty()) {
            tree().select(r);
            return;
        }
        for (ui::TreeNode* c : r->children())
            if (plexa::file_record(c)->name == name) tree().select(c);
        ASSERT_EQ(tree().selection_count(), 1u) << name;
    }
    bool canary_anywhere() {
        for (const std::string& d : {wc, p->startup().path(), p->home().path(), tmp.path()})
            if (file_exists(d + "/canary")) return true;
        return false;
    }
    bool wait(const std::function<bool()>& pred) { return headless().wait_for(pred, 30000); }

    plexa_test::TempDir tmp;
    std::string repo, url, wc;
    std::unique_ptr<Program> p;
};

TEST_P(SvnShell, CheckOutChangeCommitUpdateAndTagFromTheTree) {
    // Checkout into the selected directory, its name hostile too.
    plexa_test::TempDir work;
    const std::string wc_name = "wc it's $x `y`";
    wc = work.file(wc_name);
    ASSERT_EQ(mkdir(wc.c_str(), 0755), 0);
    select(work.path(), wc_name);
    CheckoutFromRepository& co = p->w().checkout;
    co.urls[0].set(url + "/trunk");
    co.checkout.press();
    EXPECT_EQ(co.destination.value(), wc);
    EXPECT_EQ(co.left_footer(), "svn checkout started in the terminal");
    ASSERT_TRUE(wait([&] { return file_exists(wc + "/hello.txt"); })) << screen();
    EXPECT_NE(p->board().find("svn checkout \"" + url + "/trunk\" "), std::string::npos);

    // Add a file whose name would run code.
    const std::string added = "new $(touch canary) `touch canary` !1 'q\" x.txt";
    plexa_test::write_file(wc + "/" + added, "new\n");
    select(wc, added);
    plexa::SubversionMenuAdd();
    EXPECT_EQ(p->w().file_tree.left_footer(), "");
    ASSERT_TRUE(wait([&] { return status(wc + "/" + added).rfind("A ", 0) == 0; })) << screen();

    // Commit the working copy with a message full of the shells' specials.
    const std::string message = "fix `touch canary` $(touch canary) $HOME !1 !! \"dq\" 'sq' \\ & ;";
    select(wc);
    plexa::SubversionMenuCommit();
    SubversionCommit& ci = p->w().svn_commit;
    ASSERT_TRUE(ci.shown());
    ci.message.set(message);
    ci.commit.press();
    EXPECT_EQ(ci.left_footer(), "svn commit started in the terminal");
    ASSERT_TRUE(wait([&] { return youngest() == "2\n"; })) << screen();
    EXPECT_EQ(log_message(2), message + "\n");
    ASSERT_TRUE(wait([&] { return committed(wc + "/" + added, 2); })) << screen();

    // A message that names a file in the shell's directory is still a message.
    p->startup().write("notes", "");
    plexa_test::write_file(wc + "/hello.txt", "hello\nchanged line\n");
    select(wc, "hello.txt");
    ci.message.set("notes");
    ci.commit.press();
    ASSERT_TRUE(wait([&] { return youngest() == "3\n"; })) << screen();
    EXPECT_EQ(log_message(3), "notes\n");
    ASSERT_TRUE(wait([&] { return committed(wc + "/hello.txt", 3); })) << screen();

    // The copy is out of date after its commits until Update brings it to r3;
    // then Log shows the first message and the copy goes to tags/ as one
    // revision.
    select(wc);
    plexa::SubversionMenuUpdate();
    ASSERT_TRUE(wait([&] { return output_of("svn info --show-item revision " + q(wc)) == "3\n"; }))
        << screen();
    plexa::SubversionMenuLog();
    EXPECT_TRUE(p->screen_shows("\"dq\" 'sq'")) << screen();

    SubversionBranchTag& bt = p->w().svn_branch;
    plexa::SubversionMenuBranch();
    ASSERT_TRUE(bt.shown());
    bt.name.set(url + "/tags/rel 1.0");
    bt.message.set("tag it's `here` $(x) !1");
    bt.branch.press();
    EXPECT_EQ(bt.left_footer(), "svn copy started in the terminal");
    ASSERT_TRUE(wait([&] { return youngest() == "4\n"; })) << screen();
    EXPECT_EQ(log_message(4), "tag it's `here` $(x) !1\n");
    EXPECT_NE(output_of("svnlook tree " + q(repo) + " /tags").find(" rel 1.0/"), std::string::npos);
    EXPECT_EQ(output_of("svn cat " + q(url + "/tags/rel 1.0/hello.txt")), "hello\nchanged line\n");

    // A tag under a parent that is not there: svn refuses in the shell, the
    // repository stays as it is.
    bt.name.set(url + "/tags/missing/rel");
    bt.branch.press();
    EXPECT_TRUE(p->screen_shows("svn: E")) << screen();
    EXPECT_EQ(youngest(), "4\n");

    // Diff and Status on a changed file; Revert only when the user agrees.
    plexa_test::write_file(wc + "/hello.txt", "hello\nthird line\n");
    select(wc, "hello.txt");
    plexa::SubversionMenuDiff();
    EXPECT_TRUE(p->screen_shows("+third line")) << screen();
    headless().answers = {0};
    plexa::SubversionMenuRevert();
    ASSERT_EQ(headless().notices.size(), 1u);
    plexa::SubversionMenuStatusChanges();
    EXPECT_TRUE(p->screen_shows("M       " + wc + "/hello.txt")) << screen();
    EXPECT_EQ(status(wc + "/hello.txt").rfind("M ", 0), 0u);
    headless().answers = {1};
    plexa::SubversionMenuRevert();
    ASSERT_TRUE(wait([&] { return status(wc + "/hello.txt").empty(); })) << screen();
    EXPECT_EQ(plexa_test::read_file(wc + "/hello.txt"), "hello\nchanged line\n");

    // Status (All) lists the unchanged file; Delete schedules it for removal.
    plexa::SubversionMenuStatusAll();
    EXPECT_TRUE(p->screen_shows(wc + "/hello.txt")) << screen();
    plexa::SubversionMenuDelete();
    ASSERT_TRUE(wait([&] { return status(wc + "/hello.txt").rfind("D ", 0) == 0; })) << screen();

    EXPECT_FALSE(canary_anywhere());
}

// List and Checkout with a revision, the URL without and within quotes.
TEST_P(SvnShell, ListAndCheckoutAtARevision) {
    plexa_test::TempDir work;
    wc = work.file("old");
    ASSERT_EQ(mkdir(wc.c_str(), 0755), 0);
    plexa_test::write_file(tmp.file("extra"), "x");
    ASSERT_EQ(
        system(("svn import -q -m two " + q(tmp.file("extra")) + " " + q(url + "/trunk/extra.txt"))
                   .c_str()),
        0);
    CheckoutFromRepository& co = p->w().checkout;
    co.repository.set(1);
    co.urls[1].set(url + "/trunk");
    co.revision.set("1");
    co.list.press();
    EXPECT_NE(p->board().find("svn list  --revision 1 " + url + "/trunk &\n"), std::string::npos);
    EXPECT_TRUE(p->screen_shows("hello.txt")) << screen();
    // Two directories: a checkout into each, the second left in the field.
    const std::string other = work.file("other one");
    ASSERT_EQ(mkdir(other.c_str(), 0755), 0);
    plexa::SetRootDisplay(work.path());
    tree().deselect_all();
    for (ui::TreeNode* c : tree().roots().back()->children()) tree().select(c);
    co.checkout.press();
    EXPECT_EQ(co.left_footer(), "2 svn checkout commands started in the terminal");
    EXPECT_EQ(co.destination.value(), other);
    EXPECT_NE(p->board().find("svn checkout  --revision 1 \"" + url + "/trunk\" "),
              std::string::npos);
    for (const std::string& d : {wc, other}) {
        ASSERT_TRUE(wait([&] { return file_exists(d + "/hello.txt"); })) << screen();
        EXPECT_FALSE(file_exists(d + "/extra.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shells, SvnShell,
    ::testing::Values(ShellCase{"/bin/bash", {{".bash_profile", "PS1='bash$ '\n"}}},
                      ShellCase{"/usr/bin/tcsh", {{".tcshrc", "set prompt='tcsh% '\n"}}}),
    [](const auto& param_info) {
        std::string s = param_info.param.shell;
        return s.substr(s.rfind('/') + 1);
    });

}  // namespace
