// The ClearCase commands typed into a real shell in the pane (bash and
// tcsh) against the recording cleartool stand-in of tests/support: every
// item types exactly the command for exactly the selected paths (hostile
// names and labels arrive as single words and run nothing of their own),
// refusals type nothing, and what discards work asks first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/shell_run.h"
#include "filetree/clearcase.h"
#include "filetree/construction.h"
#include "filetree/name_dialogs.h"
#include "filetree/tree_state.h"
#include "support/program.h"
#include "ui/menu.h"
#include "ui/windows/add_new_directory.h"
#include "ui/windows/add_rename_save.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/copy_to_public.h"
#include "ui/windows/copy_to_vob.h"
#include "ui/windows/create_label.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"

using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::Program;
using plexa_test::read_file;

namespace {

using Argv = std::vector<std::string>;

// Each would run "touch canary" if a shell read it as code.
const std::vector<std::string> kHostile = {
    "a b",
    "it's",
    "d$HOME",
    "b`touch canary`",
    "$(touch canary)",
    "bang!1 x",
    "-rf",
    "semi;touch canary",
    "q\"uote\\",
};
const char* const kDir = "dir '$x`y`!";

struct ShellCase {
    const char* shell;
    const char* rc;      // the start-up file that puts the stand-in first on PATH
    const char* prompt;  // its lines, with %s for the stand-in's directory
};

// Puts dir in place of each %s: "PATH=%s:$PATH" with /tmp/b gives "PATH=/tmp/b:$PATH". The search
// starts from the front again after each replacement, so dir must not contain %s itself, or the
// loop would not end.
std::string fill(const char* format, const std::string& dir) {
    std::string s = format;
    for (size_t at; (at = s.find("%s")) != std::string::npos;) s.replace(at, 2, dir);
    return s;
}

class ClearCaseShell : public ::testing::TestWithParam<ShellCase> {
protected:
    void SetUp() override {
        if (access(GetParam().shell, X_OK) != 0) GTEST_SKIP() << GetParam().shell;
        const std::string standin = std::string(PLEXA_SOURCE_DIR) + "/tests/support/cleartool";
        for (const char* name : {"cleartool", "ct"})
            ASSERT_EQ(symlink(standin.c_str(), bin.file(name).c_str()), 0);
        setenv("CLEARTOOL_LOG", log_file().c_str(), 1);
        setenv("CLEARTOOL_FAIL", bin.file("fail").c_str(), 1);
        p = std::make_unique<Program>(GetParam().shell,
                                      std::vector<std::pair<std::string, std::string>>{
                                          {GetParam().rc, fill(GetParam().prompt, bin.path())}});
        ASSERT_TRUE(p->status_file_has("C:" + p->startup().path())) << screen();
        for (const std::string& n : kHostile) src.write(n, n);
        ASSERT_EQ(mkdir(src.file(kDir).c_str(), 0755), 0);
        src.write(std::string(kDir) + "/inner", "in");
        plexa::SetRootDisplay(src.path());
        root = tree().roots().back();
    }
    void TearDown() override {
        unsetenv("CLEARTOOL_LOG");
        unsetenv("CLEARTOOL_FAIL");
        // TearDown() also runs when SetUp() skipped the test for want of the shell, and then there
        // is no program to ask.
        if (p) {
            EXPECT_FALSE(canary_anywhere()) << screen();
        }
    }

    std::string log_file() { return bin.file("log"); }
    ui::TreeCanvas& tree() { return p->w().file_tree.canvas; }
    std::string screen() { return p->w().base.term.screen_text(); }
    std::string tree_footer() { return p->w().file_tree.left_footer(); }
    // A hostile name run as code would make "canary" in the shell's current directory, so the
    // directories where the shell may stand are looked through.
    bool canary_anywhere() {
        for (const std::string& d : {src.path(), p->startup().path(), p->home().path()})
            if (file_exists(d + "/canary")) return true;
        return false;
    }
    // The runs the stand-in logged, each its argv.
    std::vector<Argv> runs() {
        // The log ends each run with the byte 0x1e and parts its arguments with 0x1f, which none
        // of the test names contain, so spaces and quotes inside an argument survive. A log not
        // made yet counts as no runs, and text after the last 0x1e is left out, so a run only half
        // written is not taken for a whole one.
        std::vector<Argv> all;
        const std::string text = file_exists(log_file()) ? read_file(log_file()) : "";
        size_t start = 0;
        for (size_t end; (end = text.find('\x1e', start)) != std::string::npos; start = end + 1) {
            Argv argv;
            const std::string run = text.substr(start, end - start);
            size_t from = 0;
            for (size_t at; (at = run.find('\x1f', from)) != std::string::npos; from = at + 1)
                argv.push_back(run.substr(from, at - from));
            // The last argument has no separator after it. It is added even when empty, so an
            // empty word passed to the client is not lost from the comparison.
            argv.push_back(run.substr(from));
            all.push_back(argv);
        }
        return all;
    }
    // Waits for n runs after the first `after`, and gives them.
    std::vector<Argv> runs_after(size_t after, size_t n) {
        // The wait ends at n new runs, but all runs past `after` are returned: one too many that
        // is already logged makes the caller's exact comparison fail.
        EXPECT_TRUE(headless().wait_for([&] { return runs().size() >= after + n; })) << screen();
        std::vector<Argv> all = runs();
        // The failed wait above does not stop the function, so the log may be shorter than
        // `after`, and the range below would then start past its end.
        if (all.size() < after) return {};
        return std::vector<Argv>(all.begin() + static_cast<long>(after), all.end());
    }
    // Waits until the shell shows its prompt again after everything typed.
    void settle() {
        // The shell reads the touch line only when the commands typed before it are done, so the
        // mark appearing means they have finished. The mark of an earlier call is removed first,
        // or the wait would end at once.
        const std::string mark = p->startup().path() + "/settled";
        unlink(mark.c_str());
        plexa::type_into_shell("touch " + mark + "\n");
        ASSERT_TRUE(headless().wait_for([&] { return file_exists(mark); })) << screen();
    }
    // Looks only at the root's direct children and gives null for a name not among them. Nodes
    // come from the tree and not from the disk, so a file deleted after the tree was read can
    // still be found.
    ui::TreeNode* child(const std::string& name) {
        for (ui::TreeNode* c : root->children())
            if (plexa::file_record(c)->name == name) return c;
        return nullptr;
    }
    void select(const std::vector<std::string>& names) {
        tree().deselect_all();
        for (const std::string& n : names) tree().select(child(n));
    }
    void choose(ui::Menu* m, const char* label) {
        // A label missing from the menu stops here, before -1 could be used as an item's position.
        ASSERT_NE(m->find(label), -1) << label;
        m->choose(m->find(label));
    }
    void tree_item(const char* label) { choose(p->w().file_tree.clearcase.menu(), label); }
    // Types the comment's end when the stand-in asks for one.
    void answer_comment() {
        ASSERT_TRUE(p->screen_shows("terminated with single")) << screen();
        answer(".");
    }
    // The client waits for an answer: typed as its input, which the program
    // asks about first where the shell marks the command that runs.
    void answer(const std::string& text) {
        // Both are read before typing, since the text typed may itself end the command that is
        // running.
        const size_t asked = headless().notices.size();
        const bool marked = p->w().base.term.running_command() != nullptr;
        // Queued beforehand because the question comes up and is answered inside the typing call.
        // It is queued only when a question is due: an answer left over would go to the next
        // question, where 0 may mean something else.
        if (marked) headless().answers.push_back(0);  // "Type It"
        plexa::type_into_shell_recorded(text, text);
        ASSERT_EQ(headless().notices.size(), asked + (marked ? 1 : 0));
        if (marked) {
            EXPECT_NE(headless().notices.back().lines[0].find("cleartool"), std::string::npos);
        }
    }

    plexa_test::TempDir bin, src;
    std::unique_ptr<Program> p;
    ui::TreeNode* root = nullptr;
};

TEST_P(ClearCaseShell, EachItemTypesItsCommandForExactlyTheSelectedPaths) {
    struct Item {
        const char* label;
        bool files;  // the hostile files, else the directory
        Argv words;
    };
    // The words the client must receive before the path. For "Checkin" and the file "a b" the
    // whole run is checkin, -nc and the full path ending in "a b", as three arguments.
    const Item items[] = {
        {"Checkin", true, {"checkin", "-nc"}},
        {"Checkout", true, {"checkout", "-nc"}},
        {"History", true, {"lshistory"}},
        {"Make Element (No comment)", true, {"mkelem", "-nc"}},
        {"List Files", false, {"ls"}},
        {"List All Files", false, {"ls", "-recurse"}},
        {"List Checkout (All)", false, {"lscheckout", "-recurse"}},
        {"List Private", false, {"ls", "-r", "-vie"}},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.label);
        const std::vector<std::string> names =
            item.files ? kHostile : std::vector<std::string>{kDir};
        select(names);
        // The log grows through the whole test, so each item is checked only against the runs that
        // come after this count.
        size_t before = runs().size();
        tree_item(item.label);
        EXPECT_EQ(tree_footer(), "");
        std::vector<Argv> got = runs_after(before, names.size());
        ASSERT_EQ(got.size(), names.size());
        // One run for each path, in the order of selection, with the path as a single last word.
        for (size_t i = 0; i < names.size(); ++i) {
            Argv want = item.words;
            want.push_back(src.file(names[i]));
            EXPECT_EQ(got[i], want);
        }
        // The next item must meet a shell at its prompt: typed while a command still runs, it
        // could be taken as that command's input.
        settle();
    }
    // rfind() from position 0 matches only at the start, so the command typed last, by the table's
    // last row, must begin with these words.
    EXPECT_EQ(p->w().defaults.last_command.value().rfind("cleartool ls -r -vie ", 0), 0u);

    // Commands given without -nc take a comment, answered in the pane.
    select({kHostile[3]});
    size_t before = runs().size();
    tree_item("Make Element");
    answer_comment();
    EXPECT_EQ(runs_after(before, 1), (std::vector<Argv>{{"mkelem", src.file(kHostile[3])}}));
    settle();

    // Without a selection: the config spec lines.
    tree().deselect_all();
    before = runs().size();
    tree_item("Display Config Spec");
    // Waiting for the output of the first command before choosing the second item makes sure that
    // this text came from the first.
    EXPECT_TRUE(p->screen_shows("element * /main/LATEST")) << screen();
    tree_item("Set Default Config Spec");
    EXPECT_EQ(runs_after(before, 2), (std::vector<Argv>{{"catcs"}, {"setcs", "-default"}}));
    settle();
    select({kHostile[0]});
    before = runs().size();
    tree_item("Set Config Spec");
    EXPECT_EQ(runs_after(before, 1), (std::vector<Argv>{{"setcs", src.file(kHostile[0])}}));
}

TEST_P(ClearCaseShell, RefusalsTypeNothingAndDiscardingAsksFirst) {
    struct Refusal {
        const char* label;
        std::vector<std::string> selected;
        const char* footer;
    };
    // The selections break one condition each: nothing selected, too many files, a directory where
    // a file is needed or the reverse, or a move or copy without its source or its destination.
    const Refusal refusals[] = {
        {"Checkin", {}, "No file(s) selected"},
        {"Make Element", {kHostile[0], kHostile[1]}, "Select one file only"},
        {"Make Element", {kDir}, "Wrong file type"},
        {"List Files", {kHostile[0]}, "Wrong file type"},
        {"Set Config Spec", {kDir}, "Wrong file type"},
        {"Remove Element", {kHostile[0], kHostile[1]}, "Select one file only"},
        {"List Checkout (Mine)", {kHostile[0]}, "Wrong file type"},
        {"Move File", {kDir}, "No files to move"},
        {"Move File", {kHostile[0]}, "Specify one destination directory"},
        {"Copy Files to Vob", {kHostile[0]}, "Select one directory to copy"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.label);
        select(r.selected);
        tree_item(r.label);
        EXPECT_EQ(tree_footer(), r.footer);
    }
    // A node whose file went away.
    select({kHostile[2]});
    // Deleted after the selection, so the tree still has the node and the item has to notice by
    // itself that the file is gone.
    ASSERT_EQ(unlink(src.file(kHostile[2]).c_str()), 0);
    tree_item("Checkin");
    EXPECT_EQ(tree_footer(), "File not found");

    // Uncheckout and Remove Element ask; "Cancel" types nothing.
    select({kHostile[0]});
    // An answer is the position of a button in its question. Here 0 cancels and 1 goes ahead,
    // while in the question before typing into a running command 0 is "Type It".
    headless().answers.push_back(0);
    tree_item("Uncheckout");
    headless().answers.push_back(0);
    tree_item("Remove Element");
    // Anything typed by mistake above would be logged by the time this returns. Without it the
    // empty log could just mean that the shell had not got that far.
    settle();
    EXPECT_TRUE(runs().empty()) << screen();

    select({kHostile[0], kHostile[1]});
    // One answer is queued for two files: the question is put once for the whole selection, and
    // each file then gets its own run.
    headless().answers.push_back(1);
    tree_item("Uncheckout");
    EXPECT_EQ(runs_after(0, 2), (std::vector<Argv>{{"uncheckout", "-rm", src.file(kHostile[0])},
                                                   {"uncheckout", "-rm", src.file(kHostile[1])}}));
    settle();
    select({kHostile[1]});
    headless().answers.push_back(1);
    tree_item("Remove Element");
    answer_comment();
    // The two uncheckouts are the first two runs of the log and are passed over.
    EXPECT_EQ(runs_after(2, 1), (std::vector<Argv>{{"rmelem", src.file(kHostile[1])}}));

    // The client's own refusal shows in the pane only.
    settle();
    plexa_test::write_file(bin.file("fail"), src.file(kHostile[0]) + "\n");
    select({kHostile[0]});
    tree_item("Checkout");
    EXPECT_TRUE(p->screen_shows("cleartool: Error: Unable to access")) << screen();
    EXPECT_EQ(tree_footer(), "");
}

TEST_P(ClearCaseShell, TheAliasNamesTheClientAndMineGrepsTheLoginName) {
    p->w().clearcase_setup.cleartool_alias.set("ct");
    select({kDir});
    tree_item("List Checkout (Mine)");
    // The pipe to grep is left to the shell, so the client's own arguments end with the directory.
    EXPECT_EQ(runs_after(0, 1), (std::vector<Argv>{{"lscheckout", "-recurse", src.file(kDir)}}));
    // The wanted line is waited for first; only then does the absence of the other user's file say
    // anything, since before the output arrives neither would be there.
    EXPECT_TRUE(p->screen_shows("tester     checkout")) << screen();
    EXPECT_EQ(screen().find("file_alice"), std::string::npos) << screen();
    EXPECT_NE(p->w().defaults.last_command.value().find("ct lscheckout -recurse "),
              std::string::npos);
    EXPECT_NE(p->w().defaults.last_command.value().find(" | grep 'tester'"), std::string::npos);
}

TEST_P(ClearCaseShell, MoveRenameAndMakeDirectoryGoThroughTheClient) {
    // A directory already bearing the name "it's" inside the destination, so that moving the file
    // of that name further down finds its target taken.
    ASSERT_EQ(mkdir(src.file(std::string(kDir) + "/" + kHostile[1]).c_str(), 0755), 0);
    // The directory stands between the two files on purpose: it is the destination wherever it
    // comes in the selection, and the files around it are moved in their order.
    select({kHostile[0], kDir, kHostile[4]});
    tree_item("Move File");
    EXPECT_EQ(tree_footer(), "Double click to see file");
    const std::string to = src.file(kDir);
    EXPECT_EQ(runs_after(0, 2),
              (std::vector<Argv>{{"mv", src.file(kHostile[0]), to + "/" + kHostile[0]},
                                 {"mv", src.file(kHostile[4]), to + "/" + kHostile[4]}}));
    // The shell does the moving, so the result has to be waited for. The file waited for is the
    // second one moved, so the first has left its old place by then.
    EXPECT_TRUE(headless().wait_for([&] { return file_exists(to + "/" + kHostile[4]); }));
    EXPECT_FALSE(file_exists(src.file(kHostile[0])));
    // The target taken: stops there.
    settle();
    select({kHostile[1], kDir});
    tree_item("Move File");
    EXPECT_EQ(tree_footer(), "File already exists");

    // Rename: the window opens with the name; the client renames.
    select({kHostile[5]});
    tree_item("Rename File");
    AddRenameSave& rename = p->w().add_rename_save;
    EXPECT_EQ(rename.new_name.value(), kHostile[5]);
    // A new name with a quote and a dollar sign, since the name typed into the window needs
    // quoting as much as the path of the node does.
    rename.new_name.set("new 'name$");
    plexa::ClearCaseRenameButton();
    EXPECT_EQ(rename.left_footer(), "Double click to see file");
    EXPECT_TRUE(headless().wait_for([&] { return file_exists(src.file("new 'name$")); }));
    select({kHostile[7]});
    // "-rf" is the name of another file in the same directory, so this rename is refused rather
    // than put over it.
    rename.new_name.set(kHostile[6]);
    plexa::ClearCaseRenameButton();
    EXPECT_EQ(rename.left_footer(), "File or directory already exists");
    tree().deselect_all();
    tree().select(root);
    tree_item("Rename File");
    EXPECT_EQ(tree_footer(), "Root directory can not be renamed");

    // Make Directory opens the window whose button makes it with the client.
    tree_item("Make Directory");
    AddNewDirectory& mk = p->w().add_new_directory;
    // The window's conditions are met one at a time: first no name, then a file as the parent,
    // then a directory. The fields keep their values, so pressing the button again asks for the
    // same directory.
    mk.directory_name.set("");
    plexa::ClearCaseMakeDirButton();
    EXPECT_EQ(mk.left_footer(), "Directory name not defined");
    mk.directory_name.set("d`touch canary`");
    select({kHostile[6]});
    plexa::ClearCaseMakeDirButton();
    EXPECT_EQ(mk.left_footer(), "Select one parent directory");
    select({kDir});
    plexa::ClearCaseMakeDirButton();
    EXPECT_EQ(mk.left_footer(), "Double-click to see new directory");
    // The directory must be there before the button is pressed again, because the answer "already
    // exists" depends on the shell having made it.
    EXPECT_TRUE(headless().wait_for([&] { return file_exists(to + "/d`touch canary`"); }))
        << screen();
    plexa::ClearCaseMakeDirButton();
    EXPECT_EQ(mk.left_footer(), "Directory already exists");
}

TEST_P(ClearCaseShell, LabelsGoInAsOneWordEach) {
    CreateLabel& w = p->w().create_label;
    tree_item("Set Label");
    // The label is still empty and is asked for before the selection is looked at; with a label
    // set, the missing selection is what stops it.
    plexa::ClearCaseLabelAttach();
    EXPECT_EQ(w.left_footer(), "Label name not specified");
    w.label.set("REL;touch canary");
    tree().deselect_all();
    plexa::ClearCaseLabelAttach();
    EXPECT_EQ(w.left_footer(), "No file(s) selected");

    // All three options are turned on for the attach, and the run below must carry them ahead of
    // the label. The version has a command substitution in it and must arrive unchanged as one
    // word.
    w.replace.set(1);
    w.recursive.set(1);
    w.version.set("/main/$(touch canary)");
    select({kDir});
    plexa::ClearCaseLabelAttach();
    EXPECT_EQ(w.left_footer(), "");
    // Counted from 0 each time with a growing total of 1, 2, 4 and 5, so that `got` ends up
    // holding all the runs for the single comparison at the end.
    std::vector<Argv> got = runs_after(0, 1);
    settle();
    plexa::ClearCaseLabelRemove();
    got = runs_after(0, 2);
    settle();
    plexa::ClearCaseLabelDisplay();
    // The quote and the bracket would end an lbtype("...") written carelessly around the label and
    // let what follows run. In the find command the whole lbtype(...) text must reach the client
    // as one argument.
    w.label.set("x\")$(touch canary)`touch canary`");
    plexa::ClearCaseLabelFind();
    got = runs_after(0, 4);
    settle();
    plexa::ClearCaseLabelCreate();
    // Creating the label type is typed without -nc, so the client waits for a comment before the
    // shell is free again.
    answer_comment();
    got = runs_after(0, 5);
    const std::string d = src.file(kDir);
    EXPECT_EQ(
        got,
        (std::vector<Argv>{
            {"mklabel", "-replace", "-recurse", "-version", "/main/$(touch canary)",
             "REL;touch canary", d},
            {"rmlabel", "REL;touch canary", d},
            {"lstype", "-kind", "lbtype", "-short"},
            {"find", "-all", "-version", "lbtype(x\")$(touch canary)`touch canary`)", "-print"},
            {"mklbtype", "x\")$(touch canary)`touch canary`"},
        }));
    settle();
}

TEST_P(ClearCaseShell, TheFileListMenuTypesDirectoryAndName) {
    FileListBrowser& fl = p->w().file_list;
    ui::Menu* m = fl.clearcase.menu();
    // The two fields are emptied in turn, and the footer must name the one that is missing; a
    // command is typed only when both are given.
    fl.directory.set(src.path());
    fl.file_name.set("");
    choose(m, "Checkin");
    EXPECT_EQ(fl.left_footer(), "File name not specified");
    fl.directory.set("");
    fl.file_name.set(kHostile[3]);
    choose(m, "Checkin");
    EXPECT_EQ(fl.left_footer(), "Directory name not specified");
    fl.directory.set(src.path());
    const std::string path = src.file(kHostile[3]);
    struct Item {
        const char* label;
        Argv words;
    };
    // The labels are spelled as this menu has them, "List FIles" included, because choose() fails
    // on a label the menu does not find.
    const Item items[] = {{"Checkin", {"checkin", "-nc"}},
                          {"Checkout", {"checkout", "-nc"}},
                          {"History", {"lshistory"}},
                          {"List FIles", {"ls"}},
                          {"Set Config Spec", {"setcs"}}};
    // The number of runs logged so far: 5 after the loop, 6 once the uncheckout is counted.
    size_t n = 0;
    for (const Item& item : items) {
        choose(m, item.label);
        Argv want = item.words;
        want.push_back(path);
        EXPECT_EQ(runs_after(n, 1).back(), want) << item.label;
        ++n;
        settle();
    }
    // Uncheckout keeps the work here: no -rm, and the client asks. A command
    // typed now would be its answer: where the shell marks what runs, the
    // program asks before typing it, and "Cancel" types nothing.
    choose(m, "Uncheckout");
    ASSERT_TRUE(p->screen_shows("Save private copy")) << screen();
    EXPECT_EQ(runs_after(n, 1).back(), (Argv{"uncheckout", path}));
    // A command typed now would be read by the client: the program asks.
    ASSERT_TRUE(headless().wait_for([&] { return p->w().base.term.running_command() != nullptr; }))
        << screen();
    // Counted before the item is chosen, so that exactly one question must come from it. The
    // question has to name the running command, here the uncheckout, and not the one about to be
    // typed.
    const size_t asked = headless().notices.size();
    choose(m, "History");
    ASSERT_EQ(headless().notices.size(), asked + 1);
    EXPECT_EQ(headless().notices.back().buttons, (std::vector<std::string>{"Type It", "Cancel"}));
    EXPECT_NE(headless().notices.back().lines[0].find("cleartool uncheckout"), std::string::npos);
    answer("yes");
    ASSERT_TRUE(p->screen_shows("Checkout cancelled for")) << screen();
    ++n;
    settle();
    // 0 cancels the removal. As nothing was typed, the shell is still at its prompt and the next
    // item can follow without a wait.
    headless().answers.push_back(0);
    choose(m, "Remove Element");
    choose(m, "Make Element");
    answer_comment();
    EXPECT_EQ(runs_after(n, 1).back(), (Argv{"mkelem", path}));
    // Seven runs in all: five from the loop, the uncheckout and this mkelem. The History and the
    // Remove Element that were not confirmed have left none.
    EXPECT_EQ(runs().size(), n + 1);
}

TEST_P(ClearCaseShell, CopyToVobScriptRecreatesTheTreeAndSkips) {
    plexa_test::TempDir vob;
    // The tree to copy: "inner" from the set-up, the directory "sub 'x" with the file "f $y" in
    // it, and "skipme" with a file that must not be copied.
    const std::string top = src.file(kDir);
    ASSERT_EQ(mkdir((top + "/sub 'x").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((top + "/skipme").c_str(), 0755), 0);
    plexa_test::write_file(top + "/sub 'x/f $y", "deep");
    plexa_test::write_file(top + "/skipme/hidden", "h");
    // Shown as a root of its own and added last, so roots().back() is now this directory while
    // `root` still points at the first one.
    plexa::SetRootDisplay(top);
    ui::TreeNode* troot = tree().roots().back();
    tree().deselect_all();
    tree().select(troot);
    tree_item("Copy Files to Vob");
    CopyToVob& w = p->w().copy_to_vob;
    EXPECT_EQ(w.source_dir.value(), top);

    // Each call gets past the condition met just before it: a destination given, then one that
    // does not exist yet, then the run mode.
    plexa::CopyToVobRun();
    EXPECT_EQ(w.left_footer(), "Destination directory not specified");
    w.destination_dir.set(vob.path());
    plexa::CopyToVobRun();
    EXPECT_EQ(w.left_footer(), "Destination directory already exists");
    const std::string dest = vob.file("new dest");
    w.destination_dir.set(dest);
    plexa::CopyToVobRun();
    EXPECT_EQ(w.left_footer(), "Run mode not defined");

    // The tilde stands for the home directory the program runs with: the script is read from there
    // below.
    w.script_file.set("~/vob.script");
    w.skip[0].set("skipme");
    // Mode 1 writes the script without typing anything; mode 2 below types the script's path.
    w.script.set(1);
    plexa::CopyToVobRun();
    EXPECT_EQ(w.left_footer(), "File tree walk 2 successful");
    const std::string script = p->home().file("vob.script");
    const std::string text = read_file(script);
    // Directories before their contents; every check-in after every element.
    auto at = [&](const std::string& line) { return text.find(line + "\n"); };
    const std::string q_dest = "'" + vob.path() + "/new dest'";
    ASSERT_NE(at("cleartool mkdir -nc " + q_dest), std::string::npos) << text;
    EXPECT_EQ(at("cleartool mkdir -nc " + q_dest), 0u) << text;
    // Inside single quotes a quote has to be closed, escaped and opened again, so the directory
    // sub 'x ends as sub '\''x' in the script.
    EXPECT_LT(at("cleartool mkdir -nc '" + dest + "/sub '\\''x'"),
              at("cleartool mkelem -nc '" + dest + "/sub '\\''x/f $y'"))
        << text;
    EXPECT_LT(at("cleartool mkelem -nc '" + dest + "/inner'"),
              at("cleartool checkin -nc " + q_dest))
        << text;
    EXPECT_EQ(text.find("skipme"), std::string::npos) << text;
    // Ten lines: two directories made, two lines for each of the two files, and four check-ins,
    // one for each directory and file. Two of these lines do not call the client, which is why the
    // run below logs only eight.
    int lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 2 + 2 * 2 + 4) << text;
    EXPECT_TRUE(runs().empty());  // generating types nothing

    // Execute alone types the script's path; Return runs it.
    w.script.set(2);
    plexa::CopyToVobRun();
    EXPECT_EQ(p->w().defaults.last_command.value(), script);
    // The path was typed without a line end, so the script starts only with this Return.
    p->w().base.term.ttysw_input("\r");
    EXPECT_TRUE(headless().wait_for([&] { return runs().size() == 8; })) << screen();
    EXPECT_EQ(read_file(dest + "/sub 'x/f $y"), "deep");
    EXPECT_EQ(read_file(dest + "/inner"), "in");
    EXPECT_FALSE(file_exists(dest + "/skipme"));
    // The two directories and the two files are each checked in once.
    int checkins = 0;
    for (const Argv& run : runs()) checkins += run[0] == "checkin";
    EXPECT_EQ(checkins, 4);
    // A destination that exists now leaves the script as it was.
    w.script.set(3);
    plexa::CopyToVobRun();
    EXPECT_EQ(w.left_footer(), "Destination directory already exists");
    EXPECT_EQ(read_file(script), text);
}

TEST_P(ClearCaseShell, CopyToPublicKeepsTheSourcesMode) {
    // 0640 differs from the 0666 that the copy for another user is given, so a chmod that reached
    // the source instead would show.
    for (const std::string& n : {kHostile[0], kHostile[6]})
        ASSERT_EQ(chmod(src.file(n).c_str(), 0640), 0);
    CopyToPublic& w = p->w().copy_to_public;
    tree().deselect_all();
    plexa::CopyToPublicCopy();
    EXPECT_EQ(tree_footer(), "No file selected");
    // One command is typed for each file and last_command holds the latest, so the check below
    // sees the command for "a b", selected last.
    select({kHostile[6], kHostile[0]});
    plexa::CopyToPublicCopy();
    EXPECT_EQ(p->w().defaults.last_command.value(),
              "cp '" + src.file(kHostile[0]) + "' '/home/tester/public/.'");
    // Another user id changes the directory and adds a chmod of the copy, joined with && so that
    // it runs only when cp succeeded.
    w.userid.set("other");
    plexa::CopyToPublicCopy();
    EXPECT_EQ(p->w().defaults.last_command.value(),
              "cp '" + src.file(kHostile[0]) +
                  "' '/home/other/public/.' && chmod 0666 '/home/other/public/" + kHostile[0] +
                  "'");
    // The modes are read only after the shell has finished all the copies typed above.
    settle();
    for (const std::string& n : {kHostile[0], kHostile[6]}) {
        struct stat st;
        ASSERT_EQ(stat(src.file(n).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << n;
    }
    // A directory between two good files: the selection may hold regular files only.
    select({kHostile[0], kDir, kHostile[6]});
    plexa::CopyToPublicCopy();
    EXPECT_EQ(tree_footer(), "Not a regular file");
}

INSTANTIATE_TEST_SUITE_P(
    Shells, ClearCaseShell,
    ::testing::Values(ShellCase{"/bin/bash", ".bash_profile", "PS1='bash$ '\nPATH=%s:$PATH\n"},
                      ShellCase{"/usr/bin/tcsh", ".tcshrc",
                                "set prompt='tcsh% '\nset path = (%s $path)\n"}),
    [](const auto& param_info) {
        // Names each set of tests after the shell: "/usr/bin/tcsh" gives "tcsh". The slashes have
        // to go because test names may hold only letters, digits and underscores.
        std::string s = param_info.param.shell;
        return s.substr(s.rfind('/') + 1);
    });

}  // namespace
