/*
 * Handles clicks on tree nodes and answers questions about the selection. Both click handlers
 * ignore the node passed to them and walk the canvas's selection instead, looking up the file
 * record of each node. A double click also leaves its node in GlobalObject, which
 * DisplaySelectedModule reads later, when the scroll timer fires.
 */
#include "filetree/interaction.h"

#include <sys/stat.h>

#include "core/editor.h"
#include "core/shell_run.h"
#include "filetree/construction.h"
#include "filetree/tree_state.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "ui/windows/file_status.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// A path longer than kMaxLine counts as having no status. stat follows symbolic links, so a link
// to a directory is treated as the directory itself.
bool status_of(const std::string& path, struct stat& st) {
    return path.size() <= kMaxLine && stat(path.c_str(), &st) == 0;
}

}  // namespace

void single_click_proc(ui::TreeCanvas& tree, ui::TreeNode&) {
    Windows& all = W();
    FileTreeBrowser& w = all.file_tree;
    w.clear_footer();
    w.set_busy(true);
    // With several nodes selected, each one overwrites trace slot 0, which ends up holding the
    // last node that has a record.
    for (ui::TreeNode* n = tree.first_selected(); n; n = tree.next_selected(n)) {
        const FileRecord* rec = file_record(n);
        if (!rec) continue;
        w.current_file.set(rec->path);
        TraceObjects.slots[0] = n;
        TraceObjects.position = 0;
        all.file_status.file_name.set(rec->path);
        GetFilePermissions(w, rec->path);
        GetFileStatus(w, rec->path, rec->name);
    }
    w.set_busy(false);
}

void dbl_click_proc(ui::TreeCanvas& tree, ui::TreeNode&) {
    FileTreeBrowser& w = W().file_tree;
    w.clear_footer();
    if (user_editor_missing()) {
        w.set_left_footer("User editor not specified");
        return;
    }
    int count = 0;
    ui::TreeNode* node = nullptr;
    for (ui::TreeNode* n = tree.first_selected(); n; n = tree.next_selected(n)) {
        // Set before the checks below, so even a refused double click moves GlobalObject.
        GlobalObject = n;
        if (!file_record(n)) {
            w.set_left_footer("Illegal file");
            return;
        }
        node = n;
        ++count;
    }
    if (count != 1) {
        w.set_left_footer("Clear all other selection");
        w.bell();
        return;
    }
    const std::string path = file_record(node)->path;
    struct stat st;
    if (!status_of(path, st)) {
        w.set_left_footer("Illegal file");
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        w.set_busy(true);
        tree.suspend_repaint();
        // The old children go before the directory is read again, so nodes of entries gone from
        // the disk do not linger.
        tree.destroy_children(node);
        AddInstanceNames(node);
        w.set_busy(false);
        tree.resume_repaint();
        SetupTimerFileTree(500);
        return;
    }
    run_system(editor_command(quote_word(path, false)), true, &w);
}

// position is in pixels, the lengths and the result in units of kUnit pixels. If kUnit were 10,
// position 500 and view 20 would give (500 - 100) / 10 = 40; an object length of 50 then limits it
// to 30. The test for 0 comes last because an object shorter than the view makes the upper limit
// negative.
int centred_start(int position, int view_length, int object_length) {
    int start = (position - view_length * ui::TreeCanvas::kUnit / 2) / ui::TreeCanvas::kUnit;
    if (start > object_length - view_length) start = object_length - view_length;
    if (start < 0) start = 0;
    return start;
}

void DisplaySelectedModule() {
    ui::TreeCanvas& tree = file_tree_canvas();
    if (!GlobalObject) return;
    const ui::TreePoint p = tree.position(*GlobalObject);
    using A = ui::TreeCanvas::Axis;
    for (A a : {A::Horizontal, A::Vertical}) {
        int pos = a == A::Horizontal ? p.x : p.y;
        tree.set_view_start(a, centred_start(pos, tree.view_length(a), tree.object_length(a)));
    }
}

void SetupTimerFileTree(int ms) {
    W().file_tree.scroll_timer.arm(ms, DisplaySelectedModule);
}

std::string file_tree_selected_name() {
    const ui::TreeCanvas& tree = file_tree_canvas();
    int count = 0;
    std::string path;
    for (ui::TreeNode* n = tree.first_selected(); n; n = tree.next_selected(n)) {
        const FileRecord* rec = file_record(n);
        struct stat st;
        // One node without a record or status voids the answer, even if the others are valid.
        if (!rec || !status_of(rec->path, st)) return {};
        path = rec->path;
        ++count;
    }
    return count == 1 ? path : std::string();
}

std::vector<TreePick> tree_picks() {
    const ui::TreeCanvas& tree = file_tree_canvas();
    std::vector<TreePick> out;
    for (ui::TreeNode* n = tree.first_selected(); n; n = tree.next_selected(n)) {
        TreePick p;
        if (const FileRecord* rec = file_record(n)) {
            p.path = rec->path;
            p.name = rec->name;
        } else {
            // Kept rather than skipped, so that indexes still match the selection, as
            // FileListCopyToTree needs.
            p.has_record = false;
        }
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace plexa
