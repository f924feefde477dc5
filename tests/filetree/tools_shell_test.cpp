// The tool windows' typed commands and scripts run by a real bash and a real
// tcsh in the pane of the whole program, on files whose names hold a blank,
// quotes, "$", a backquote, "!", a newline and a leading "-": each command
// acts on exactly the selected files, and no name runs as a command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/shell_run.h"
#include "filetree/construction.h"
#include "filetree/tree_state.h"
#include "support/program.h"
#include "support/shell_runs.h"
#include "text/quote.h"
#include "ui/windows/base_window.h"
#include "ui/windows/concatenate_files.h"
#include "ui/windows/execute_unix_command.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/pack_unpack_tar.h"

using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::Program;
using plexa_test::read_file;
using plexa_test::write_file;
namespace fs = std::filesystem;

namespace {

// Each would make a file named CANARY if the shell took it for code.
const std::vector<std::string> kHostile = {
    "a b",
    "it's",
    "q\"uote",
    "$(touch CANARY)",
    "`touch CANARY`",
    "x!ls",
    "new\nline",
    "-rf",
    "semi;touch CANARY",
    "back\\slash",
    "$HOME dollar",
    "'; touch CANARY; '",
};

// One shell to run the suite with. home_files pairs a start-up file's name with its content, which
// gives the shell a known prompt.
struct ShellCase {
    const char* shell;
    std::vector<std::pair<std::string, std::string>> home_files;
};

// Path below dir -> content ("/" for a directory).
std::map<std::string, std::string> tree_of(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // Keys are relative to dir, so two trees in different places compare equal when their
        // names and contents agree.
        const std::string rel = fs::relative(e.path(), dir).string();
        out[rel] = e.is_directory() ? "/" : read_file(e.path().string());
    }
    return out;
}

// Looks at every depth for an entry named exactly CANARY. The hostile names that merely contain
// the word, such as "$(touch CANARY)", don't count.
bool canary_in(const std::string& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename() == "CANARY") return true;
    return false;
}

// Runs the whole program with one shell in its pane. A test makes files below top, shows them with
// set_root, selects with pick and presses a button, then calls wait_for_shell before it looks at
// the disk, because the shell works on its own time.
class ToolsInShell : public ::testing::TestWithParam<ShellCase> {
protected:
    void SetUp() override {
        if (access(GetParam().shell, X_OK) != 0) GTEST_SKIP() << GetParam().shell;
        p = std::make_unique<Program>(GetParam().shell, GetParam().home_files);
        // Waits for the shell to report its start directory, so that nothing is typed before its
        // start-up files have run.
        ASSERT_TRUE(p->status_file_has("C:" + p->startup().path())) << screen();
        // The tree's root is one level below tmp, which keeps the markers, logs and helper scripts
        // beside the tree and out of its nodes.
        top = tmp.file("top");
        ASSERT_EQ(mkdir(top.c_str(), 0755), 0);
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, and then no program was made.
        if (!p) return;
        // A stray command could leave its canary in the shell's directory, in the home or near the
        // files, so all three are searched after each test, whatever the test itself checked.
        EXPECT_FALSE(canary_in(tmp.path())) << screen();
        EXPECT_FALSE(canary_in(p->startup().path()));
        EXPECT_FALSE(canary_in(p->home().path()));
    }
    std::string screen() { return p->w().base.term.screen_text(); }
    ui::TreeCanvas& tree() { return p->w().file_tree.canvas; }
    // Finds a direct child by its exact label. A missing one is recorded as a failure and gives
    // null, with control bytes made visible in the message.
    ui::TreeNode* child(ui::TreeNode* n, const std::string& label) {
        for (ui::TreeNode* c : n->children())
            if (c->label() == label) return c;
        ADD_FAILURE() << "no child " << plexa_test::visible(label);
        return nullptr;
    }
    ui::TreeNode* set_root() {
        plexa::SetRootDisplay(top);
        return tree().roots().empty() ? nullptr : tree().roots().back();
    }
    void pick(const std::vector<ui::TreeNode*>& nodes) {
        tree().deselect_all();
        // The flag adds the node to the selection instead of replacing it, so the nodes end up
        // selected in the order given. The concatenation test relies on that order.
        for (ui::TreeNode* n : nodes) tree().click(n, true);
    }
    void expand(ui::TreeNode* n) {
        tree().click(n);
        tree().double_click(n);
    }
    // Everything typed before has run once the shell has made this file.
    void wait_for_shell(const std::string& marker) {
        // The marker must not exist yet, or the wait ends at once and proves nothing. A test that
        // uses a name twice has to unlink it in between.
        const std::string path = tmp.file(marker);
        // The path is typed without quotes, so marker names must be plain words. If an earlier
        // command still runs, the line waits in the terminal until the shell reads it.
        ASSERT_TRUE(plexa::type_into_shell("touch " + path + "\n"));
        ASSERT_TRUE(headless().wait_for([&] { return file_exists(path); })) << screen();
    }

    // The shell's line editor reads the terminal.
    bool at_prompt() {
        // A line editor switches canonical input off while it reads keys, and the shell puts it
        // back on for the commands it runs. Asking for the shell in front as well rules out some
        // other program that has switched it off. Gives false if the wait runs out.
        return headless().wait_for([&] {
            termios modes{};
            bool front = false;
            return p->w().base.term.line_state(modes, front) && front && !(modes.c_lflag & ICANON);
        });
    }

    // Declared before p, so it is destroyed after it: the program ends before its files are
    // removed.
    plexa_test::TempDir tmp;
    std::unique_ptr<Program> p;
    std::string top;
};

TEST_P(ToolsInShell, PackThenUnpackGivesTheTreeBack) {
    const std::string src = top + "/src", sub = src + "/s u$b'`x`!", other = top + "/other";
    // Parents come before children in this list because mkdir makes one level at a time.
    for (const std::string& d : {src, sub, other, top + "/wo rk'$x", top + "/ou`t`!"})
        ASSERT_EQ(mkdir(d.c_str(), 0755), 0) << d;
    for (const std::string& n : kHostile) {
        write_file(src + "/" + n, "src " + n);
        write_file(sub + "/" + n, "sub " + n);
    }
    write_file(other + "/-lead it's!", "lead");
    write_file(other + "/new\nline $x", "nl");
    ui::TreeNode* r = set_root();
    ASSERT_NE(r, nullptr);
    ui::TreeNode* oth = child(r, "other");
    // Only nodes already on the canvas can be picked, so the directory is opened before its files
    // are selected.
    expand(oth);
    PackUnpackUsingTar& t = p->w().tar;

    pick({child(r, "wo rk'$x")});
    // Takes the selected directory as the destination. The files to pack are picked afterwards,
    // since both steps read the same selection.
    t.get_destination.press();
    ASSERT_EQ(t.destination.value(), top + "/wo rk'$x");
    t.tar_file.set("pack.tar");
    pick({child(r, "src"), child(oth, "-lead it's!"), child(oth, "new\nline $x")});
    t.pack.press();
    ASSERT_EQ(t.left_footer(), "");
    // The archive must be complete before its directory is opened below, or pack.tar might not be
    // among the children.
    wait_for_shell("packed");

    ui::TreeNode* work = child(r, "wo rk'$x");
    expand(work);
    pick({child(r, "ou`t`!")});
    t.get_destination.press();
    pick({child(work, "pack.tar")});
    t.unpack.press();
    ASSERT_EQ(t.left_footer(), "");
    wait_for_shell("unpacked");

    // A packed directory's contents land directly in the destination, without a leading "src/",
    // and loose files land under their own names. That makes 12 files, the subdirectory with its
    // 12, and the 2 loose files: 27 entries.
    auto expected = tree_of(src);
    expected["-lead it's!"] = "lead";
    expected["new\nline $x"] = "nl";
    EXPECT_EQ(tree_of(top + "/ou`t`!"), expected) << screen();
}

TEST_P(ToolsInShell, PackIntoAMissingDirectoryPacksNothing) {
    ASSERT_EQ(mkdir((top + "/d").c_str(), 0755), 0);
    write_file(top + "/d/f", "f");
    ui::TreeNode* r = set_root();
    PackUnpackUsingTar& t = p->w().tar;
    // Set by hand, since a directory that doesn't exist has no node to pick.
    t.destination.set(top + "/gone 'x'");
    t.tar_file.set("pack.tar");
    pick({child(r, "d")});
    t.pack.press();
    // Absence means something only once the script is over, and the marker is typed after it.
    wait_for_shell("done");
    // The failed cd ended the script: no tar file in the shell's directory.
    EXPECT_FALSE(file_exists(p->startup().file("pack.tar"))) << screen();
}

// The null-separated words of the log, sorted: lines in the background may
// finish in any order.
std::vector<std::string> words_of(const std::string& log) {
    std::vector<std::string> got;
    const std::string s = read_file(log);
    for (size_t at = 0; at < s.size();) {
        const size_t end = s.find('\0', at);
        got.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    std::sort(got.begin(), got.end());
    return got;
}

TEST_P(ToolsInShell, ExecuteActsOnExactlyTheSelectedFiles) {
    const std::string log = tmp.file("log"), rec = tmp.file("rec");
    // The helper appends each argument it gets, ended by a null byte. A newline can be part of a
    // file name but a null can't, so the words can be split again without doubt. Appending lets
    // many runs share one log.
    write_file(rec, "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\" >> " + log + "; done\n");
    ASSERT_EQ(chmod(rec.c_str(), 0755), 0);
    for (const std::string& n : kHostile) write_file(top + "/" + n, "");
    ui::TreeNode* r = set_root();
    ExecuteUnixCommand& e = p->w().execute_unix;
    e.command.set(rec);
    // Only the foreground run passes this word on, after the path. The background run must log the
    // paths alone.
    e.prefix.set("extra");
    // A control byte of a name can only be typed while the shell's line
    // editor reads the terminal, so the name with a newline runs alone, at
    // the prompt; the others run as one batch of lines.
    std::vector<std::string> batch, alone{"new\nline"};
    for (const std::string& n : kHostile)
        if (n != alone[0]) batch.push_back(n);

    // The batch has 11 names, so the foreground run logs 22 words and the background run 11. The
    // lone name gives 2 and 1.
    for (const auto* names : {&batch, &alone}) {
        std::vector<ui::TreeNode*> picked;
        std::vector<std::string> paths, with_prefix;
        for (const std::string& n : *names) {
            picked.push_back(child(r, n));
            paths.push_back(top + "/" + n);
            with_prefix.push_back(top + "/" + n);
            with_prefix.push_back("extra");
        }
        std::sort(paths.begin(), paths.end());
        std::sort(with_prefix.begin(), with_prefix.end());
        pick(picked);

        ASSERT_TRUE(at_prompt());
        e.execute_fg.press();
        ASSERT_EQ(e.left_footer(), "");
        // Foreground commands finish in the order typed, so the marker proves that the log is
        // complete.
        wait_for_shell("fg");
        EXPECT_EQ(words_of(log), with_prefix) << screen();
        ASSERT_EQ(unlink(log.c_str()), 0);

        ASSERT_TRUE(at_prompt());
        e.execute_bg.press();
        // Here a marker wouldn't do, because the shell reads on while background jobs still run.
        // The number of logged words is awaited instead.
        ASSERT_TRUE(headless().wait_for([&] { return words_of(log).size() == paths.size(); }))
            << screen();
        EXPECT_EQ(words_of(log), paths);
        // The log is complete by now, but the shell may still have typed lines to read. This lets
        // it catch up before the log goes and the next round starts.
        wait_for_shell("bg");
        ASSERT_EQ(unlink(log.c_str()), 0);
        // Both markers are used again in the second round and must be gone by then.
        unlink(tmp.file("fg").c_str());
        unlink(tmp.file("bg").c_str());
    }
}

TEST_P(ToolsInShell, ConcatenateGzipAndGunzip) {
    const std::string out = top + "/ou`t`! $x";
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    std::string joined;
    for (const std::string& n : kHostile) {
        write_file(top + "/" + n, n + "\n");
        // The expected text follows the order of kHostile, which is also the order of selection
        // below.
        joined += n + "\n";
    }
    ui::TreeNode* r = set_root();
    std::vector<ui::TreeNode*> picked;
    for (const std::string& n : kHostile) picked.push_back(child(r, n));
    // The selected directory isn't joined: it is where the output file goes.
    picked.push_back(child(r, "ou`t`! $x"));
    ConcatenateFiles& c = p->w().concatenate;
    pick(picked);
    // Given plainly, so the program has to quote the blank, the quote and the "!" itself, unlike
    // the tar file field further down.
    c.output.set("all it's!.cat");
    c.run.press();
    ASSERT_EQ(c.left_footer(), "");
    wait_for_shell("joined");
    EXPECT_EQ(plexa_test::visible(read_file(out + "/all it's!.cat")), plexa_test::visible(joined))
        << screen();

    PackUnpackUsingTar& t = p->w().tar;
    t.destination.set(out);
    t.tar_file.set("all\\ it\\'s\\!.cat");  // typed: the user's own quoting
    t.gzip.press();
    ASSERT_EQ(t.left_footer(), "");
    wait_for_shell("zipped");
    // gzip replaces the file with the .gz one, so the plain file read at the end can only come
    // from gunzip.
    ASSERT_TRUE(file_exists(out + "/all it's!.cat.gz")) << screen();

    ui::TreeNode* o = child(r, "ou`t`! $x");
    // Opened only now, so that the .gz file is among the children.
    expand(o);
    pick({child(o, "all it's!.cat.gz")});
    t.gunzip.press();
    ASSERT_EQ(t.left_footer(), "");
    wait_for_shell("unzipped");
    EXPECT_EQ(read_file(out + "/all it's!.cat"), joined) << screen();
}

INSTANTIATE_TEST_SUITE_P(
    Shells, ToolsInShell,
    ::testing::Values(ShellCase{"/bin/bash", {{".bash_profile", "PS1='bash$ '\n"}}},
                      ShellCase{"/usr/bin/tcsh", {{".tcshrc", "set prompt='tcsh% '\n"}}}),
    [](const auto& param_info) {
        // A test name may hold just letters, digits and underscores, so the path is cut down to
        // its last part: "/usr/bin/tcsh" gives "tcsh".
        std::string s = param_info.param.shell;
        return s.substr(s.rfind('/') + 1);
    });

}  // namespace
