// The program's windows with the file tree set up as start-up does it, a
// temporary directory to build real trees in, and helpers to read the tree.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "core/globals.h"
#include "filetree/construction.h"
#include "filetree/file_tree.h"
#include "filetree/tree_state.h"
#include "support/fixtures.h"
#include "support/program_state.h"
#include "ui/tree_canvas.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace tree_test {

// mkdir makes one level, so parents have to be made first, and an existing directory is a failure.
// The ASSERT leaves only this function; the calling test goes on.
inline void make_dir(const std::string& path) {
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path;
}
inline void touch(const std::string& path) {
    plexa_test::write_file(path, "");
}

inline std::vector<std::string> labels(const std::vector<ui::TreeNode*>& nodes) {
    std::vector<std::string> out;
    for (const ui::TreeNode* n : nodes) out.push_back(n->label());
    return out;
}

class TreeTest : public plexa_test::ProgramStateTest {
protected:
    // The windows are built in the constructor, not in SetUp(), so a derived class can override
    // SetUp() without calling this one and still find the tree ready.
    TreeTest() {
        g_windows = new Windows;
        using F = ui::Font;
        plexa::DS_font_extra_small = F::by_points(F::Default, F::Normal, 8);
        plexa::DS_font_small = F::by_family(F::Default, F::Normal, 0);
        plexa::DS_font_medium = F::by_family(F::Default, F::Normal, 1);
        plexa::DS_font_large = F::by_family(F::Default, F::Normal, 2);
        plexa::DS_font_extra_small_bold = F::by_points(F::Default, F::Bold, 8);
        plexa::DS_font_small_bold = F::by_family(F::Default, F::Bold, 0);
        plexa::DS_font_medium_bold = F::by_family(F::Default, F::Bold, 1);
        plexa::DS_font_large_bold = F::by_family(F::Default, F::Bold, 2);
        plexa::create_file_tree();
    }
    // The windows go before tmp does, because members are destroyed after this body has run.
    ~TreeTest() override { plexa::destroy_windows(); }
    Windows& w() { return W(); }
    FileTreeBrowser& ft() { return W().file_tree; }
    ui::TreeCanvas& tree() { return W().file_tree.canvas; }
    const std::string& footer() { return W().file_tree.left_footer(); }
    const std::string& board() { return W().message_board.pane.text(); }
    const std::string& path(const ui::TreeNode* n) { return plexa::file_record(n)->path; }

    // A root for dir; the new root.
    ui::TreeNode* root(const std::string& dir) {
        // A refused directory shows as an unchanged number of roots, and the footer gives the
        // reason. The test goes on even then, with the last older root, or null if there is none.
        size_t before = tree().roots().size();
        plexa::SetRootDisplay(dir);
        EXPECT_EQ(tree().roots().size(), before + 1) << footer();
        return tree().roots().empty() ? nullptr : tree().roots().back();
    }
    // Looks only at direct children that are already loaded. A missing label records a failure and
    // returns null without stopping the test.
    ui::TreeNode* child(ui::TreeNode* n, const std::string& label) {
        for (ui::TreeNode* c : n->children())
            if (c->label() == label) return c;
        ADD_FAILURE() << "no child " << label;
        return nullptr;
    }
    void click(ui::TreeNode* n, bool add = false) { tree().click(n, add); }
    void double_click(ui::TreeNode* n) {
        // A double click arrives after a first single click, which also selects the node.
        tree().click(n);
        tree().double_click(n);
    }

    plexa_test::TempDir tmp;
};

}  // namespace tree_test
