// The tree canvas: a scrollable drawing area holding one tree object, whose
// nodes are text labels joined to their parents by lines. The record owns the
// nodes; the toolkit view draws them and turns mouse gestures into click() and
// double_click().
//
// Layout puts a node's children parent_distance pixels right of the node's
// right edge, stacked top to bottom in link order, the parent centred on them;
// sibling subtrees take disjoint horizontal bands, so no two subtrees overlap.
// It runs lazily (when a position, size or drawing is asked for), in a few
// passes over the nodes without recursion, so its time is linear in the number
// of nodes and a chain of any depth lays out.
//
// Destroying a node takes its whole branch; every TreeNodeRef to a node of the
// branch becomes null and the branch leaves the selection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/font.h"

namespace ui {

class Menu;
class TreeCanvas;
class TreeNode;

// What the program attaches to a node; it lives and dies with the node.
struct TreeNodeData {
    virtual ~TreeNodeData() = default;
};

// A handle to a node that becomes null when the node is destroyed.
class TreeNodeRef {
public:
    TreeNodeRef() = default;
    TreeNodeRef(TreeNode* n) { attach(n); }  // NOLINT: a handle stands for its node
    TreeNodeRef(const TreeNodeRef& o) { attach(o.node_); }
    TreeNodeRef& operator=(const TreeNodeRef& o) {
        if (this != &o) reset(o.node_);
        return *this;
    }
    TreeNodeRef& operator=(TreeNode* n) {
        reset(n);
        return *this;
    }
    ~TreeNodeRef() { detach(); }

    TreeNode* get() const { return node_; }
    TreeNode* operator->() const { return node_; }
    TreeNode& operator*() const { return *node_; }
    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const TreeNode* n) const { return node_ == n; }
    void reset(TreeNode* n = nullptr) {
        if (n == node_) return;
        detach();
        attach(n);
    }

private:
    friend class TreeCanvas;
    void attach(TreeNode* n);
    void detach();
    TreeNode* node_ = nullptr;
    TreeNodeRef* prev_ = nullptr;
    TreeNodeRef* next_ = nullptr;
};

struct TreePoint {
    int x = 0, y = 0;
    bool operator==(const TreePoint&) const = default;
};
struct TreeRect {
    int x = 0, y = 0, w = 0, h = 0;
};
// A line of the drawing; (x0, y0) is the parent's end.
struct TreeLine {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const TreeLine&) const = default;
};

class TreeNode {
public:
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    const std::string& label() const { return label_; }
    TreeNode* parent() const { return parent_; }  // null for a root
    const std::vector<TreeNode*>& children() const { return children_; }
    TreeNodeData* data() const { return data_.get(); }
    bool selected() const { return selected_; }
    int font_id() const { return font_; }
    // The label's size in pixels (from the canvas's measure).
    int width() const { return w_; }
    int height() const { return h_; }

private:
    friend class TreeCanvas;
    friend class TreeNodeRef;
    TreeNode() = default;
    ~TreeNode() = default;

    // What every layout reads comes first, to share a cache line.
    std::vector<TreeNode*> children_;
    int w_ = 0, h_ = 0;  // label size
    int cell_ = 0;       // where the last layout put this node's figures
    uint16_t font_ = 0;
    bool selected_ = false;
    TreeNode* parent_ = nullptr;
    std::string label_;
    std::unique_ptr<TreeNodeData> data_;
    TreeNode* sel_prev_ = nullptr;
    TreeNode* sel_next_ = nullptr;
    TreeNodeRef* refs_ = nullptr;
};

// A view bound to a canvas learns when the canvas goes before it does.
struct TreeCanvasView : View {
    virtual void canvas_destroyed() = 0;
};

class TreeCanvas : public Control {
public:
    static constexpr int kUnit = 10;  // pixels per scroll unit
    enum Axis { Horizontal = 0, Vertical = 1 };
    using NodeHandler = std::function<void(TreeCanvas&, TreeNode&)>;
    using Measure = std::function<TreePoint(std::string_view label, const Font& font)>;

    explicit TreeCanvas(std::string label = {});
    ~TreeCanvas() override;  // destroys every node
    Kind kind() const override { return Kind::Canvas; }

    // --- the tree object
    // Its width and height: set here, and grown by layout to cover the nodes.
    void set_tree_size(int w, int h);
    int tree_width();
    int tree_height();
    int parent_distance() const { return distance_; }
    void set_parent_distance(int px);

    // --- nodes
    // A new node linked as the last child of parent (a root when parent is
    // null).
    TreeNode* add_node(TreeNode* parent, std::string_view label, const Font& font,
                       std::unique_ptr<TreeNodeData> data = {});
    // Moves node to place index among its siblings (the roots for a root),
    // index counted without it; past the end it becomes the last.
    void move_to(TreeNode* node, size_t index);
    // The node and its whole branch.
    void destroy(TreeNode* node);
    // Every child of node, each with its branch.
    void destroy_children(TreeNode* node);
    void destroy_all();
    const std::vector<TreeNode*>& roots() const { return roots_; }
    size_t node_count() const { return count_; }
    // Every node, each parent before its children, roots in order.
    std::vector<TreeNode*> all_nodes() const;
    const Font& font(const TreeNode& n) const { return fonts_[n.font_]; }

    // --- geometry (laying out first when something changed)
    TreePoint position(const TreeNode& n);
    TreeRect bounds(const TreeNode& n);
    // The line joining n to its parent; none for a root.
    std::optional<TreeLine> line_to_parent(const TreeNode& n);
    void layout();  // now, whether needed or not
    // Labels are measured with this; by default from the font's point size.
    void set_measure(Measure m);

    // --- selection, in the order the nodes were selected
    TreeNode* first_selected() const { return sel_head_; }
    TreeNode* next_selected(const TreeNode* n) const { return n->sel_next_; }
    TreeNode* last_selected() const { return sel_tail_; }
    size_t selection_count() const { return sel_count_; }
    std::vector<TreeNode*> selection() const;
    // Selecting a selected node keeps its place in the order.
    void select(TreeNode* n, bool on = true);
    void deselect_all();

    // --- gestures, as the view reports them
    // A click on n (null: on the background). Plain: n alone is selected;
    // with add: n is added to or removed from the selection. Then on_click
    // runs for n.
    void click(TreeNode* n, bool add = false);
    // A double click on n: on_double_click runs (the first click selected n).
    void double_click(TreeNode* n);
    TreeNode* hit(int x, int y);
    NodeHandler on_click, on_double_click;

    // --- the drawing area
    std::shared_ptr<Menu> menu;  // the pop-up menu of the right button
    std::function<void(TreeCanvas&, int w, int h)> on_resize;
    // The view's visible area changed size (pixels); runs on_resize.
    void viewport_resized(int w, int h);
    int viewport_width() const { return view_px_[0]; }
    int viewport_height() const { return view_px_[1]; }
    // The area that can be scrolled over, in pixels.
    void set_scrollable_size(int w, int h);
    int scrollable_width() const { return object_px_[0]; }
    int scrollable_height() const { return object_px_[1]; }
    // Scroll state in units of kUnit pixels. A view start is kept within
    // 0 .. object length - view length.
    int object_length(Axis a) const { return (object_px_[a] + kUnit - 1) / kUnit; }
    int view_length(Axis a) const { return view_px_[a] / kUnit; }
    int view_start(Axis a) const { return start_[a]; }
    void set_view_start(Axis a, int units);

    // No drawing between suspend and the matching resume, one redraw after.
    void suspend_repaint();
    void resume_repaint();
    bool repaint_suspended() const { return suspended_ > 0; }

    // What meets r: node_fn for each label, line_fn for each line to a parent
    // clipped to r (a run of lines that clip to the same pixels comes once).
    // The work grows with what is visible and the depth, not with the tree.
    void visit_visible(const TreeRect& r, const std::function<void(const TreeNode&)>& node_fn,
                       const std::function<void(const TreeLine&)>& line_fn);

    // A serial that changes with every change of the drawing.
    unsigned serial() const { return serial_; }

private:
    // A node's figures from the last layout, kept in one array in pre-order
    // so that layout and drawing walk memory in order rather than node by
    // node. Positions and bands are in pixels; the rest is layout scratch.
    struct Cell {
        int x, y;              // the label's top left
        int band_top, band_h;  // the subtree's horizontal band
        int sub_right;         // the subtree's right edge
        int parent;            // cell of the parent, -1 for a root
        int w, h;
        int rel;      // own top within the band
        int stack;    // children's bands stacked so far
        int rev_off;  // where this band starts, from the end of the stack
        int last;     // cell of the last child, -1 before it is seen
        int shift;    // the children's stack moved down by this
        int sub_w;    // the subtree's right edge from x
    };
    const Cell& cell(const TreeNode& n) const { return cells_[static_cast<size_t>(n.cell_)]; }

    void* take_slot();
    void give_slot(TreeNode* n);
    void visible_lines(const TreeNode& n, const TreeRect& r,
                       const std::function<void(const TreeLine&)>& line_fn);
    void touch();  // the drawing changed
    void relayout_needed();
    void ensure_layout();
    void unlink_from_parent(TreeNode* n);
    void free_branch(TreeNode* n);  // unlinked already
    void measure(TreeNode& n);
    uint16_t font_id(const Font& f);
    void sel_unlink(TreeNode* n);

    std::vector<TreeNode*> roots_;
    std::vector<Cell> cells_;
    std::vector<void*> chunks_;
    std::vector<TreeNode*> free_slots_;
    std::vector<TreeNode*> order_;  // layout scratch, kept for its capacity
    std::vector<std::pair<TreeNode*, int>> walk_;
    std::vector<Font> fonts_;
    size_t count_ = 0;
    TreeNode* sel_head_ = nullptr;
    TreeNode* sel_tail_ = nullptr;
    size_t sel_count_ = 0;
    Measure measure_;
    int distance_ = 50;
    int tree_w_ = 0, tree_h_ = 0;    // as set
    int grown_w_ = 0, grown_h_ = 0;  // covering the nodes
    int view_px_[2] = {0, 0};
    int object_px_[2] = {0, 0};
    int start_[2] = {0, 0};
    bool layout_dirty_ = false;
    int suspended_ = 0;
    bool pending_ = false;
    unsigned serial_ = 0;
};

}  // namespace ui
