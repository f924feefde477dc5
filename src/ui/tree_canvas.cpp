#include "ui/tree_canvas.h"

#include <algorithm>
#include <cmath>

#include "ui/menu.h"

namespace ui {

namespace {

constexpr int kMargin = 10;       // left of and below the forest
constexpr int kTop = 20;          // above it
constexpr int kSiblingGap = 4;    // between the bands of two siblings
constexpr int kRootGap = 12;      // between two trees

// A label's box when no view measures: the average glyph of a proportional
// font is about 0.6 of its pixel size, and a point is 4/3 of a pixel.
TreePoint default_measure(std::string_view label, const Font& f) {
    int points = f.points > 0 ? f.points : f.scale >= 0 ? font_scale_points(f.scale) : 12;
    int px = points * 4 / 3;
    int w = static_cast<int>(label.size()) * px * 6 / 10 + 4;
    return {w, px + 4};
}

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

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
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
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
    if (prev_) prev_->next_ = next_;
    else node_->refs_ = next_;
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
    auto* n = new TreeNode;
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
        delete n;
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

// Four passes over the nodes in pre-order: bands bottom-up (each node's
// children stacked, the node centred on its first and last child), positions
// top-down, right edges bottom-up. A parent taller than its children's stack
// pushes the stack down rather than reaching into a neighbour's band.
void TreeCanvas::layout() {
    layout_dirty_ = false;
    std::vector<TreeNode*> order = all_nodes();

    for (size_t i = order.size(); i-- > 0;) {
        TreeNode* n = order[i];
        if (n->children_.empty()) {
            n->rel_ = 0;
            n->band_h_ = n->h_;
            continue;
        }
        int run = 0;
        for (TreeNode* c : n->children_) {
            c->off_ = run;
            run += c->band_h_ + kSiblingGap;
        }
        int stack_h = run - kSiblingGap;
        const TreeNode* f = n->children_.front();
        const TreeNode* l = n->children_.back();
        // Twice the centres, to stay in integers.
        int first2 = 2 * (f->off_ + f->rel_) + f->h_;
        int last2 = 2 * (l->off_ + l->rel_) + l->h_;
        int top = floor_div(first2 + last2 - 2 * n->h_, 4);
        if (top < 0) {
            for (TreeNode* c : n->children_) c->off_ -= top;
            stack_h -= top;
            top = 0;
        }
        n->rel_ = top;
        n->band_h_ = std::max(stack_h, top + n->h_);
    }

    int cursor = kTop;
    for (TreeNode* r : roots_) {
        r->band_top_ = cursor;
        r->x_ = kMargin;
        cursor += r->band_h_ + kRootGap;
    }
    for (TreeNode* n : order) {
        if (const TreeNode* p = n->parent_) {
            n->band_top_ = p->band_top_ + n->off_;
            n->x_ = p->x_ + p->w_ + distance_;
        }
        n->y_ = n->band_top_ + n->rel_;
        n->sub_right_ = n->x_ + n->w_;
    }
    int right = 0;
    for (size_t i = order.size(); i-- > 0;) {
        TreeNode* n = order[i];
        if (n->parent_) n->parent_->sub_right_ = std::max(n->parent_->sub_right_, n->sub_right_);
        else right = std::max(right, n->sub_right_);
    }
    int bottom = roots_.empty() ? 0 : cursor - kRootGap;
    grown_w_ = std::max(tree_w_, roots_.empty() ? 0 : right + kMargin);
    grown_h_ = std::max(tree_h_, roots_.empty() ? 0 : bottom + kMargin);
}

TreePoint TreeCanvas::position(const TreeNode& n) {
    ensure_layout();
    return {n.x_, n.y_};
}

TreeRect TreeCanvas::bounds(const TreeNode& n) {
    ensure_layout();
    return {n.x_, n.y_, n.w_, n.h_};
}

std::optional<TreeLine> TreeCanvas::line_to_parent(const TreeNode& n) {
    const TreeNode* p = n.parent_;
    if (!p) return std::nullopt;
    ensure_layout();
    return TreeLine{p->x_ + p->w_, p->y_ + p->h_ / 2, n.x_, n.y_ + n.h_ / 2};
}

void TreeCanvas::sel_unlink(TreeNode* n) {
    if (n->sel_prev_) n->sel_prev_->sel_next_ = n->sel_next_;
    else sel_head_ = n->sel_next_;
    if (n->sel_next_) n->sel_next_->sel_prev_ = n->sel_prev_;
    else sel_tail_ = n->sel_prev_;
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
        if (sel_tail_) sel_tail_->sel_next_ = n;
        else sel_head_ = n;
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

void TreeCanvas::suspend_repaint() { ++suspended_; }

void TreeCanvas::resume_repaint() {
    if (suspended_ == 0) return;
    if (--suspended_ > 0 || !pending_) return;
    pending_ = false;
    changed();
}

void TreeCanvas::visit_visible(const TreeRect& r,
                               const std::function<void(const TreeNode&)>& node_fn,
                               const std::function<void(const TreeLine&)>& line_fn) {
    ensure_layout();
    const int x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    if (r.w <= 0 || r.h <= 0) return;
    std::vector<TreeNode*> stack;
    // Sibling bands are stacked in order, so those meeting [y0, y1) are one
    // run, found by bisection.
    auto push_meeting = [&](const std::vector<TreeNode*>& v) {
        auto it = std::partition_point(v.begin(), v.end(), [&](const TreeNode* c) {
            return c->band_top_ + c->band_h_ <= y0;
        });
        for (; it != v.end() && (*it)->band_top_ < y1; ++it)
            if ((*it)->x_ < x1 && (*it)->sub_right_ > x0) stack.push_back(*it);
    };
    push_meeting(roots_);
    while (!stack.empty()) {
        TreeNode* n = stack.back();
        stack.pop_back();
        if (node_fn && n->x_ < x1 && n->x_ + n->w_ > x0 && n->y_ < y1 && n->y_ + n->h_ > y0)
            node_fn(*n);
        if (n->children_.empty()) continue;
        const int gap0 = n->x_ + n->w_, gap1 = gap0 + distance_;
        if (line_fn && gap0 < x1 && gap1 >= x0) {
            // The lines whose vertical extent meets [y0, y1) are again one
            // run of children: their ends rise with the index.
            const int pm = n->y_ + n->h_ / 2;
            const std::vector<TreeNode*>& kids = n->children_;
            auto end_y = [](const TreeNode* c) { return c->y_ + c->h_ / 2; };
            auto from = kids.begin(), to = kids.end();
            if (pm < y0)
                from = std::partition_point(kids.begin(), kids.end(),
                                            [&](const TreeNode* c) { return end_y(c) < y0; });
            else if (pm >= y1)
                to = std::partition_point(kids.begin(), kids.end(),
                                          [&](const TreeNode* c) { return end_y(c) < y1; });
            TreeLine last{-1, -1, -1, -1};
            for (auto it = from; it != to; ++it) {
                TreeLine l{gap0, pm, (*it)->x_, end_y(*it)}, c;
                if (!clip(l, x0, y0, x1 - 1, y1 - 1, c) || c == last) continue;
                last = c;
                line_fn(c);
            }
        }
        if (gap1 < x1) push_meeting(n->children_);
    }
}

}  // namespace ui
