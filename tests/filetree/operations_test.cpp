// The tree's Options operations on real files, without a shell: what each
// refuses (with its footer, nothing changed on disk), what the in-program
// file operations and the name windows do to the disk and to the tree, and
// that nothing that exists is ever replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include "filetree/name_dialogs.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "filetree/tree_operations.h"
#include "tree_fixture.h"
#include "ui/headless.h"
#include "ui/windows/add_new_directory.h"
#include "ui/windows/add_rename_save.h"
#include "ui/windows/bookmark_definition.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_status.h"

using namespace tree_test;
using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::read_file;

namespace {

// Every path under dir with its kind and contents: what "nothing changed"
// compares.
std::set<std::string> snapshot(const std::string& dir) {
    // Directory iteration has no defined order, so a sorted set is what makes two snapshots
    // comparable.
    std::set<std::string> out;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        std::string s = e.path().string();
        // Links are tested first because is_regular_file follows them: a link to a file would
        // otherwise be recorded with the target's contents and look like a copy.
        if (e.is_symlink())
            s += " -> " + std::filesystem::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            s += " = " + read_file(e.path().string());
        else
            s += "/";
        out.insert(s);
    }
    return out;
}

// Fixture for the operations: each test starts from the same four entries and picks nodes by
// label. The operations take no arguments and read the tree's selection, so a test calls select()
// and then the operation.
class TreeOps : public TreeTest {
protected:
    // tmp holds d1/, d2/, a.txt ("A"), b.txt ("B"); the root shows them.
    TreeOps() {
        make_dir(tmp.file("d1"));
        make_dir(tmp.file("d2"));
        tmp.write("a.txt", "A");
        tmp.write("b.txt", "B");
        // The root comes last because making it reads the directory; files written later have no
        // node until a directory is reread or a leaf is added.
        top = root(tmp.path());
    }
    ui::TreeNode* node(const std::string& label) {
        // The root's real label is the name of the temporary directory, so the tables use this
        // fixed word for it.
        if (label == "ROOT") return top;
        return child(top, label);
    }
    void select(const std::vector<std::string>& labels) {
        // Starting from an empty selection makes it exactly the given labels, in the given order,
        // which matters to operations that stop at the first bad node.
        tree().deselect_all();
        for (const std::string& l : labels) tree().select(node(l));
    }
    std::vector<std::string> children(const std::string& label) {
        return tree_test::labels(node(label)->children());
    }
    // The node is owned by the tree. After the root itself is renamed, the test reads roots()
    // again and does not go through this pointer.
    ui::TreeNode* top = nullptr;
};

// One wrong selection for one operation, with the footer that has to explain it. An empty
// selection means that no node is selected.
struct Refusal {
    const char* op;
    void (*run)();
    std::vector<std::string> selection;
    const char* footer;
};

// Many operations appear with each half of their input absent: for copy, {a.txt} is a source
// without a destination and {d1} a destination without a source, and each has its own footer.
const Refusal kRefusals[] = {
    {"compare one", plexa::vcompare_file, {"a.txt"}, "Select two files for comparison"},
    {"compare none", plexa::vcompare_file, {}, "Select two files for comparison"},
    {"concatenate none", plexa::concatenate_files, {}, "No file selected"},
    {"concatenate one",
     plexa::concatenate_files,
     {"a.txt"},
     "Must select at least two files to concatenate"},
    {"concatenate two dirs",
     plexa::concatenate_files,
     {"d1", "d2", "a.txt", "b.txt"},
     "Can't select more than one destination directory"},
    {"copy remote two", plexa::copy_file_remote, {"a.txt", "b.txt"}, "Specify one file to copy"},
    {"copy and rename no dir",
     plexa::copy_rename_file,
     {"a.txt"},
     "Specify one destination directory"},
    {"copy and rename two files",
     plexa::copy_rename_file,
     {"d1", "a.txt", "b.txt"},
     "Select one file to copy"},
    {"copy to selected with file",
     plexa::copy_to_selected,
     {"d1", "a.txt"},
     "Specify one destination directory"},
    {"copy to working none", plexa::copy_file_to_work, {}, "No files selected"},
    {"copy to working dir", plexa::copy_file_to_work, {"d1"}, "Not a regular file"},
    {"move to working dir", plexa::move_file_to_work, {"d1"}, "Not a regular file"},
    {"header dir", plexa::header_file, {"d1"}, "Not a regular file"},
    {"list dir", plexa::list_file, {"d1"}, "Not a regular file"},
    {"open pdf dir", plexa::open_pdf, {"d1"}, "Not a regular file"},
    {"print dir", plexa::print_file, {"d1"}, "Not a regular file"},
    {"rename none", plexa::rename_file, {}, "No file selected"},
    {"rename two", plexa::rename_file, {"a.txt", "b.txt"}, "Select one file to rename"},
    {"rename file and dir", plexa::rename_file, {"a.txt", "d1"}, "Select one file to rename"},
    {"run linux none", plexa::run_bg_file, {}, "No file selected"},
    {"run mac none", plexa::run_fg_file, {}, "No file selected"},
    {"run mac no app", plexa::run_fg_file, {"a.txt"}, "No program specified"},
    {"copy no dir", plexa::copy_file, {"a.txt"}, "Specify one destination directory"},
    {"copy no file", plexa::copy_file, {"d1"}, "No files to copy"},
    {"link no dir",
     plexa::add_link_symbolic,
     {"a.txt"},
     "Specify one directory where to put the link"},
    {"link two files",
     plexa::add_link_symbolic,
     {"d1", "a.txt", "b.txt"},
     "Specify one file to link"},
    {"move two dirs", plexa::move_file, {"d1", "d2", "a.txt"}, "Specify one destination directory"},
    {"move no file", plexa::move_file, {"d1"}, "No files to move"},
    {"remove none", plexa::delete_file, {}, "No files selected"},
    {"replace no dir", plexa::replace_file, {"a.txt"}, "Specify one destination directory"},
    {"dir copy to working none", plexa::copy_dir_to_work, {}, "No file selected"},
    {"dir copy to working file", plexa::copy_dir_to_work, {"a.txt"}, "Not a directory"},
    {"dir move to working file", plexa::move_dir_to_work, {"a.txt"}, "Not a directory"},
    {"dir rename file", plexa::rename_directory, {"a.txt"}, "Select one directory to rename"},
    {"dir rename two", plexa::rename_directory, {"d1", "d2"}, "Select one directory to rename"},
    {"dir rename root", plexa::rename_directory, {"ROOT"}, "Root directory can not be renamed"},
    {"dir remove none", plexa::delete_directory, {}, "No directory selected"},
    {"bookmark none", plexa::add_bookmark, {}, "No file selected"},
    {"bookmark two", plexa::add_bookmark, {"a.txt", "d1"}, "Select one file to bookmark"},
    {"clear branch none", plexa::clear_branch, {}, "No branch selected"},
    {"clear branch two", plexa::clear_branch, {"d1", "d2"}, "Select one branch to cut"},
    {"clear branch root", plexa::clear_branch, {"ROOT"}, "No root found"},
    {"new root none", plexa::set_new_root, {}, "No directory selected"},
    {"new root file", plexa::set_new_root, {"d1", "a.txt"}, "Not a directory"},
    {"new root two", plexa::set_new_root, {"d1", "d2"}, "Select one directory"},
};

TEST_F(TreeOps, EachOperationRefusesAWrongSelectionWithItsFooterAndChangesNothing) {
    // One snapshot serves all rows: since each row must change nothing, the state before the first
    // is also the state before the last.
    const auto before = snapshot(tmp.path());
    const size_t roots = tree().roots().size();
    for (const Refusal& r : kRefusals) {
        select(r.selection);
        // Cleared for each row, so that a question found afterwards can only come from this
        // operation.
        headless().notices.clear();
        ft().set_left_footer("old");
        r.run();
        EXPECT_EQ(footer(), r.footer) << r.op;
        // A selection that cannot work has to be turned down before the user is asked to confirm
        // anything.
        EXPECT_TRUE(headless().notices.empty()) << r.op << ": asked before refusing";
        EXPECT_EQ(snapshot(tmp.path()), before) << r.op;
        EXPECT_EQ(tree().roots().size(), roots) << r.op;
        EXPECT_EQ(children("ROOT"), (std::vector<std::string>{"a.txt", "b.txt", "d1", "d2"}))
            << r.op;
    }
}

// A node whose file went away stops the walk with "Illegal file" before
// anything is done; for Copy from File List the fields are checked first.
TEST_F(TreeOps, VanishedFilesAndEmptyFieldsAreRefused) {
    // The file goes after the root was read, so its node is still there to be selected.
    ASSERT_EQ(unlink(tmp.file("b.txt").c_str()), 0);
    const auto before = snapshot(tmp.path());
    for (void (*op)() : {plexa::copy_file, plexa::move_file, plexa::add_link_symbolic}) {
        // d1 is a valid destination, so the vanished file is the only reason left to refuse.
        select({"d1", "b.txt"});
        op();
        EXPECT_EQ(footer(), "Illegal file");
    }
    EXPECT_EQ(snapshot(tmp.path()), before);

    FileListBrowser& fl = w().file_list;
    // From here each step repairs one input and expects the next complaint, which fixes the order
    // of the checks: directory, file name, then the tree's selection.
    select({"d1"});
    fl.directory.set("");
    fl.file_name.set("x");
    plexa::copy_file_from_list();
    EXPECT_EQ(footer(), "Source directory not defined");
    fl.directory.set(tmp.path());
    fl.file_name.set("");
    plexa::copy_file_from_list();
    EXPECT_EQ(footer(), "Source file name not defined");
    fl.file_name.set("a.txt");
    tree().deselect_all();
    plexa::copy_file_from_list();
    EXPECT_EQ(footer(), "No destination directory selected");
    // The source comes from the file list window, so a file selected in the tree is refused even
    // beside a valid destination.
    select({"d1", "a.txt"});
    plexa::copy_file_from_list();
    EXPECT_EQ(footer(), "Select source file from file list browser");
    // With both fields filled and one directory selected, the copy goes through and gets its node
    // under d1.
    select({"d1"});
    plexa::copy_file_from_list();
    EXPECT_EQ(footer(), "");
    EXPECT_EQ(read_file(tmp.file("d1/a.txt")), "A");
    EXPECT_EQ(children("d1"), std::vector<std::string>{"a.txt"});
}

// The walk keeps its snapshot when the operation destroys the nodes it walks.
TEST_F(TreeOps, WalkKeepsItsPlaceWhenNodesAreDestroyed) {
    // The walk follows selection order, so a.txt, d1 and b.txt take places 0, 1 and 2 and b.txt is
    // the last regular file.
    select({"a.txt", "d1", "b.txt"});
    plexa::SelectionWalk walk = plexa::walk_selection();
    ASSERT_EQ(walk.count(), 3);
    EXPECT_EQ(walk.regulars, 2);
    EXPECT_EQ(walk.directories, 1);
    EXPECT_EQ(walk.last_file()->name, "b.txt");
    EXPECT_EQ(walk.last_dir()->name, "d1");
    // After the walk RECT_selected refers to the last node visited.
    EXPECT_EQ(plexa::RECT_selected.get(), node("b.txt"));
    tree().destroy(node("a.txt"));
    // The walk's reference to a destroyed node turns empty, while the path stored beside it stays
    // usable; the other entries are unaffected.
    EXPECT_FALSE(walk.nodes[0].node);
    EXPECT_EQ(walk.nodes[0].path, tmp.file("a.txt"));
    EXPECT_TRUE(walk.nodes[2].node);
}

TEST_F(TreeOps, CopyMakesNewNamesAndNeverReplaces) {
    // The name is taken on disk only, without a node, so the copy must look at the disk and not at
    // the tree.
    tmp.write("d1/a.txt", "old");
    select({"d1", "a.txt"});
    plexa::copy_file();
    EXPECT_EQ(footer(), "");
    EXPECT_EQ(read_file(tmp.file("d1/a.txt")), "old");
    EXPECT_EQ(read_file(tmp.file("d1/a.txt_NEW")), "A");
    // Now a.txt and a.txt_NEW are both taken. There is no third name to fall back on, so the copy
    // is refused.
    plexa::copy_file();
    EXPECT_EQ(footer(), "File alrerady exists");
    EXPECT_EQ(read_file(tmp.file("d1/a.txt_NEW")), "A");
    // d1 was never expanded: the copy's node is its only child.
    EXPECT_EQ(children("d1"), std::vector<std::string>{"a.txt_NEW"});
    // No temporary file is left beside the copies.
    EXPECT_EQ(snapshot(tmp.file("d1")).size(), 2u);
}

TEST_F(TreeOps, LinkPointsAtTheFileAndRefusesATakenName) {
    select({"d1", "a.txt"});
    plexa::add_link_symbolic();
    EXPECT_EQ(footer(), "");
    // The link holds the full path of the file, so it resolves from inside d1.
    EXPECT_EQ(std::filesystem::read_symlink(tmp.file("d1/a.txt")).string(), tmp.file("a.txt"));
    EXPECT_EQ(children("d1"), std::vector<std::string>{"a.txt"});
    // Unlike a copy, a link gets no "_NEW" name: a taken name is refused at once and no second
    // node appears.
    plexa::add_link_symbolic();
    EXPECT_EQ(footer(), "File already exists");
    EXPECT_EQ(children("d1"), std::vector<std::string>{"a.txt"});
}

// One node of several fails (a file the program may not remove or move off
// its file system): the others are done and the tree matches the disk.
TEST_F(TreeOps, RemoveAndMoveGoOnPastAFailingNode) {
    ui::TreeNode* stuck =
        plexa::AddOneLeaf("hostname", "/proc/sys/kernel/hostname", tree(), top, 0, 1);
    ASSERT_TRUE(stuck);
    tree().deselect_all();
    tree().select(node("a.txt"));
    tree().select(stuck);
    tree().select(node("b.txt"));
    w().file_tree.current_file.set(tmp.file("b.txt"));
    headless().answers = {1};
    plexa::delete_file();
    EXPECT_EQ(w().file_tree.current_file.value(), "") << "a removed file is no current file";
    ASSERT_EQ(headless().notices.size(), 1u);
    EXPECT_EQ(headless().notices[0].lines, std::vector<std::string>{"Remove file(s) ?"});
    EXPECT_EQ(footer(), "File not deleted");
    EXPECT_FALSE(file_exists(tmp.file("a.txt")));
    EXPECT_FALSE(file_exists(tmp.file("b.txt")));
    EXPECT_EQ(children("ROOT"), (std::vector<std::string>{"d1", "d2", "hostname"}));

    tmp.write("c.txt", "C");
    ui::TreeNode* c = plexa::AddOneLeaf("c.txt", tmp.file("c.txt"), tree(), top, 0, 1);
    tree().deselect_all();
    tree().select(stuck);
    tree().select(c);
    tree().select(node("d2"));
    plexa::move_file();
    EXPECT_EQ(footer(), "Rename error");
    EXPECT_EQ(read_file(tmp.file("d2/c.txt")), "C");
    EXPECT_FALSE(file_exists(tmp.file("c.txt")));
    EXPECT_EQ(children("ROOT"), (std::vector<std::string>{"d1", "d2", "hostname"}));
    EXPECT_EQ(children("d2"), std::vector<std::string>{"c.txt"});
}

TEST_F(TreeOps, RemoveAskedAndCancelledChangesNothing) {
    const auto before = snapshot(tmp.path());
    select({"a.txt"});
    headless().answers = {0};
    plexa::delete_file();
    select({"d1"});
    plexa::delete_directory();
    // Both removals have to ask, one question each, before they touch anything.
    EXPECT_EQ(headless().notices.size(), 2u);
    EXPECT_EQ(snapshot(tmp.path()), before);
    EXPECT_EQ(children("ROOT"), (std::vector<std::string>{"a.txt", "b.txt", "d1", "d2"}));
}

TEST_F(TreeOps, RemoveDirectoryTakesEmptyOnesAndTellsWhyNot) {
    // The file has no node, since d2 is unexpanded; whether a directory is empty is decided by the
    // disk.
    tmp.write("d2/inside", "");
    select({"d1", "d2"});
    headless().answers = {1};
    // d1 is empty and goes, d2 is not and stays along with its node, all under a single
    // confirmation.
    plexa::delete_directory();
    EXPECT_EQ(footer(), "Directory not empty");
    EXPECT_FALSE(file_exists(tmp.file("d1")));
    EXPECT_TRUE(file_exists(tmp.file("d2/inside")));
    EXPECT_EQ(children("ROOT"), (std::vector<std::string>{"a.txt", "b.txt", "d2"}));
}

TEST_F(TreeOps, MoveRefusesATakenTargetAndStops) {
    tmp.write("d1/b.txt", "other");
    // b.txt comes before a.txt, so a.txt staying in place shows that a taken target ends the whole
    // move, where a failed rename lets the walk go on.
    select({"d1", "b.txt", "a.txt"});
    plexa::move_file();
    EXPECT_EQ(footer(), "File already exists");
    EXPECT_EQ(read_file(tmp.file("d1/b.txt")), "other");
    EXPECT_EQ(read_file(tmp.file("b.txt")), "B");
    EXPECT_TRUE(file_exists(tmp.file("a.txt")));
}

// Replace asks before it overwrites, never copies a file onto itself, and
// leaves one node a name.
TEST_F(TreeOps, ReplaceAsksFirstAndRefusesTheFileItself) {
    tmp.write("d1/a.txt", "old");
    select({"d1", "a.txt"});
    // Cancelled first: the old contents must survive the question.
    headless().answers = {0};
    plexa::replace_file();
    EXPECT_EQ(read_file(tmp.file("d1/a.txt")), "old");
    ASSERT_EQ(headless().notices.size(), 1u);
    EXPECT_EQ(headless().notices[0].lines, std::vector<std::string>{"Replace file(s) ?"});

    // Expanding d1 gives the old file a node, so the check below can catch a second node with the
    // same name.
    double_click(node("d1"));
    select({"d1", "a.txt"});
    headless().answers = {1};
    plexa::replace_file();
    EXPECT_EQ(read_file(tmp.file("d1/a.txt")), "A");
    EXPECT_EQ(footer(), "Double-click to refresh directory");
    EXPECT_EQ(children("d1"), std::vector<std::string>{"a.txt"});

    // The root is the directory that already holds a.txt, so source and target are the same path.
    // Writing a file over itself could empty it, hence the check of its contents.
    select({"ROOT", "a.txt"});
    plexa::replace_file();
    EXPECT_EQ(footer(), "Can't replace a file by itself");
    EXPECT_EQ(read_file(tmp.file("a.txt")), "A");
}

// The last step of a rename or a copy cannot replace a file that appeared
// after the check: the file at the target stays as it was.
TEST_F(TreeOps, RenameAndCopyNeverReplaceAFileThatAppearedMeanwhile) {
    tmp.write("late", "mine");
    // The helpers are called directly, past any earlier check of the name, with the target already
    // there. They return an errno value, or 0 on success.
    EXPECT_EQ(plexa::rename_no_replace(tmp.file("a.txt"), tmp.file("late")), EEXIST);
    EXPECT_EQ(plexa::copy_to_new(tmp.file("late"), tmp.file("b.txt")), EEXIST);
    make_dir(tmp.file("d1/late"));
    // Plain rename() may replace an empty directory with another directory, so this case fails
    // unless the call itself forbids replacing.
    EXPECT_EQ(plexa::rename_no_replace(tmp.file("d2"), tmp.file("d1/late")), EEXIST);
    EXPECT_EQ(read_file(tmp.file("late")), "mine");
    EXPECT_EQ(read_file(tmp.file("a.txt")), "A");
    EXPECT_TRUE(file_exists(tmp.file("d2")));
    // With a free target the same call succeeds, so the refusals above are due to the taken names.
    EXPECT_EQ(plexa::rename_no_replace(tmp.file("a.txt"), tmp.file("fresh")), 0);
    EXPECT_EQ(read_file(tmp.file("fresh")), "A");
}

// One press of a button in a name window: fill sets the window's field, selection the tree's
// nodes, and footer is the complaint expected.
struct DialogCase {
    const char* what;
    // A std::function because the filler carries the name to enter, which a plain pointer such as
    // press could not.
    std::function<void(Windows&)> fill;
    std::vector<std::string> selection;
    void (*press)();
    bool own_footer;  // the window's footer, else the tree's
    const char* footer;
};

TEST_F(TreeOps, NameWindowsRefuseBadNamesAndSelections) {
    auto rename_to = [](const char* n) {
        // The pointer is captured by value because the lambda runs later, in the loop, when the
        // parameter is gone; the literal it points to lives on.
        return [n](Windows& w) { w.add_rename_save.new_name.set(n); };
    };
    auto dir_named = [](const char* n) {
        return [n](Windows& w) { w.add_new_directory.directory_name.set(n); };
    };
    using plexa::Add_file_button;
    using plexa::Add_new_directory;
    using plexa::Rename_file_button;
    // The same rule covers files and directories: a slash would reach into another directory, and
    // the dot names already denote existing ones.
    const char* bad = "A name may not hold \"/\" nor be \".\" or \"..\"";
    const DialogCase cases[] = {
        {"rename empty",
         rename_to(""),
         {"a.txt"},
         Rename_file_button,
         true,
         "New name not defined"},
        {"rename slash", rename_to("../x"), {"a.txt"}, Rename_file_button, true, bad},
        {"rename dot dot", rename_to(".."), {"a.txt"}, Rename_file_button, true, bad},
        {"rename nothing", rename_to("c"), {}, Rename_file_button, true, "No file selected"},
        {"rename two",
         rename_to("c"),
         {"a.txt", "b.txt"},
         Rename_file_button,
         true,
         "Select one file or directory to rename"},
        {"rename taken",
         rename_to("b.txt"),
         {"a.txt"},
         Rename_file_button,
         true,
         "File or directory already exists"},
        {"new empty", rename_to(""), {"d1"}, Add_file_button, true, "File name not defined"},
        {"new dot", rename_to("."), {"d1"}, Add_file_button, true, bad},
        {"new nothing", rename_to("n"), {}, Add_file_button, true, "No directory selected"},
        {"new dir and file",
         rename_to("n"),
         {"d1", "a.txt"},
         Add_file_button,
         true,
         "Select one parent directory"},
        {"new taken", rename_to("a.txt"), {"ROOT"}, Add_file_button, true, "File already exists"},
        {"dir empty", dir_named(""), {"d1"}, Add_new_directory, true, "Directory name not defined"},
        {"dir slash", dir_named("x/y"), {"d1"}, Add_new_directory, true, bad},
        {"dir nothing", dir_named("n"), {}, Add_new_directory, true, "No directory selected"},
        {"dir two",
         dir_named("n"),
         {"d1", "d2"},
         Add_new_directory,
         true,
         "Select one parent directory"},
        {"dir taken",
         dir_named("d2"),
         {"ROOT"},
         Add_new_directory,
         true,
         "Directory already exists"},
    };
    const auto before = snapshot(tmp.path());
    for (const DialogCase& c : cases) {
        c.fill(w());
        // The selection is reset for each row, so a row with no labels really runs with nothing
        // selected.
        select(c.selection);
        c.press();
        // The add and rename buttons share one window and the directory button has its own, so the
        // button decides which footer to read.
        const std::string& got = c.press == Add_new_directory ? w().add_new_directory.left_footer()
                                                              : w().add_rename_save.left_footer();
        EXPECT_EQ(got, c.footer) << c.what;
        EXPECT_EQ(snapshot(tmp.path()), before) << c.what;
        EXPECT_EQ(children("ROOT"), (std::vector<std::string>{"a.txt", "b.txt", "d1", "d2"}))
            << c.what;
    }
}

TEST_F(TreeOps, NameWindowsChangeTheDiskAndTheTreeAtOnce) {
    // Rename: the expanded directory becomes an unexpanded node of the new
    // name, at its place in the parent's order; "Current File:" follows it.
    tmp.write("d1/inner", "");
    double_click(node("d1"));
    ASSERT_EQ(children("d1"), std::vector<std::string>{"inner"});
    select({"d1"});
    plexa::rename_directory();
    EXPECT_EQ(w().add_rename_save.new_name.value(), "d1");
    w().add_rename_save.new_name.set("b1");
    w().file_tree.current_file.set(tmp.file("d1"));
    plexa::Rename_file_button();
    EXPECT_EQ(w().add_rename_save.left_footer(), "");
    EXPECT_TRUE(file_exists(tmp.file("b1/inner")));
    EXPECT_EQ(children("ROOT"), (std::vector<std::string>{"a.txt", "b.txt", "b1", "d2"}));
    EXPECT_TRUE(children("b1").empty());
    EXPECT_EQ(w().file_tree.current_file.value(), tmp.file("b1"));
    for (const char* last : {"zz", "0first"}) {
        select({"a.txt"});
        w().add_rename_save.new_name.set(last);
        plexa::Rename_file_button();
        w().add_rename_save.new_name.set("a.txt");
        select({last});
        EXPECT_EQ(children("ROOT").front() == last, last == std::string("0first")) << last;
        EXPECT_EQ(children("ROOT").back() == last, last == std::string("zz")) << last;
        plexa::Rename_file_button();
    }
    EXPECT_EQ(children("ROOT"), (std::vector<std::string>{"a.txt", "b.txt", "b1", "d2"}));

    select({"d2"});
    w().add_rename_save.new_name.set("new file");
    plexa::Add_file_button();
    EXPECT_EQ(w().add_rename_save.left_footer(), "");
    EXPECT_EQ(read_file(tmp.file("d2/new file")), "");
    w().add_new_directory.directory_name.set("sub");
    plexa::Add_new_directory();
    EXPECT_EQ(w().add_new_directory.left_footer(), "");
    EXPECT_TRUE(std::filesystem::is_directory(tmp.file("d2/sub")));
    EXPECT_EQ(children("d2"), (std::vector<std::string>{"new file", "sub"}));
    const ui::TreeNode* sub = node("d2")->children()[1];
    EXPECT_EQ(tree().font(*sub).style, ui::Font::Bold);
    EXPECT_EQ(tree().font(*node("d2")->children()[0]).style, ui::Font::Normal);

    // Renaming a root keeps it a root.
    const std::filesystem::path here(tmp.path());
    const std::string moved = "moved " + here.filename().string();
    const std::string moved_path = (here.parent_path() / moved).string();
    tree().deselect_all();
    tree().select(top);
    w().add_rename_save.new_name.set(moved);
    plexa::Rename_file_button();
    ASSERT_EQ(tree().roots().size(), 1u);
    EXPECT_EQ(tree().roots()[0]->label(), moved);
    EXPECT_EQ(path(tree().roots()[0]), moved_path);
    EXPECT_EQ(plexa::file_record(tree().roots()[0])->root, 1);
    ASSERT_EQ(rename(moved_path.c_str(), tmp.path().c_str()), 0);
}

TEST_F(TreeOps, ClearBranchAndNewRootAndStatusAndBookmark) {
    tmp.write("d1/inner", "");
    double_click(node("d1"));
    select({"d1"});
    plexa::clear_branch();
    // The cleared directory ends up as the last child, after d2, instead of in its sorted place.
    EXPECT_EQ(children("ROOT"), (std::vector<std::string>{"a.txt", "b.txt", "d2", "d1"}));
    EXPECT_TRUE(children("d1").empty());

    select({"d2"});
    plexa::set_new_root();
    // The new root is added beside the old one, which stays as it was.
    ASSERT_EQ(tree().roots().size(), 2u);
    EXPECT_EQ(path(tree().roots()[1]), tmp.file("d2"));

    // Status accepts a mixed selection of files and a directory; with a.txt, d2 and b.txt it shows
    // the last one, b.txt.
    select({"a.txt", "d2", "b.txt"});
    plexa::display_status();
    EXPECT_EQ(w().file_status.file_name.value(), tmp.file("b.txt"));
    EXPECT_EQ(w().file_status.right_footer(), "Click a file name to display status");

    select({"a.txt"});
    plexa::add_bookmark();
    EXPECT_EQ(w().bookmark_definition.bookmarked_file.value(), tmp.file("a.txt"));
    EXPECT_EQ(w().bookmark_definition.file_type.value(), 1);
}

// Header puts each file's path and first ten lines on the Message Board and
// shows it; a node of another kind stops the walk after the earlier files.
TEST_F(TreeOps, HeaderShowsTheFirstTenLinesOfEachFile) {
    std::string twelve;
    for (int i = 1; i <= 12; ++i) twelve += "line " + std::to_string(i) + "\n";
    // Written after the root was made: the node is unchanged, and the operation reads the contents
    // when it runs.
    tmp.write("a.txt", twelve);
    // The directory comes last, so both files are already on the board when it stops the walk.
    select({"a.txt", "b.txt", "d1"});
    plexa::header_file();
    EXPECT_EQ(footer(), "Not a regular file");
    const std::string first = twelve.substr(0, twelve.find("line 11"));
    // Each path has a separator before and after it. b.txt holds fewer than ten lines and no final
    // newline, so its text ends the board as a bare "B".
    EXPECT_EQ(board(), " \n\n" + tmp.file("a.txt") + " \n\n" + first + " \n\n" + tmp.file("b.txt") +
                           " \n\nB");
    EXPECT_TRUE(w().message_board.shown());
}

}  // namespace
