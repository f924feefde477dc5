/*
 * Selects tree nodes by name below one chosen directory, and copies a file named by the user into
 * a chosen directory. Both button handlers check their text field first, then call walk_selection
 * to learn what is selected, and act only when that leaves a single directory. The search runs
 * over the nodes already in the tree and goes to the disk only to tell files from directories. The
 * running count lives in a file-wide variable, so a search that is to start from zero must pass
 * top.
 */
#include "filetree/select_files.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "filetree/selection_walk.h"
#include "filetree/tree_state.h"
#include "filetree/tree_tools.h"
#include "text/strutil.h"
#include "ui/windows/copy_to_selected_directory.h"
#include "ui/windows/select_files.h"

namespace plexa {
namespace {

// The nodes selected by one run of Select.
int select_count = 0;

// 1 a regular file, 2 a directory, 0 anything else or no status.
int node_kind(const std::string& path) {
    // The status follows links, so a link to a directory gives 2. A result of 0 equals neither
    // target 1 nor target 2.
    NodeKind kind;
    if (!classify_path(path, kind)) return 0;
    return kind == NodeKind::Regular ? 1 : kind == NodeKind::Directory ? 2 : 0;
}

}  // namespace

bool name_matches(std::string_view name, std::string_view pattern, int mode) {
    switch (mode) {
        case MatchBeginning:
            // substr stops at the end of a short name, so name "ab" with pattern "abc" compares
            // "ab" with "abc" and fails.
            return name.substr(0, pattern.size()) == pattern;
        case MatchEnd:
            // Needed before the loop: an empty pattern would advance the search by 0 and find the
            // same place again.
            if (pattern.empty()) return true;
            for (size_t at = name.find(pattern); at != std::string_view::npos;
                 at = name.find(pattern, at + pattern.size())) {
                // For "abab" and "ab" the hit at 0 ends at 2, not 4; the search resumes at 2, and
                // that hit ends at 4, the name's length.
                if (at + pattern.size() == name.size()) return true;
            }
            return false;
        default:
            return name.find(pattern) != std::string_view::npos;
    }
}

int SelectFilesInTree(ui::TreeNode* dir, ui::TreeCanvas& tree, const std::string& pattern, int mode,
                      int case_flag, int recursive, int target, bool top) {
    if (top) select_count = 0;
    if (!dir) return select_count;
    // Children in link order, each followed by its own loaded children when
    // recursive: a stack of (node, next child), so no depth of tree is too deep.
    std::vector<std::pair<ui::TreeNode*, size_t>> stack{{dir, 0}};
    while (!stack.empty()) {
        // These are references into the stack: emplace_back below may move its storage, so neither
        // may be used after it in the same round.
        auto& [parent, next] = stack.back();
        if (next >= parent->children().size()) {
            stack.pop_back();
            continue;
        }
        ui::TreeNode* n = parent->children()[next++];
        const FileRecord* rec = file_record(n);
        // Skipping here also leaves out everything below the node, since it is never pushed.
        if (!rec) continue;
        const std::string name = case_flag ? n->label() : convert_tolower(n->label());
        // The name is tested first, so the disk is asked only about matching names, and not at all
        // for target 0.
        if (name_matches(name, pattern, mode) && (target == 0 || target == node_kind(rec->path))) {
            tree.select(n);
            ++select_count;
        }
        if (recursive) stack.emplace_back(n, 0);
    }
    return select_count;
}

void SelectFilesSelectButton(SelectFiles& w) {
    w.clear_footer();
    const int case_flag = w.case_sensitive.value();
    const std::string pattern = case_flag ? w.search.value() : convert_tolower(w.search.value());
    if (pattern.empty()) {
        w.set_left_footer("No search string specified");
        return;
    }
    ui::TreeCanvas& tree = file_tree_canvas();
    const size_t picked = tree.selection_count();
    WalkRules rules;
    rules.footer = &w;
    rules.clear_footer = false;
    rules.nothing_selected = "No file selected";
    rules.no_record = WalkRules::NoRecord::EndSilently;
    const SelectionWalk walk = walk_selection(rules);
    // The walk ends silently at a node without a record and still counts as complete. With three
    // nodes selected and the second lacking a record, count() is 1 against 3, and nothing is
    // searched.
    if (!walk.complete() || walk.count() < static_cast<int>(picked)) return;
    if (walk.regulars > 0 || walk.directories != 1) {
        w.set_left_footer("Select one directory");
        return;
    }
    ui::TreeNode* dir = walk.last_dir()->node.get();
    const int count = SelectFilesInTree(dir, tree, pattern, w.match.value(), case_flag,
                                        w.recursive.value(), w.target.value(), true);
    if (count < 1) {
        w.set_left_footer("No match");
        return;
    }
    // Reached only after a match, so a failed search leaves the directory selected for another
    // try.
    tree.select(dir, false);
    w.set_left_footer("Number of selections " + std::to_string(count));
}

void CopyToSelectedDir(CopyToSelectedDirectory& w) {
    w.clear_footer();
    const std::string source = w.file_name.value();
    if (source.empty()) {
        w.set_left_footer("Source file not specified");
        return;
    }
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        w.set_left_footer("Illegal file");
        return;
    }
    WalkRules rules;
    rules.footer = &w;
    rules.clear_footer = false;
    // An empty selection then passes complete() with no nodes and gets the destination message
    // below.
    rules.nothing_selected = nullptr;
    const SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    if (walk.directories != 1 || walk.regulars != 0) {
        w.set_left_footer("Specify one destination directory");
        return;
    }
    const std::string name = get_name(source);
    if (name.empty()) {
        w.set_left_footer("Source file not specified");
        return;
    }
    const WalkedNode& dest = *walk.last_dir();
    copy_into_tree(w, dest, name, source);
}

}  // namespace plexa
