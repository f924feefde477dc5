// Setting roots and expanding directories on real temporary directories.
#include "filetree/construction.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tree_fixture.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"

using namespace tree_test;
using namespace plexa;

namespace {

// Builds directories on disk, hands them to the tree as roots, and compares the resulting nodes,
// file records and footers with what was put there. Expansion rows pair directory contents and
// display filters with the expected children, and root rows pair a typed text with either a new
// root or a refusal. Settings must be in place before a root is made, because that is when the
// directory is read. Roots pile up in the one tree of a test, so counts are taken relative to the
// number before each step.
struct ExpandCase {
    const char* name;
    std::vector<std::string> files, dirs;
    bool dot_files, dirs_only;
    std::vector<std::string> children;
    const char* footer;
};

TEST_F(TreeTest, ExpansionTable) {
    // clang-format off
    const ExpandCase cases[] = {
        {"byte order, directories not grouped", {".hidden", "b", "a"}, {"A", "c"}, false, false,
         {"A", "a", "b", "c"}, "Total number of files : 5. Files displayed : 4"},
        {"dot files shown", {".hidden", "b"}, {".git"}, true, false, {".git", ".hidden", "b"},
         "Total number of files : 3. Files displayed : 3"},
        {"names beginning with two dots never count", {"..data", "x"}, {"..d"}, true, false,
         {"x"}, "Total number of files : 1. Files displayed : 1"},
        {"directories only", {"f1", "f2"}, {"d"}, false, true, {"d"},
         "Total number of files : 3. Files displayed : 1"},
        {"directories only, files only", {"f1", "f2"}, {}, false, true, {},
         "Total number of files : 2. Files displayed : 0"},
        {"empty directory", {}, {}, false, false, {},
         "Total number of files : 0. Files displayed : 0"},
    };
    // clang-format on
    int i = 0;
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each row keeps the entries of earlier rows out of the counts.
        std::string dir = tmp.file("case" + std::to_string(i++));
        make_dir(dir);
        for (const auto& f : c.files) touch(dir + "/" + f);
        for (const auto& d : c.dirs) make_dir(dir + "/" + d);
        // Both filters are set on each pass, or a row would inherit them from the row before it.
        // They have to precede root(), which reads the directory.
        ft().show_dot_files.set(c.dot_files);
        ft().directories_only.set(c.dirs_only);
        ui::TreeNode* r = root(dir);
        ASSERT_TRUE(r);
        EXPECT_EQ(labels(r->children()), c.children);
        // The total includes entries that a filter hides: .hidden, b, a, A and c give 5, and with
        // dot files off 4 are displayed.
        EXPECT_EQ(footer(), c.footer);
        for (ui::TreeNode* k : r->children()) {
            EXPECT_EQ(path(k), dir + "/" + k->label());
            // The record's root flag is 0 for nodes found by expansion; RootTable expects 1 for
            // the roots themselves.
            EXPECT_EQ(file_record(k)->root, 0);
        }
    }
}

TEST_F(TreeTest, LabelsOfDirectoriesAreBoldInTheChosenSize) {
    make_dir(tmp.file("d"));
    touch(tmp.file("f"));
    // Choice 2 gives the medium fonts checked below, the bold one for the directory and the plain
    // one for the file.
    ft().font_size.set(2);
    ui::TreeNode* r = root(tmp.path());
    const ui::Font& dir = tree().font(*child(r, "d"));
    const ui::Font& file = tree().font(*child(r, "f"));
    EXPECT_EQ(dir, DS_font_medium_bold);
    EXPECT_EQ(file, DS_font_medium);
    EXPECT_EQ(tree().font(*r).style, ui::Font::Bold);
}

TEST_F(TreeTest, TooManyEntriesGoToTheFileListBrowser) {
    std::string dir = tmp.file("big");
    make_dir(dir);
    for (int i = 0; i < 150; ++i) touch(dir + "/f" + std::to_string(i));
    ui::TreeNode* r = root(dir);
    // The root node is still made when the limit is exceeded; it just gets no children, and the
    // footer tells where the entries went.
    EXPECT_TRUE(r->children().empty());
    EXPECT_EQ(footer(), "Files displayed in File List Manager");
    FileListBrowser& fl = w().file_list;
    EXPECT_TRUE(fl.shown());
    EXPECT_EQ(fl.directory.value(), dir);
    EXPECT_EQ(fl.list.size(), 151);  // the go-up row and every entry
    EXPECT_EQ(fl.right_footer(), "Number of files displayed: 150");

    // Raised above the count, the same directory expands in the tree.
    ft().max_files.set(150);
    // The limit is inclusive: 150 entries with max_files at 150 still become 150 nodes.
    ui::TreeNode* again = root(dir);
    EXPECT_EQ(again->children().size(), 150u);
}

struct RootCase {
    std::string text;
    const char* footer;  // "" when a root is made
    std::string label, root_dir;
};

TEST_F(TreeTest, RootTable) {
    make_dir(tmp.file("src"));
    touch(tmp.file("file"));
    // The "~" row resolves through HOME, so "~/src/" has to come out as the src directory made
    // above.
    setenv("HOME", tmp.path().c_str(), 1);
    // The "." row is resolved against startup_dir, which is why it yields src.
    startup_dir = tmp.file("src");
    const RootCase cases[] = {
        {"~/src/", "", "src", tmp.file("src")},
        {tmp.file("src") + "///", "", "src", tmp.file("src")},
        {".", "", "src", tmp.file("src")},
        {"/", "Illegal directory", "", ""},
        {"", "Root directory name not specified", "", ""},
        {tmp.file("none"), "Illegal directory", "", ""},
        {tmp.file("file"), "Not a directory", "", ""},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.text);
        size_t before = tree().roots().size();
        // A marker value: a refused text must leave the field alone, while an accepted one must
        // overwrite it with the cleaned path.
        ft().root_dir.set("kept");
        SetRootDisplay(c.text);
        if (*c.footer) {
            EXPECT_EQ(footer(), c.footer);
            EXPECT_EQ(tree().roots().size(), before);
            EXPECT_EQ(ft().root_dir.value(), "kept");
            continue;
        }
        ASSERT_EQ(tree().roots().size(), before + 1);
        ui::TreeNode* r = tree().roots().back();
        EXPECT_EQ(r->label(), c.label);
        EXPECT_EQ(path(r), c.root_dir);
        EXPECT_EQ(file_record(r)->root, 1);
        EXPECT_EQ(ft().root_dir.value(), c.root_dir);
        EXPECT_EQ(GlobalObject.get(), r);
        // The scroll to the new root is left to a timer, so here it is only pending.
        EXPECT_TRUE(ft().scroll_timer.pending());
    }
    // Setting a root keeps the trees already shown: the same root twice gives
    // two equal trees.
    ASSERT_EQ(tree().roots().size(), 3u);
    // The three accepted rows all name src, so any two of these roots carry the same path while
    // being separate nodes.
    EXPECT_EQ(path(tree().roots()[0]), path(tree().roots()[1]));
    EXPECT_NE(tree().roots()[0], tree().roots()[1]);
    // "Current File:" keeps what was asked for, trailing slashes and all.
    SetRootDisplay(tmp.file("src") + "/");
    EXPECT_EQ(ft().current_file.value(), tmp.file("src") + "/");
}

TEST_F(TreeTest, OneLeafAndTheQueries) {
    make_dir(tmp.file("a"));
    make_dir(tmp.file("a/b"));
    ui::TreeNode* r = root(tmp.path());
    ui::TreeNode* a = child(r, "a");
    // root() reads one level only, so a has no children yet although a/b exists on disk; the leaf
    // added here becomes its only one.
    ui::TreeNode* b = AddOneLeaf("b", tmp.file("a/b"), tree(), a, 0, 1);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->children().back(), b);
    EXPECT_EQ(GetRootObject(b), r);
    // A root has no root above it, so the answer is null and not the node itself.
    EXPECT_EQ(GetRootObject(r), nullptr);
    // The path is checked on disk before a node is made: a missing one gives null and a footer,
    // and the parent keeps its single child.
    EXPECT_EQ(AddOneLeaf("gone", tmp.file("gone"), tree(), a, 0, 1), nullptr);
    EXPECT_EQ(footer(), "Illegal file");
    EXPECT_EQ(a->children().size(), 1u);

    // A node whose directory went away cannot be expanded.
    ASSERT_EQ(rmdir(tmp.file("a/b").c_str()), 0);
    AddInstanceNames(b);
    EXPECT_EQ(footer(), "Not a directory");
    SelectAllNodes(r);
    // Exactly the children of the given node are selected; the node itself is left out.
    EXPECT_EQ(tree().selection(), r->children());
}

}  // namespace
