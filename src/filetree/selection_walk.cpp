/*
 * Turns the tree's current selection into a list of classified entries that menu operations and
 * tool windows can work through. walk_selection copies the selection, checks each node's file
 * record and path status in order, and counts directories, regular files and others. WalkRules
 * decides whether a bad node is skipped, kept or ends the walk, and which footer hears of it. The
 * outcome is carried in the returned SelectionWalk, while RECT_selected is left at the last node
 * looked at.
 */
#include "filetree/selection_walk.h"

#include <sys/stat.h>

#include "filetree/tree_state.h"
#include "ui/window.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace plexa {

// The pointer goes into nodes, so it holds only while this SelectionWalk lives and its vector is
// unchanged.
const WalkedNode* SelectionWalk::last_dir() const {
    return last_directory < 0 ? nullptr : &nodes[static_cast<size_t>(last_directory)];
}

const WalkedNode* SelectionWalk::last_file() const {
    return last_regular < 0 ? nullptr : &nodes[static_cast<size_t>(last_regular)];
}

bool classify_path(const std::string& path, NodeKind& kind) {
    struct stat st {};
    // A link whose target is gone fails here too, because stat follows it; kind is set even then.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        kind = NodeKind::Other;
        return false;
    }
    kind = S_ISDIR(st.st_mode)   ? NodeKind::Directory
           : S_ISREG(st.st_mode) ? NodeKind::Regular
                                 : NodeKind::Other;
    return true;
}

void walk_say(const WalkRules& rules, const std::string& text) {
    ui::Window& w = rules.footer ? *rules.footer : static_cast<ui::Window&>(W().file_tree);
    w.set_left_footer(text);
}

void report_stop(const SelectionWalk& walk, const WalkRules& rules) {
    if (!walk.stopped.empty()) walk_say(rules, walk.stopped);
}

SelectionWalk walk_selection(const WalkRules& rules, bool defer_stop, ui::TreeCanvas* tree) {
    ui::TreeCanvas& t = tree ? *tree : file_tree_canvas();
    if (rules.clear_footer) {
        ui::Window& w = rules.footer ? *rules.footer : static_cast<ui::Window&>(W().file_tree);
        w.clear_footer();
    }
    SelectionWalk out;
    // The snapshot comes first: what the caller then does to the tree cannot
    // change which nodes it works on.
    const std::vector<ui::TreeNode*> picked = t.selection();
    if (picked.empty()) {
        out.empty_selection = true;
        if (rules.nothing_selected) {
            out.stopped = rules.nothing_selected;
            // Given at once even when defer_stop is set; a caller that defers can test
            // empty_selection before calling report_stop.
            walk_say(rules, out.stopped);
        }
        return out;
    }
    for (ui::TreeNode* n : picked) {
        // Set before the checks, so a node that stops the walk or is skipped becomes RECT_selected
        // as well.
        RECT_selected = n;
        const FileRecord* rec = file_record(n);
        if (!rec) {
            if (rules.no_record == WalkRules::NoRecord::Skip) continue;
            // For EndSilently stopped stays empty and complete() is true, though later nodes were
            // not walked; comparing count() with the selection's size shows it.
            if (rules.no_record == WalkRules::NoRecord::Stop) out.stopped = rules.no_record_message;
            break;
        }
        WalkedNode w;
        w.node = n;
        w.path = rec->path;
        w.name = rec->name;
        w.root = rec->root;
        w.has_status = classify_path(w.path, w.kind);
        if (!w.has_status && rules.no_status_message) {
            out.stopped = rules.no_status_message;
            break;
        }
        // Taken before the push, this is the position the entry will get: with two nodes stored,
        // the third has index 2.
        const int index = static_cast<int>(out.nodes.size());
        switch (w.kind) {
            case NodeKind::Directory:
                ++out.directories;
                out.last_directory = index;
                break;
            case NodeKind::Regular:
                ++out.regulars;
                out.last_regular = index;
                break;
            case NodeKind::Other:
                ++out.others;
                break;
        }
        out.nodes.push_back(std::move(w));
    }
    if (!defer_stop) report_stop(out, rules);
    return out;
}

}  // namespace plexa
