#include "ui/tree_canvas.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ui/menu.h"

namespace ui {

namespace {

constexpr int kMargin = 10;     // left of and below the forest
constexpr int kTop = 20;        // above it
constexpr int kSiblingGap = 4;  // between the bands of two siblings
constexpr int kRootGap = 12;    // between two trees
constexpr size_t kAhead = 16;   // nodes fetched ahead by a layout

// A label's box when no view measures: the average glyph of a proportional
// font is about 0.6 of its pixel size, and a point is 4/3 of a pixel.
TreePoint default_measure(std::string_view label, const Font& f) {
    int points = f.points > 0 ? f.points : f.scale >= 0 ? font_scale_points(f.scale) : 12;
    int px = points * 4 / 3;
    int w = static_cast<int>(label.size()) * px * 6 / 10 + 4;
    return {w, px + 4};
}

int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Liang-Barsky: the part of l inside [x0, x1] x [y0, y1], rounded to pixels.
bool clip(const TreeLine& l, double x0, double y0, double x1, double y1, TreeLine& out) {
    double dx = l.x1 - l.x0, dy = l.y1 - l.y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {l.x0 - x0, x1 - l.x0, l.y0 - y0, y1 - l.y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    out.x0 = static_cast<int>(std::lround(l.x0 + t0 * dx));
    out.y0 = static_cast<int>(std::lround(l.y0 + t0 * dy));
    out.x1 = static_cast<int>(std::lround(l.x0 + t1 * dx));
    out.y1 = static_cast<int>(std::lround(l.y0 + t1 * dy));
    return true;
}

}  // namespace

void TreeNodeRef::attach(TreeNode* n) {
    node_ = n;
    prev_ = nullptr;
    next_ = nullptr;
    if (!n) return;
    next_ = n->refs_;
    if (next_) next_->prev_ = this;
    n->refs_ = this;
}

void TreeNodeRef::detach() {
    if (!node_) return;
    if (prev_)
        prev_->next_ = next_;
    else
        node_->refs_ = next_;
    if (next_) next_->prev_ = prev_;
    node_ = nullptr;
    prev_ = next_ = nullptr;
}

TreeCanvas::TreeCanvas(std::string label) : Control(std::move(label)) {}

TreeCanvas::~TreeCanvas() {
    if (auto* v = dynamic_cast<TreeCanvasView*>(view)) v->canvas_destroyed();
    view = nullptr;
    std::vector<TreeNode*> all;
    all.swap(roots_);
    for (TreeNode* r : all) free_branch(r);
    for (void* chunk : chunks_) ::operator delete(chunk);
}

// Nodes live in chunks of their own, made in the order the nodes are, so a
// walk down a tree built directory by directory reads memory in order and no
// other allocation comes between two nodes.
void* TreeCanvas::take_slot() {
    if (free_slots_.empty()) {
        constexpr size_t kPerChunk = 512;
        auto* chunk = static_cast<TreeNode*>(::operator new(sizeof(TreeNode) * kPerChunk));
        chunks_.push_back(chunk);
        for (size_t i = kPerChunk; i-- > 0;) free_slots_.push_back(chunk + i);
    }
    void* slot = free_slots_.back();
    free_slots_.pop_back();
    return slot;
}

void TreeCanvas::give_slot(TreeNode* n) {
    free_slots_.push_back(n);
}

void TreeCanvas::touch() {
    ++serial_;
    if (suspended_ > 0) {
        pending_ = true;
        return;
    }
    changed();
}

void TreeCanvas::relayout_needed() {
    layout_dirty_ = true;
    touch();
}

void TreeCanvas::ensure_layout() {
    if (layout_dirty_) layout();
}

void TreeCanvas::set_tree_size(int w, int h) {
    tree_w_ = std::max(0, w);
    tree_h_ = std::max(0, h);
    relayout_needed();
}

int TreeCanvas::tree_width() {
    ensure_layout();
    return grown_w_;
}

int TreeCanvas::tree_height() {
    ensure_layout();
    return grown_h_;
}

void TreeCanvas::set_parent_distance(int px) {
    distance_ = std::max(0, px);
    relayout_needed();
}

uint16_t TreeCanvas::font_id(const Font& f) {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == f) return static_cast<uint16_t>(i);
    fonts_.push_back(f);
    return static_cast<uint16_t>(fonts_.size() - 1);
}

void TreeCanvas::measure(TreeNode& n) {
    const Font& f = fonts_[n.font_];
    TreePoint size = measure_ ? measure_(n.label_, f) : default_measure(n.label_, f);
    n.w_ = std::max(1, size.x);
    n.h_ = std::max(1, size.y);
}

void TreeCanvas::set_measure(Measure m) {
    measure_ = std::move(m);
    for (TreeNode* n : all_nodes()) measure(*n);
    relayout_needed();
}

TreeNode* TreeCanvas::add_node(TreeNode* parent, std::string_view label, const Font& font,
                               std::unique_ptr<TreeNodeData> data) {
    auto* n = new (take_slot()) TreeNode;
    n->label_ = label;
    n->data_ = std::move(data);
    n->font_ = font_id(font);
    n->parent_ = parent;
    measure(*n);
    (parent ? parent->children_ : roots_).push_back(n);
    ++count_;
    relayout_needed();
    return n;
}

void TreeCanvas::move_to(TreeNode* node, size_t index) {
    std::vector<TreeNode*>& v = node->parent_ ? node->parent_->children_ : roots_;
    auto it = std::find(v.begin(), v.end(), node);
    if (it == v.end()) return;
    v.erase(it);
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(std::min(index, v.size())), node);
    relayout_needed();
}

void TreeCanvas::unlink_from_parent(TreeNode* n) {
    std::vector<TreeNode*>& v = n->parent_ ? n->parent_->children_ : roots_;
    auto it = std::find(v.begin(), v.end(), n);
    if (it != v.end()) v.erase(it);
    n->parent_ = nullptr;
}

// Without recursion: a branch may be as deep as the tree.
void TreeCanvas::free_branch(TreeNode* top) {
    std::vector<TreeNode*> stack{top};
    while (!stack.empty()) {
        TreeNode* n = stack.back();
        stack.pop_back();
        stack.insert(stack.end(), n->children_.begin(), n->children_.end());
        if (n->selected_) sel_unlink(n);
        for (TreeNodeRef* r = n->refs_; r;) {
            TreeNodeRef* next = r->next_;
            r->node_ = nullptr;
            r->prev_ = r->next_ = nullptr;
            r = next;
        }
        n->refs_ = nullptr;
        --count_;
        n->~TreeNode();
        give_slot(n);
    }
}

void TreeCanvas::destroy(TreeNode* node) {
    if (!node) return;
    unlink_from_parent(node);
    free_branch(node);
    relayout_needed();
}

void TreeCanvas::destroy_children(TreeNode* node) {
    if (!node || node->children_.empty()) return;
    std::vector<TreeNode*> kids;
    kids.swap(node->children_);
    for (TreeNode* c : kids) free_branch(c);
    relayout_needed();
}

void TreeCanvas::destroy_all() {
    if (roots_.empty()) return;
    std::vector<TreeNode*> all;
    all.swap(roots_);
    for (TreeNode* r : all) free_branch(r);
    relayout_needed();
}

std::vector<TreeNode*> TreeCanvas::all_nodes() const {
    std::vector<TreeNode*> order;
    order.reserve(count_);
    std::vector<TreeNode*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        TreeNode* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        stack.insert(stack.end(), n->children_.rbegin(), n->children_.rend());
    }
    return order;
}

// Three passes: the nodes into cells in pre-order (the only pass that visits
// the nodes themselves); bands bottom-up, where each node's children are
// stacked and the node centred on its first and last child; positions
// top-down. A parent taller than its children's stack pushes the stack down
// rather than reaching into a neighbour's band. Cells are written in order
// and read with their parent's cell, so memory is walked, not jumped about.
void TreeCanvas::layout() {
    layout_dirty_ = false;
    cells_.resize(count_);
    walk_.clear();
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) walk_.emplace_back(*it, -1);
    int next = 0;
    while (!walk_.empty()) {
        auto [n, parent] = walk_.back();
        walk_.pop_back();
        // The nodes a few steps down the stack come next: ask for them now,
        // so a large tree costs memory bandwidth rather than a wait per node.
        if (walk_.size() > kAhead) __builtin_prefetch(walk_[walk_.size() - kAhead].first);
        const int i = next++;
        n->cell_ = i;
        Cell& c = cells_[static_cast<size_t>(i)];
        c.parent = parent;
        c.w = c.sub_w = n->w_;
        c.h = n->h_;
        c.stack = 0;
        c.last = -1;
        c.shift = 0;
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            walk_.emplace_back(*it, i);
    }

    for (size_t i = cells_.size(); i-- > 0;) {
        Cell& c = cells_[i];
        if (c.last >= 0) {
            // The first child is the next cell; its band starts the stack.
            const Cell& f = cells_[i + 1];
            const Cell& l = cells_[static_cast<size_t>(c.last)];
            const int stack_h = c.stack - kSiblingGap;
            // Twice the centres, to stay in integers.
            const int first2 = 2 * f.rel + f.h;
            const int last2 = 2 * (stack_h - l.band_h + l.rel) + l.h;
            int top = floor_div(first2 + last2 - 2 * c.h, 4);
            if (top < 0) {
                c.shift = -top;
                top = 0;
            }
            c.rel = top;
            c.band_h = std::max(stack_h + c.shift, top + c.h);
            c.stack = stack_h;
        } else {
            c.rel = 0;
            c.band_h = c.h;
        }
        if (c.parent >= 0) {
            Cell& p = cells_[static_cast<size_t>(c.parent)];
            c.rev_off = p.stack;
            p.stack += c.band_h + kSiblingGap;
            if (p.last < 0) p.last = static_cast<int>(i);
            p.sub_w = std::max(p.sub_w, p.w + distance_ + c.sub_w);
        }
    }

    int cursor = kTop, right = 0;
    for (Cell& c : cells_) {
        if (c.parent < 0) {
            c.band_top = cursor;
            c.x = kMargin;
            cursor += c.band_h + kRootGap;
        } else {
            const Cell& p = cells_[static_cast<size_t>(c.parent)];
            c.band_top = p.band_top + p.shift + (p.stack - c.rev_off - c.band_h);
            c.x = p.x + p.w + distance_;
        }
        c.y = c.band_top + c.rel;
        c.sub_right = c.x + c.sub_w;
        right = std::max(right, c.sub_right);
    }
    const int bottom = roots_.empty() ? 0 : cursor - kRootGap;
    grown_w_ = std::max(tree_w_, roots_.empty() ? 0 : right + kMargin);
    grown_h_ = std::max(tree_h_, roots_.empty() ? 0 : bottom + kMargin);
}

TreePoint TreeCanvas::position(const TreeNode& n) {
    ensure_layout();
    return {cell(n).x, cell(n).y};
}

TreeRect TreeCanvas::bounds(const TreeNode& n) {
    ensure_layout();
    const Cell& c = cell(n);
    return {c.x, c.y, c.w, c.h};
}

std::optional<TreeLine> TreeCanvas::line_to_parent(const TreeNode& n) {
    if (!n.parent_) return std::nullopt;
    ensure_layout();
    const Cell& p = cell(*n.parent_);
    const Cell& c = cell(n);
    return TreeLine{p.x + p.w, p.y + p.h / 2, c.x, c.y + c.h / 2};
}

void TreeCanvas::sel_unlink(TreeNode* n) {
    if (n->sel_prev_)
        n->sel_prev_->sel_next_ = n->sel_next_;
    else
        sel_head_ = n->sel_next_;
    if (n->sel_next_)
        n->sel_next_->sel_prev_ = n->sel_prev_;
    else
        sel_tail_ = n->sel_prev_;
    n->sel_prev_ = n->sel_next_ = nullptr;
    n->selected_ = false;
    --sel_count_;
}

void TreeCanvas::select(TreeNode* n, bool on) {
    if (!n || n->selected_ == on) return;
    if (on) {
        n->selected_ = true;
        n->sel_prev_ = sel_tail_;
        n->sel_next_ = nullptr;
        if (sel_tail_)
            sel_tail_->sel_next_ = n;
        else
            sel_head_ = n;
        sel_tail_ = n;
        ++sel_count_;
    } else {
        sel_unlink(n);
    }
    touch();
}

void TreeCanvas::deselect_all() {
    if (!sel_head_) return;
    while (sel_head_) sel_unlink(sel_head_);
    touch();
}

std::vector<TreeNode*> TreeCanvas::selection() const {
    std::vector<TreeNode*> out;
    out.reserve(sel_count_);
    for (TreeNode* n = sel_head_; n; n = n->sel_next_) out.push_back(n);
    return out;
}

void TreeCanvas::click(TreeNode* n, bool add) {
    if (!n) {
        if (!add) deselect_all();
        return;
    }
    if (add) {
        select(n, !n->selected_);
    } else {
        deselect_all();
        select(n);
    }
    if (on_click) on_click(*this, *n);
}

void TreeCanvas::double_click(TreeNode* n) {
    if (n && on_double_click) on_double_click(*this, *n);
}

TreeNode* TreeCanvas::hit(int x, int y) {
    TreeNode* found = nullptr;
    visit_visible({x, y, 1, 1}, [&](const TreeNode& n) { found = const_cast<TreeNode*>(&n); }, {});
    return found;
}

void TreeCanvas::viewport_resized(int w, int h) {
    view_px_[0] = std::max(0, w);
    view_px_[1] = std::max(0, h);
    set_view_start(Horizontal, start_[0]);
    set_view_start(Vertical, start_[1]);
    if (on_resize) on_resize(*this, view_px_[0], view_px_[1]);
}

void TreeCanvas::set_scrollable_size(int w, int h) {
    object_px_[0] = std::max(0, w);
    object_px_[1] = std::max(0, h);
    set_view_start(Horizontal, start_[0]);
    set_view_start(Vertical, start_[1]);
    touch();
}

void TreeCanvas::set_view_start(Axis a, int units) {
    int end = std::max(0, object_length(a) - view_length(a));
    int v = std::clamp(units, 0, end);
    if (v == start_[a]) return;
    start_[a] = v;
    touch();
}

void TreeCanvas::suspend_repaint() {
    ++suspended_;
}

void TreeCanvas::resume_repaint() {
    if (suspended_ == 0) return;
    if (--suspended_ > 0 || !pending_) return;
    pending_ = false;
    changed();
}

void TreeCanvas::visit_visible(const TreeRect& r,
                               const std::function<void(const TreeNode&)>& node_fn,
                               const std::function<void(const TreeLine&)>& line_fn) {
    if (r.w <= 0 || r.h <= 0) return;
    ensure_layout();
    const int x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    std::vector<TreeNode*> stack;
    // Sibling bands are stacked in order, so those meeting [y0, y1) are one
    // run, found by bisection.
    auto push_meeting = [&](const std::vector<TreeNode*>& v) {
        auto it = std::partition_point(v.begin(), v.end(), [&](const TreeNode* k) {
            return cell(*k).band_top + cell(*k).band_h <= y0;
        });
        for (; it != v.end() && cell(**it).band_top < y1; ++it)
            if (cell(**it).x < x1 && cell(**it).sub_right > x0) stack.push_back(*it);
    };
    push_meeting(roots_);
    while (!stack.empty()) {
        const TreeNode* n = stack.back();
        stack.pop_back();
        const Cell& c = cell(*n);
        if (node_fn && c.x < x1 && c.x + c.w > x0 && c.y < y1 && c.y + c.h > y0) node_fn(*n);
        if (n->children_.empty()) continue;
        const int gap0 = c.x + c.w, gap1 = gap0 + distance_;
        if (line_fn && gap0 < x1 && gap1 >= x0) visible_lines(*n, r, line_fn);
        if (gap1 < x1) push_meeting(n->children_);
    }
}

// The lines from n to its children that cross r. Their ends rise with the
// child's index, so those whose vertical extent meets r are one run; within
// it, lines that clip to the same pixels (the many far children of a wide
// fan-out, all drawn as one stub near n) are one run too, skipped over by
// galloping, so the work grows with what r shows rather than with the fan-out.
void TreeCanvas::visible_lines(const TreeNode& n, const TreeRect& r,
                               const std::function<void(const TreeLine&)>& line_fn) {
    const int y0 = r.y, y1 = r.y + r.h;
    const Cell& c = cell(n);
    const int px = c.x + c.w, pm = c.y + c.h / 2;
    const std::vector<TreeNode*>& kids = n.children_;
    auto end_y = [this](const TreeNode* k) { return cell(*k).y + cell(*k).h / 2; };
    size_t from = 0, to = kids.size();
    if (pm < y0)
        from = static_cast<size_t>(
            std::partition_point(kids.begin(), kids.end(),
                                 [&](const TreeNode* k) { return end_y(k) < y0; }) -
            kids.begin());
    else if (pm >= y1)
        to = static_cast<size_t>(
            std::partition_point(kids.begin(), kids.end(),
                                 [&](const TreeNode* k) { return end_y(k) < y1; }) -
            kids.begin());
    auto segment = [&](size_t k, TreeLine& out) {
        const Cell& kc = cell(*kids[k]);
        return clip({px, pm, kc.x, kc.y + kc.h / 2}, r.x, y0, r.x + r.w - 1, y1 - 1, out);
    };
    auto same = [&](size_t k, const TreeLine& s) {
        TreeLine t;
        return segment(k, t) && t == s;
    };
    for (size_t i = from; i < to;) {
        TreeLine s;
        if (!segment(i, s)) {
            ++i;
            continue;
        }
        size_t lo = i, step = 1;
        while (lo + step < to && same(lo + step, s)) {
            lo += step;
            step *= 2;
        }
        size_t hi = std::min(lo + step, to);
        while (hi - lo > 1) {
            size_t mid = lo + (hi - lo) / 2;
            (same(mid, s) ? lo : hi) = mid;
        }
        line_fn(s);
        i = lo + 1;
    }
}

}  // namespace ui
