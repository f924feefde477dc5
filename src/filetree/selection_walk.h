// The walk over the tree's selection that every operation of the tree's
// "Options" menu (and the tool windows that act on the tree) starts with.
//
// The walk takes a snapshot of the selection, in selection order, before the
// operation acts: each entry keeps a copy of its node's file record and a
// handle that becomes null when the node is destroyed, so an operation that
// destroys nodes as it goes (Remove, Move) never loses its place. Each node
// walked becomes RECT_selected in turn. Each path is classified by its status
// following links: directory, regular file, or other.
//
// The rules differ a little between operations (which message for an empty
// selection, whether a node without a file record stops the walk with a
// message, ends it silently or is skipped, whether a path without status
// stops it), so the caller names them in WalkRules; the defaults are the
// common ones: clear the footer, "No files selected", "Illegal file" for a
// node without a record or without status.
#pragma once

#include <string>
#include <vector>

#include "ui/tree_canvas.h"

namespace ui {
class Window;
}

namespace plexa {

enum class NodeKind { Other, Directory, Regular };

struct WalkedNode {
    ui::TreeNodeRef node;  // null once the node is destroyed
    std::string path;      // the file record's full path
    std::string name;      // the file record's name (the label)
    int root = 0;          // the record's root flag
    NodeKind kind = NodeKind::Other;
    bool has_status = false;  // false: the path had no status (kind Other)

    bool is_directory() const { return kind == NodeKind::Directory; }
    bool is_regular() const { return kind == NodeKind::Regular; }
};

struct WalkRules {
    // Where the walk's messages go; null: the File Tree Browser.
    ui::Window* footer = nullptr;
    bool clear_footer = true;
    // The message for an empty selection; null: an empty selection is no
    // error (the walk succeeds with no nodes).
    const char* nothing_selected = "No files selected";
    // A node without a file record.
    enum class NoRecord { Stop, EndSilently, Skip };
    NoRecord no_record = NoRecord::Stop;
    const char* no_record_message = "Illegal file";
    // A node whose path has no status: stop with the message, or (null) walk
    // on with the node classified Other and has_status false.
    const char* no_status_message = "Illegal file";
};

struct SelectionWalk {
    // The nodes walked, in selection order, up to where the walk stopped.
    std::vector<WalkedNode> nodes;
    int directories = 0, regulars = 0, others = 0;
    int count() const { return static_cast<int>(nodes.size()); }
    // Indexes into nodes of the last directory and the last regular file
    // met, -1 when none.
    int last_directory = -1, last_regular = -1;
    const WalkedNode* last_dir() const;
    const WalkedNode* last_file() const;
    const WalkedNode* last() const { return nodes.empty() ? nullptr : &nodes.back(); }
    // Set when the walk stopped on a bad node or an empty selection: the
    // message the walk gave (already in the footer, unless deferred).
    std::string stopped;
    bool empty_selection = false;
    // True when the whole selection was walked without a stop.
    bool complete() const { return stopped.empty(); }
};

// Walks the selection of tree (the File Tree Browser's drawing area when
// null) by rules. The footer gets the stop message at once, unless
// defer_stop is set: then an operation that acts node by node can do the
// nodes walked before the bad one first and give the message afterwards with
// report_stop (earlier work stays done).
SelectionWalk walk_selection(const WalkRules& rules = {}, bool defer_stop = false,
                             ui::TreeCanvas* tree = nullptr);
void report_stop(const SelectionWalk& walk, const WalkRules& rules = {});

// The kind of path by its status following links; false when it has none.
bool classify_path(const std::string& path, NodeKind& kind);

// The left footer the walk's messages go to by rules.
void walk_say(const WalkRules& rules, const std::string& text);

}  // namespace plexa
