// The tool windows that act on the tree's selection, headless: Select Files,
// Copy To Selected Directory, Copy and Rename, the tar window's checks and
// scripts, and Concatenate's checks and script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "filetree/select_files.h"
#include "filetree/tools_openers.h"
#include "filetree/tree_tools.h"
#include "tree_fixture.h"
#include "ui/windows/base_window.h"
#include "ui/windows/concatenate_files.h"
#include "ui/windows/copy_and_rename.h"
#include "ui/windows/copy_to_selected_directory.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/execute_unix_command.h"
#include "ui/windows/pack_unpack_tar.h"
#include "ui/windows/select_files.h"

using namespace tree_test;
using namespace plexa;
using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::read_file;
using plexa_test::write_file;

namespace {

std::vector<std::string> selected_labels(ui::TreeCanvas& t) {
    return labels(t.selection());
}

// The rows fit a scan that takes hits from the left without overlap and asks whether the last one
// ends the name. In "aaa" the only hit for "aa" ends at 2, not at 3, so it fails; in "aaaa" the
// second hit ends at 4 and passes. MatchAll accepts a hit anywhere in the name.
TEST(NameMatches, ModesAndTheEndRule) {
    struct Case {
        const char* name;
        const char* pattern;
        int mode;
        bool match;
    } cases[] = {
        {"a.c", "c", MatchEnd, true},
        {"c.h", "c", MatchEnd, false},
        {"aaa", "aa", MatchEnd, false},
        {"aaaa", "aa", MatchEnd, true},
        {"abcabc", "bc", MatchEnd, true},
        {"readme", "read", MatchBeginning, true},
        {"xread", "read", MatchBeginning, false},
        {"xreadx", "read", MatchAll, true},
        {"re", "read", MatchAll, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name_matches(c.name, c.pattern, c.mode), c.match)
            << c.name << " " << c.pattern << " " << c.mode;
}

class SelectFilesTest : public TreeTest {
protected:
    // The files must exist before root() reads the directory, or child() finds no "src". The
    // fixture's double_click() clicks src first, so set-up may leave a selection behind; both
    // tests begin with deselect_all() for that reason.
    void SetUp() override {
        make_dir(tmp.file("d"));
        touch(tmp.file("d/a.c"));
        touch(tmp.file("d/b.h"));
        touch(tmp.file("d/readme.txt"));
        make_dir(tmp.file("d/src"));
        touch(tmp.file("d/src/x.c"));
        make_dir(tmp.file("d/lib"));
        touch(tmp.file("d/lib/y.c"));
        top = root(tmp.file("d"));
        src = child(top, "src");
        double_click(src);  // src is loaded, lib is not
    }
    SelectFiles& sf() { return w().select_files; }
    // Both are borrowed pointers to nodes of the canvas, good only while the tree keeps those
    // nodes.
    ui::TreeNode* top = nullptr;
    ui::TreeNode* src = nullptr;
};

// Each row runs one search from d. Target 1 leaves the directory src out, 0 takes files and
// directories, and 2 is tried on a directory. The two README rows differ only in case_sensitive,
// which turns a hit into none.
TEST_F(SelectFilesTest, SelectsTheMatchesBelowTheDirectory) {
    struct Case {
        const char* pattern;
        int match, case_sensitive, recursive, target;
        std::vector<std::string> selected;
    } cases[] = {
        {"c", MatchEnd, 0, 0, 1, {"a.c"}},  // src ends in c too, but is no file
        {"c", MatchEnd, 0, 0, 0, {"a.c", "src"}},
        {"README", MatchAll, 0, 0, 0, {"readme.txt"}},
        {"README", MatchAll, 1, 0, 0, {}},
        {".c", MatchEnd, 0, 1, 0, {"a.c", "x.c"}},  // lib is not loaded: y.c is not seen
        {"src", MatchAll, 0, 0, 2, {"src"}},
    };
    for (const Case& c : cases) {
        // The matches of the previous row are still selected here; the search needs d as its one
        // selected directory.
        tree().deselect_all();
        click(top);
        sf().search.set(c.pattern);
        sf().match.set(c.match);
        sf().case_sensitive.set(c.case_sensitive);
        sf().recursive.set(c.recursive);
        sf().target.set(c.target);
        sf().select.press();
        // A search without a hit has its own message, not a count of 0, so the row ends here.
        if (c.selected.empty()) {
            EXPECT_EQ(sf().left_footer(), "No match") << c.pattern;
            // Without a hit the searched directory stays selected. With hits it does not: no row's
            // expected list holds "d", so the matches take its place.
            EXPECT_EQ(selected_labels(tree()), std::vector<std::string>{"d"});
            continue;
        }
        EXPECT_EQ(sf().left_footer(), "Number of selections " + std::to_string(c.selected.size()))
            << c.pattern;
        // Comparing vectors checks the order as well: a.c has to come before src, and before x.c
        // from the subdirectory.
        EXPECT_EQ(selected_labels(tree()), c.selected) << c.pattern;
    }
}

// Every press but the last has one cause less than the one before or a different one, so the
// footers also fix the order of the checks: the search string first, then an empty selection, then
// what is selected.
TEST_F(SelectFilesTest, Refusals) {
    tree().deselect_all();
    sf().select.press();
    EXPECT_EQ(sf().left_footer(), "No search string specified");
    sf().search.set("c");
    sf().select.press();
    EXPECT_EQ(sf().left_footer(), "No file selected");
    // One selected node is not enough, it has to be a directory.
    click(child(top, "a.c"));
    sf().select.press();
    EXPECT_EQ(sf().left_footer(), "Select one directory");
    click(top);
    // The second argument adds src to the selection, which makes two directories.
    click(src, true);
    sf().select.press();
    EXPECT_EQ(sf().left_footer(), "Select one directory");
}

// The source is checked before the destination: nothing is selected during the first three
// presses, yet their footers speak of the source file. A later press can therefore reach the
// destination check only once file_name names a usable file.
TEST_F(TreeTest, CopyToSelectedDirectory) {
    make_dir(tmp.file("dest"));
    write_file(tmp.file("x"), "new\n");
    write_file(tmp.file("dest/x"), "old\n");
    write_file(tmp.file("y"), "why\n");
    ui::TreeNode* r = root(tmp.path());
    ui::TreeNode* dest = child(r, "dest");
    CopyToSelectedDirectory& c = w().copy_to_selected;

    c.copy.press();
    EXPECT_EQ(c.left_footer(), "Source file not specified");
    // A path that does not exist and a path that is a directory get the same refusal.
    c.file_name.set(tmp.file("nothing"));
    c.copy.press();
    EXPECT_EQ(c.left_footer(), "Illegal file");
    c.file_name.set(tmp.file("dest"));
    c.copy.press();
    EXPECT_EQ(c.left_footer(), "Illegal file");
    c.file_name.set(tmp.file("x"));
    c.copy.press();
    EXPECT_EQ(c.left_footer(), "Specify one destination directory");
    // The directory must be the whole selection; a regular file beside it is refused too, even
    // though only one directory is picked.
    click(dest);
    click(child(r, "y"), true);
    c.copy.press();
    EXPECT_EQ(c.left_footer(), "Specify one destination directory");

    // A click without the second argument replaces the selection of dest and y, so the destination
    // check passes and the existing dest/x is what stops the copy.
    click(dest);
    c.copy.press();
    EXPECT_EQ(c.left_footer(), "File already exists");
    EXPECT_EQ(read_file(tmp.file("dest/x")), "old\n");
    // dest/x is on disk, but dest was never opened in the tree and so has no child nodes. The
    // refused copy must not add one.
    EXPECT_TRUE(dest->children().empty());

    c.file_name.set(tmp.file("y"));
    c.copy.press();
    EXPECT_EQ(c.left_footer(), "");
    EXPECT_EQ(read_file(tmp.file("dest/y")), "why\n");
    // Only the new file gets a node. dest/x is on disk as well but is not listed, so the copy adds
    // its own node and does not load the directory. The ASSERT guards the index on the next line.
    ASSERT_EQ(labels(dest->children()), std::vector<std::string>{"y"});
    EXPECT_EQ(path(dest->children()[0]), tmp.file("dest/y"));
}

TEST_F(TreeTest, CopyAndRename) {
    make_dir(tmp.file("dest"));
    write_file(tmp.file("f"), "data\n");
    write_file(tmp.file("dest/taken"), "old\n");
    ui::TreeNode* r = root(tmp.path());
    ui::TreeNode* dest = child(r, "dest");
    CopyAndRename& c = w().copy_and_rename;

    // Here the selection carries both ends of the copy: the directory is the destination and the
    // regular file is the source. The opener proposes the file's name, "f", although dest was
    // picked first.
    click(dest);
    click(child(r, "f"), true);
    open_copy_rename();
    EXPECT_EQ(c.new_name.value(), "f");
    EXPECT_TRUE(c.shown());

    // Each row breaks one condition and keeps the others valid, so its footer can come from that
    // condition alone. The picks are labels of children of the root.
    struct Refusal {
        const char* name;
        std::vector<const char*> picks;
        const char* footer;
    } refusals[] = {
        {"", {"dest", "f"}, "New name not specified"},
        {"../f2", {"dest", "f"}, "A name may not hold \"/\" nor be \".\" or \"..\""},
        {"..", {"dest", "f"}, "A name may not hold \"/\" nor be \".\" or \"..\""},
        {"g", {"f"}, "Specify one destination directory"},
        {"g", {"dest"}, "Select one file to copy"},
        {"taken", {"dest", "f"}, "File already exists"},
    };
    for (const Refusal& x : refusals) {
        tree().deselect_all();
        // Every click adds, so the row's picks build up on the selection emptied just above.
        for (const char* p : x.picks) click(child(r, p), true);
        c.new_name.set(x.name);
        c.copy.press();
        EXPECT_EQ(c.left_footer(), x.footer) << x.name;
    }
    EXPECT_EQ(read_file(tmp.file("dest/taken")), "old\n");
    // Joined to dest, "../f2" would have landed here, one level above the chosen directory.
    EXPECT_FALSE(file_exists(tmp.file("f2")));
    // dest/taken exists on disk, but dest is not loaded; a child node here could only come from a
    // refused copy.
    EXPECT_TRUE(dest->children().empty());

    c.new_name.set("g");
    // This plain click drops what the last refusal left selected before f is added again.
    click(dest);
    click(child(r, "f"), true);
    c.copy.press();
    EXPECT_EQ(c.left_footer(), "");
    EXPECT_EQ(read_file(tmp.file("dest/g")), "data\n");
    // "taken" is not listed: as with the other copy window, only the copied file gains a node.
    EXPECT_EQ(labels(dest->children()), std::vector<std::string>{"g"});
}

// The scripts line by line, as the shell will read them.
TEST(Scripts, PackUnpackAndConcatenate) {
    // One directory, one regular file, and a third node whose kind is left at the default of
    // WalkedNode, so that the scripts show what happens to a node that is neither of the first
    // two.
    std::vector<WalkedNode> nodes(3);
    nodes[0].path = "/p/src";
    nodes[0].name = "src";
    nodes[0].kind = NodeKind::Directory;
    nodes[1].path = "/p/doc/a.txt";
    nodes[1].name = "a.txt";
    nodes[1].kind = NodeKind::Regular;
    nodes[2].path = "/p/fifo";
    nodes[2].name = "fifo";
    // With the third argument false, paths in the archive are relative: a directory is entered
    // with -C and packed as ".", a file is packed by its bare name from its parent. The third node
    // is left out.
    EXPECT_EQ(pack_script("out.tar", "", false, nodes, false),
              "# Plexa pack files using tar\n\ntar cfv out.tar \\\n-C '/p/src' . \\\n"
              "-C '/p/doc' 'a.txt'\n");
    // With it true, full quoted paths are written and the third node is listed too. A destination
    // adds a cd line, whose "|| exit 1" keeps tar from running in the wrong directory.
    EXPECT_EQ(pack_script("out.tar", "/tmp", true, nodes, false),
              "# Plexa pack files using tar\n\ncd '/tmp' || exit 1\ntar cfv out.tar \\\n"
              "'/p/src' \\\n'/p/doc/a.txt' \\\n'/p/fifo'\n");
    // A name tar would take for an option, and the csh family's "!".
    nodes.resize(2);
    nodes[1].path = "/p/-x!";
    nodes[1].name = "-x!";
    // The "./" in front stops tar from reading "-x!" as an option. The last argument asks for csh
    // quoting, where "!" needs a backslash even inside single quotes. The "~/" stays outside the
    // quotes because a shell does not expand a quoted tilde.
    EXPECT_EQ(pack_script("o.tar", "~/out", false, nodes, true),
              "# Plexa pack files using tar\n\ncd ~/'out' || exit 1\ntar cfv o.tar \\\n"
              "-C '/p/src' . \\\n-C '/p' './-x\\!'\n");
    // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
    // quote is written, and it is opened again.
    EXPECT_EQ(unpack_script("", "/t/it's.tar", false),
              "# Plexa unpack file\n\ntar xfv '/t/it'\\''s.tar'\n\n");
    // A first argument of 0 means whole files through cat; 20, below, takes the first 20 lines of
    // each with head. A name with a leading "-" gets "./" here as well.
    EXPECT_EQ(concatenate_script(0, {"/a/x", "/a/y"}, "all.txt", false),
              "# Plexa concatenate files\n\ncat  \\\n'/a/x' \\\n'/a/y' > 'all.txt'\n");
    EXPECT_EQ(concatenate_script(20, {"/a/x", "-y"}, "/o/all", false),
              "# Plexa concatenate files\n\nhead -20  \\\n'/a/x' \\\n'./-y' > '/o/all'\n");
}

// A tree of one root over tmp, nodes picked by name, and the script file.
class PickTest : public TreeTest {
protected:
    // Selects the named children of r in the order given; some tests depend on that order. An
    // empty list leaves nothing selected. A derived SetUp() must have set r first.
    void pick(std::vector<const char*> names) {
        tree().deselect_all();
        for (const char* n : names) click(child(r, n), true);
    }
    // TarTest points home_dir at tmp and ConcatenateTest points startup_dir there, and both then
    // look for the script at this one path.
    std::string script() { return tmp.file(".plexa-script"); }
    ui::TreeNode* r = nullptr;
};

class TarTest : public PickTest {
protected:
    // home_dir is redirected so that a script lands in the temporary directory. The tar files are
    // empty, as no test of this class gets as far as unpacking one.
    void SetUp() override {
        home_dir = tmp.path();
        make_dir(tmp.file("d"));
        make_dir(tmp.file("e"));
        touch(tmp.file("f.tar"));
        touch(tmp.file("g.tar"));
        r = root(tmp.path());
    }
    PackUnpackUsingTar& t() { return w().tar; }
};

TEST_F(TarTest, RefusalsWriteNoScript) {
    struct Case {
        // The handlers are called directly with the window, so a row can name the action it tries
        // without a button.
        void (*handler)(PackUnpackUsingTar&);
        std::vector<const char*> picks;
        const char* tar_file;
        const char* destination;
        const char* footer;
    } cases[] = {
        {MakeTarFileRun, {"d"}, "", "", "Tar file name not specified"},
        {MakeTarFileRun, {}, "o.tar", "", "No file selected"},
        {PackUnpackUsingTarUnpack, {}, "", "", "No file selected"},
        {PackUnpackUsingTarUnpack, {"f.tar", "g.tar"}, "", "", "Select one tar file to unpack"},
        {PackUnpackUsingTarUnpack, {"f.tar", "d"}, "", "", "Select one tar file to unpack"},
        {PackUnpackGunzip, {"d"}, "", "", "Select one zipped file to unzip"},
        {PackUnpackGunzip, {}, "", "", "No file selected"},
        {PackUnpackGzip, {}, "o.tar", "", "Destination directory name not specified"},
        {PackUnpackGzip, {}, "", "/tmp", "Tar file name not specified"},
        {PackUnpackGetDestDir, {}, "", "", "No file selected"},
        {PackUnpackGetDestDir, {"d", "e"}, "", "", "Select one destination directory"},
        {PackUnpackGetDestDir, {"d", "f.tar"}, "", "", "Select one destination directory"},
    };
    for (const Case& c : cases) {
        pick(c.picks);
        // Both fields are set in every row, also to "", so that nothing carries over from the row
        // before.
        t().tar_file.set(c.tar_file);
        t().destination.set(c.destination);
        c.handler(t());
        EXPECT_EQ(t().left_footer(), c.footer);
    }
    // One check after the loop is enough: tmp is new for each test, so a script written by any row
    // would still be there.
    EXPECT_FALSE(file_exists(script()));
    // A node whose file is gone stops Pack before anything is written.
    ASSERT_EQ(rmdir(tmp.file("e").c_str()), 0);
    // The node of e stays in the tree after the rmdir, so pick() still finds it. d is intact, yet
    // the whole pack is refused, not only the missing part.
    pick({"d", "e"});
    t().tar_file.set("o.tar");
    t().pack.press();
    EXPECT_EQ(t().left_footer(), "Illegal file");
    EXPECT_FALSE(file_exists(script()));
}

TEST_F(TarTest, GetDestinationFillsTheFieldAndDeselects) {
    open_tar_window();
    EXPECT_EQ(t().right_footer(), "Tar command executes in terminal window");
    pick({"d"});
    t().get_destination.press();
    EXPECT_EQ(t().left_footer(), "");
    EXPECT_EQ(t().destination.value(), tmp.file("d"));
    // Pack works on the selection, so a destination left selected would be packed along with the
    // files picked next.
    EXPECT_FALSE(child(r, "d")->selected());
}

TEST_F(TarTest, PackWritesAnExecutableScript) {
    pick({"d"});
    t().tar_file.set("o.tar");
    t().pack.press();
    EXPECT_EQ(t().left_footer(), "");
    struct stat st {};
    ASSERT_EQ(stat(script().c_str(), &st), 0);
    // The mask drops the file type but keeps the set-id and sticky bits, which must be clear.
    // Under the common umask of 022 a file created with 0775 would end as 0755, so the mode is
    // checked in full.
    EXPECT_EQ(st.st_mode & 07777, 0775u);
    // The destination field is empty, hence no cd line; the directory is entered with -C and
    // packed as ".".
    EXPECT_EQ(read_file(script()),
              "# Plexa pack files using tar\n\ntar cfv o.tar \\\n-C '" + tmp.file("d") + "' .\n");
    // What is remembered is the path of the script, not the tar command in it.
    EXPECT_EQ(w().defaults.last_command.value(), script());
}

class ConcatenateTest : public PickTest {
protected:
    void SetUp() override {
        startup_dir = tmp.path();
        make_dir(tmp.file("out"));
        make_dir(tmp.file("out2"));
        write_file(tmp.file("x"), "x\n");
        write_file(tmp.file("y"), "y\n");
        r = root(tmp.path());
        // A relative output name is resolved against this directory when none is selected, so "x"
        // means tmp's own x in the tests below.
        W().base.cwd.set(tmp.path());
    }
    ConcatenateFiles& c() { return w().concatenate; }
};

// x is the last file picked, whereas y would be last by name: the proposal follows the order of
// picking, and the directory between them is passed over.
TEST_F(ConcatenateTest, OpenerProposesTheLastFileName) {
    pick({"y", "out", "x"});
    open_concatenate();
    EXPECT_EQ(c().output.value(), "x.cat");
    EXPECT_EQ(c().right_footer(), "Script will run in terminal window");
}

// A selected directory is a destination and does not count as an input, so x with out is one file
// short. In the last row the output is out/../y, which is y itself.
TEST_F(ConcatenateTest, RefusalsWriteNoScript) {
    struct Case {
        std::vector<const char*> picks;
        const char* output;
        const char* footer;
    } cases[] = {
        {{"x", "y"}, "", "Output file name not specified"},
        {{}, "all", "No file selected"},
        {{"x", "out", "out2", "y"}, "all", "Can't select more than one destination directory"},
        {{"x", "out"}, "all", "Must select at least two files to concatenate"},
        // cat x y > x would empty x before cat reads it: whatever way the
        // output names it.
        {{"x", "y"}, "x", "Output file is one of the files to concatenate"},
        {{"x", "y"}, "", "Output file is one of the files to concatenate"},
        {{"x", "y", "out"}, "../y", "Output file is one of the files to concatenate"},
    };
    const std::string absolute_x = tmp.file("x");
    // The path of tmp is known only at run time, so the row with index 5, counted from 0, gets its
    // output here. A row inserted above it shifts that index. The row keeps a bare pointer, so
    // absolute_x has to outlive the loop.
    cases[5].output = absolute_x.c_str();
    for (const Case& k : cases) {
        pick(k.picks);
        c().output.set(k.output);
        c().run.press();
        EXPECT_EQ(c().left_footer(), k.footer) << k.output;
    }
    EXPECT_FALSE(file_exists(script()));
    // x and y exist, so naming one as the output could have raised the question about replacing a
    // file. The refusal has to come first, without asking.
    EXPECT_TRUE(headless().notices.empty());
}

TEST_F(ConcatenateTest, AnExistingOutputIsReplacedOnlyWhenTheUserSaysSo) {
    write_file(tmp.file("out/all"), "keep\n");
    pick({"x", "y", "out"});
    c().output.set("all");
    // Answers are queued before the press that asks: 0 declines, and 1 further down agrees.
    headless().answers = {0};
    c().run.press();
    ASSERT_EQ(headless().notices.size(), 1u);
    EXPECT_FALSE(file_exists(script()));
    headless().answers = {1};
    c().run.press();
    // The inputs keep the order of picking. out appears only as the directory of the output path,
    // never among the inputs.
    EXPECT_EQ(read_file(script()), "# Plexa concatenate files\n\ncat  \\\n'" + tmp.file("x") +
                                       "' \\\n'" + tmp.file("y") + "' > '" + tmp.file("out/all") +
                                       "'\n");
    EXPECT_EQ(c().right_footer(), "Output file will be placed in directory selected");
}

TEST_F(ConcatenateTest, TheRightFooterSaysWhereTheOutputGoes) {
    // The third row needs a variable in the output name that expands to an absolute path.
    setenv("PLEXA_TEST_OUT", tmp.path().c_str(), 1);
    struct Case {
        std::vector<const char*> picks;
        const char* output;
        const char* footer;
    } cases[] = {
        {{"x", "y"}, "all.txt", "Output file will be placed in working directory"},
        {{"x", "y", "out"}, "all.txt", "Output file will be placed in directory selected"},
        {{"x", "y"}, "$PLEXA_TEST_OUT/all2", "Absolute path used for output file"},
    };
    for (const Case& k : cases) {
        pick(k.picks);
        c().output.set(k.output);
        c().run.press();
        EXPECT_EQ(c().left_footer(), "") << k.output;
        EXPECT_EQ(c().right_footer(), k.footer) << k.output;
    }
    // Only the third row names all2. The script must hold the expanded path, since the quotes
    // around it would keep the shell from expanding a variable.
    EXPECT_NE(read_file(script()).find(" > '" + tmp.file("all2") + "'\n"), std::string::npos);
    // The environment belongs to the whole process, so later tests would see the variable too.
    unsetenv("PLEXA_TEST_OUT");
}

// Nothing is selected for either press, so the first footer shows that the command is checked
// before the selection. The two presses use different buttons, foreground and background.
TEST_F(TreeTest, ExecuteUnixCommandRefusals) {
    ExecuteUnixCommand& e = w().execute_unix;
    e.execute_fg.press();
    EXPECT_EQ(e.left_footer(), "Command not specified");
    e.command.set("wc -l");
    e.execute_bg.press();
    EXPECT_EQ(e.left_footer(), "No files selected");
}

}  // namespace
