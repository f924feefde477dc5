// The Subversion menu's and windows' checks, in their order, on real trees:
// each refusal gives its message in the right footer and types nothing; the
// openers show their windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "filelist/operations.h"
#include "filetree/tree_fixture.h"
#include "filetree/tree_operations.h"
#include "subversion/subversion_menu.h"
#include "subversion/subversion_windows.h"
#include "ui/windows/checkout_from_repository.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/remote_copy.h"
#include "ui/windows/subversion_branch_tag.h"
#include "ui/windows/subversion_commit.h"

namespace {

using tree_test::TreeTest;

// Puts the tree and the windows into a known state, calls menu items, button handlers and openers
// directly, and compares the footer text, the shown windows and the source flag with what is
// expected. layout() gives the tests the same small tree, and child() finds its nodes by name.
// Selection and window fields carry over from one step to the next within a test, so the order of
// steps matters. An empty board after the refusals is the evidence that no command reached the
// shell.
class SubversionChecks : public TreeTest {
protected:
    // A root holding the directory d and the file f; nothing selected.
    ui::TreeNode* layout() {
        // The entries are made before the tree is rooted at their directory, since the tests look
        // up a node for each of them under the returned root.
        tree_test::make_dir(tmp.file("d"));
        tree_test::touch(tmp.file("f"));
        ui::TreeNode* r = root(tmp.path());
        tree().deselect_all();
        return r;
    }
};

TEST_F(SubversionChecks, MenuHoldsItsItemsInOrderAndChecksForOneNode) {
    ui::Menu& menu = *ft().subversion.menu();
    std::vector<std::string> labels;
    for (const ui::MenuItem& i : menu.items) labels.push_back(i.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Add", "Branch/Tag", "Checkout", "Commit", "Copy",
                                                "Delete", "Diff", "Log", "Move", "Revert",
                                                "Status (Changes)", "Status (All)", "Update"}));
    EXPECT_TRUE(menu.pinnable);

    ui::TreeNode* r = layout();
    // Nine of the thirteen items act on a selected node. The other four, Branch/Tag, Checkout,
    // Copy and Move, only open a window and are tried at the end without a selection.
    const char* checked[] = {"Add",    "Commit",           "Delete",       "Diff",  "Log",
                             "Revert", "Status (Changes)", "Status (All)", "Update"};
    for (const char* item : checked) {
        // The previous item's round left both d and f selected, so the selection is emptied before
        // the check for none.
        tree().deselect_all();
        menu.choose(menu.find(item));
        EXPECT_EQ(footer(), "No selection made") << item;
        tree().select(child(r, "d"));
        tree().select(child(r, "f"));
        menu.choose(menu.find(item));
        EXPECT_EQ(footer(), "Select one file") << item;
    }
    EXPECT_FALSE(w().svn_commit.shown());
    EXPECT_TRUE(plexa_test::headless().notices.empty()) << "Revert asked before its check";
    EXPECT_EQ(board(), "");

    // A file gone since its node was made.
    ASSERT_EQ(unlink(tmp.file("f").c_str()), 0);
    // The node for f outlives the file, so the selection count is right and the refusal comes from
    // the later check on the file itself.
    tree().deselect_all();
    tree().select(child(r, "f"));
    plexa::SubversionMenuDiff();
    EXPECT_EQ(footer(), "Illegal file");

    // One node opens Commit, its old footer cleared.
    tree().deselect_all();
    tree().select(child(r, "d"));
    w().svn_commit.set_left_footer("old");
    plexa::SubversionMenuCommit();
    EXPECT_TRUE(w().svn_commit.shown());
    EXPECT_EQ(w().svn_commit.left_footer(), "");

    // The openers need no selection.
    tree().deselect_all();
    for (auto op :
         {plexa::SubversionMenuCopy, plexa::SubversionMenuMove, plexa::SubversionMenuCheckout}) {
        // The three openers share the checkout window. Without hiding it first, the window shown
        // by one would let the next pass even if it did nothing.
        w().checkout.show(false);
        op();
        EXPECT_TRUE(w().checkout.shown());
    }
    plexa::SubversionMenuBranch();
    EXPECT_TRUE(w().svn_branch.shown());
}

// Each window's checks in their order, with the message of each step.
TEST_F(SubversionChecks, WindowsRefuseInTheirOrder) {
    ui::TreeNode* r = layout();
    struct Step {
        std::function<void()> set;  // what the user did before pressing
        std::function<void()> press;
        ui::Window* window;
        const char* message;
    };
    CheckoutFromRepository& co = w().checkout;
    SubversionCommit& ci = w().svn_commit;
    SubversionBranchTag& bt = w().svn_branch;
    RemoteCopy& rc = w().remote_copy;
    auto none = [] {};
    auto pick = [&](const char* name) {
        // name is captured by copy because it is a parameter of pick, gone by the time the step
        // runs. The tree root is a local of the test and can be held by reference.
        return [&, name] {
            tree().deselect_all();
            tree().select(child(r, name));
        };
    };
    // The steps build on each other: a field set in one stays set for those after it, so moving or
    // removing a step changes which check the later ones reach.
    const Step steps[] = {
        {none, plexa::SubversionCheckoutButton, &co, "Subversion repository 1 not specified"},
        {[&] {
             // The message counts repositories from 1 while the choice counts from 0: with urls[0]
             // filled and choice 1 picked, the empty urls[1] is reported as repository 2.
             co.urls[0].set("file:///r1");
             co.repository.set(1);
         },
         plexa::SubversionCheckoutButton, &co, "Subversion repository 2 not specified"},
        {[&] { co.repository.set(2); }, plexa::SubversionListButton, &co,
         "Subversion repository 3 not specified"},
        {[&] { co.repository.set(0); }, plexa::SubversionCheckoutButton, &co,
         "No destination directory specified"},
        {pick("f"), plexa::SubversionCheckoutButton, &co, "Not a directory"},

        {none, plexa::Subversion_commit_button, &ci, "Message not specified"},
        {[&] {
             // f is still selected from the last checkout step, so the step before this one shows
             // the message being checked ahead of the files. Clearing the selection lets the files
             // check be reached.
             tree().deselect_all();
             ci.message.set("m");
         },
         plexa::Subversion_commit_button, &ci, "No files specified"},

        {[&] { bt.message.set("m"); }, plexa::Subversion_branch_button, &bt,
         "Branch/tag name not specified"},
        {[&] {
             // The name is now filled and the message emptied, so the message is the one field
             // missing. Nothing is selected either, which shows that both fields are checked
             // before the files.
             bt.name.set("^/tags/t");
             bt.message.set("");
         },
         plexa::Subversion_branch_button, &bt, "Message not specified"},
        {[&] { bt.message.set("m"); }, plexa::Subversion_branch_button, &bt, "No files specified"},

        {[&] {
             rc.host.set("h");
             rc.user.set("u");
         },
         plexa::Copy_to_remote_button, &rc, "Remote directory not specified"},
        {[&] {
             // Each of these steps restores the field missing before and empties another:
             // directory, then host, then user. Once all three are filled, the check of the source
             // is reached.
             rc.destination.set("/x");
             rc.host.set("");
         },
         plexa::Copy_to_remote_button, &rc, "Remote host not specified"},
        {[&] {
             rc.host.set("h");
             rc.user.set("");
         },
         plexa::Copy_to_remote_button, &rc, "Remote user not specified"},
        {[&] { rc.user.set("u"); }, plexa::Copy_to_remote_button, &rc, "No source file specified"},
        {[&] {
             // With the flag at 1 the source is the File List Browser's directory and file name,
             // here a file that does not exist, instead of the tree's selection. The flag stays 1
             // until the last step sets it to 0, where the empty selection gives the message about
             // a missing destination.
             rc.source_flag = 1;
             w().file_list.directory.set(tmp.path());
             w().file_list.file_name.set("gone");
         },
         plexa::Copy_to_remote_button, &rc, "Illegal file"},
        {none, plexa::Copy_from_remote_button, &rc, "Remote source not specified"},
        {[&] { rc.source.set("/y"); }, plexa::Copy_from_remote_button, &rc,
         "Illegal destination file"},
        {[&] { rc.source_flag = 0; }, plexa::Copy_from_remote_button, &rc,
         "No destination file specified"},
    };
    for (const Step& s : steps) {
        s.set();
        s.press();
        // Neighbouring steps on the same window expect different messages, so a footer left over
        // from the step before cannot pass for a new refusal.
        EXPECT_EQ(s.window->left_footer(), s.message);
    }
    // A checkout that starts leaves its directory in this field, so an empty value shows that none
    // got that far.
    EXPECT_EQ(co.destination.value(), "");
    EXPECT_EQ(board(), "");
}

// The openers of Remote copy say where its local side is.
TEST_F(SubversionChecks, RemoteCopyOpenersSetTheSourceFlag) {
    ui::TreeNode* r = layout();
    tree().select(child(r, "f"));
    plexa::copy_file_remote();
    EXPECT_EQ(w().remote_copy.source_flag, 0);
    EXPECT_TRUE(w().remote_copy.shown());
    w().file_list.directory.set(tmp.path());
    w().file_list.file_name.set("f");
    plexa::File_menu_copy_remote(w().file_list);
    EXPECT_EQ(w().remote_copy.source_flag, 1);
    // The second call from the tree starts with the flag at 1, so it proves that the opener writes
    // 0 itself. The first call alone could pass on a flag that was already 0.
    tree().select(child(r, "f"));
    plexa::copy_file_remote();
    EXPECT_EQ(w().remote_copy.source_flag, 0);
}

}  // namespace
