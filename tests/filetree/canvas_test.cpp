// The tree canvas record on its own: layout, destruction, selection, the
// scroll state, repaint suspension and the visible-part query that painting
// uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ui/tree_canvas.h"

namespace {

const ui::Font kFont = ui::Font::by_points(ui::Font::Default, ui::Font::Normal, 10);

// Counts the repaints the canvas asks of its view, so a test can tell one refresh from many.
struct Counter : ui::View {
    int refreshes = 0;
    void refresh() override { ++refreshes; }
};

// A tree of varied shape: node i's parent is chosen from the ones before it,
// so fan-outs and depths mix; some labels are long, some fonts large.
std::vector<ui::TreeNode*> mixed_tree(ui::TreeCanvas& c, int count) {
    std::vector<ui::TreeNode*> nodes;
    unsigned seed = 12345;
    for (int i = 0; i < count; ++i) {
        // The fixed seed and unsigned arithmetic, which wraps on overflow, build the same tree on
        // each run, so a failing index can be found again.
        seed = seed * 1103515245u + 12345u;
        ui::TreeNode* parent = nullptr;
        // Node 0 has no parent to choose from and is a root; later nodes become further roots when
        // the seed divides by 7. Taking the index modulo nodes.size() keeps the parent among nodes
        // already made.
        if (i > 0 && seed % 7 != 0) parent = nodes[(seed >> 8) % nodes.size()];
        // Sizes cycle through 8, 14, 20, 26 and 32 points, so neighbouring rows differ in height.
        ui::Font f = ui::Font::by_points(ui::Font::Default, ui::Font::Normal, 8 + (i % 5) * 6);
        nodes.push_back(c.add_node(parent, std::string(1 + (seed >> 4) % 20, 'n'), f));
    }
    return nodes;
}

std::vector<std::string> labels_of(const std::vector<ui::TreeNode*>& v) {
    std::vector<std::string> out;
    for (const ui::TreeNode* n : v) out.push_back(n->label());
    return out;
}

// The far edges are exclusive: a box at x 0 with width 10 covers 0 to 9 and does not meet one that
// starts at x 10, since 10 < 10 fails.
bool meets(const ui::TreeRect& a, const ui::TreeRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(TreeCanvasLayout, ChildrenRightOfParentInLinkOrderWithoutOverlap) {
    ui::TreeCanvas c;
    std::vector<ui::TreeNode*> nodes = mixed_tree(c, 400);
    for (ui::TreeNode* n : nodes) {
        ui::TreeRect b = c.bounds(*n);
        if (ui::TreeNode* p = n->parent()) {
            ui::TreeRect pb = c.bounds(*p);
            // The gap is counted from the parent's right edge, so siblings line up on the left
            // however long their own labels are.
            EXPECT_EQ(b.x, pb.x + pb.w + 50);
            auto line = c.line_to_parent(*n);
            ASSERT_TRUE(line);
            // The line runs from the middle of the parent's right edge to the middle of the
            // child's left edge, with the halves rounded as integer division does.
            EXPECT_EQ(*line, (ui::TreeLine{pb.x + pb.w, pb.y + pb.h / 2, b.x, b.y + b.h / 2}));
        } else {
            EXPECT_FALSE(c.line_to_parent(*n));
        }
        const auto& kids = n->children();
        for (size_t k = 1; k < kids.size(); ++k)
            EXPECT_LT(c.bounds(*kids[k - 1]).y + c.bounds(*kids[k - 1]).h, c.bounds(*kids[k]).y);
        EXPECT_LE(b.x + b.w, c.tree_width());
        EXPECT_LE(b.y + b.h, c.tree_height());
    }
    // No two labels share a pixel.
    std::vector<ui::TreeRect> boxes;
    for (ui::TreeNode* n : nodes) boxes.push_back(c.bounds(*n));
    // Pairs from different branches are compared too, which the sibling check above does not
    // reach. The assertion ends the test at the first overlap instead of reporting thousands.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            ASSERT_FALSE(meets(boxes[i], boxes[j])) << i << " " << j;
}

// The tall label has a single small child, so the height of its children alone would reserve too
// little room for it. Its siblings above and below must be spaced by the label itself.
TEST(TreeCanvasLayout, TallParentKeepsOutOfItsNeighbours) {
    ui::TreeCanvas c;
    ui::Font big = ui::Font::by_points(ui::Font::Default, ui::Font::Normal, 60);
    ui::TreeNode* r = c.add_node(nullptr, "r", kFont);
    ui::TreeNode* a = c.add_node(r, "a", kFont);
    ui::TreeNode* tall = c.add_node(r, "TALL", big);
    c.add_node(tall, "x", kFont);
    ui::TreeNode* b = c.add_node(r, "b", kFont);
    EXPECT_FALSE(meets(c.bounds(*a), c.bounds(*tall)));
    EXPECT_FALSE(meets(c.bounds(*tall), c.bounds(*b)));
    EXPECT_GT(c.bounds(*a).y, 0);
}

// With one child per level the depth equals the node count, so a walk that called itself for each
// level could run out of stack in layout or in destruction.
TEST(TreeCanvasLayout, DeepChainLaysOutAndGoesWithoutRecursion) {
    ui::TreeCanvas c;
    ui::TreeNode* n = c.add_node(nullptr, "root", kFont);
    ui::TreeNode* top = n;
    for (int i = 0; i < 10000; ++i) n = c.add_node(n, "d", kFont);
    ui::TreeRect last = c.bounds(*n);
    // Each of the 10000 levels adds the gap of 50 and a label's width, so x must come out above
    // 500000.
    EXPECT_GT(last.x, 10000 * 50);
    EXPECT_EQ(last.y, c.bounds(*top).y);
    EXPECT_EQ(c.hit(last.x + 1, last.y + 1), n);
    // The deepest node is both referenced and selected before its root is destroyed, so the
    // reference and the selection must each be cleared from the far end of the chain.
    ui::TreeNodeRef deep = n;
    c.select(n);
    c.destroy(top);
    EXPECT_EQ(c.node_count(), 0u);
    EXPECT_FALSE(deep);
    EXPECT_EQ(c.selection_count(), 0u);
}

TEST(TreeCanvasNodes, DestroyTakesTheBranchAndLeavesNothingDangling) {
    ui::TreeCanvas c;
    ui::TreeNode* r = c.add_node(nullptr, "r", kFont);
    ui::TreeNode* a = c.add_node(r, "a", kFont);
    ui::TreeNode* a1 = c.add_node(a, "a1", kFont);
    ui::TreeNode* b = c.add_node(r, "b", kFont);
    // The copy is assigned from another reference, not from the node, and must still be cleared
    // when the node goes.
    ui::TreeNodeRef ref_a1 = a1, ref_b = b, copy;
    copy = ref_a1;
    c.select(b);
    c.select(a1);
    // The selection is now b, a1, r. Destroying a takes a1 out of the middle, and the other two
    // must keep their order.
    c.select(r);
    c.destroy(a);
    EXPECT_FALSE(ref_a1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ref_b.get(), b);
    EXPECT_EQ(labels_of(c.selection()), (std::vector<std::string>{"b", "r"}));
    EXPECT_EQ(r->children(), std::vector<ui::TreeNode*>{b});
    EXPECT_EQ(c.node_count(), 2u);
    // The node itself stays, and so does its place in the selection; what hangs below it goes.
    c.destroy_children(r);
    EXPECT_FALSE(ref_b);
    EXPECT_TRUE(r->children().empty());
    EXPECT_EQ(c.selection(), std::vector<ui::TreeNode*>{r});
}

TEST(TreeCanvasSelection, GesturesKeepTheSelectionOrder) {
    ui::TreeCanvas c;
    std::vector<std::string> clicked;
    // Records the count as the handler sees it, which shows that the selection has already changed
    // when on_click is called.
    c.on_click = [&](ui::TreeCanvas& cv, ui::TreeNode& n) {
        clicked.push_back(n.label() + ":" + std::to_string(cv.selection_count()));
    };
    int doubles = 0;
    c.on_double_click = [&](ui::TreeCanvas&, ui::TreeNode&) { ++doubles; };
    ui::TreeNode* r = c.add_node(nullptr, "r", kFont);
    ui::TreeNode* a = c.add_node(r, "a", kFont);
    ui::TreeNode* b = c.add_node(r, "b", kFont);

    c.click(b);
    c.click(a, true);
    c.click(r, true);
    EXPECT_EQ(c.selection(), (std::vector<ui::TreeNode*>{b, a, r}));
    EXPECT_EQ(c.last_selected(), r);
    c.click(a, true);  // Ctrl-click on a selected node takes it out
    EXPECT_EQ(c.selection(), (std::vector<ui::TreeNode*>{b, r}));
    c.select(b);  // selecting again keeps its place
    EXPECT_EQ(c.first_selected(), b);
    c.click(a);
    EXPECT_EQ(c.selection(), std::vector<ui::TreeNode*>{a});
    // The second "a:2" is the Ctrl-click that took a out: the count had already dropped from 3 to
    // 2. The last entry is the plain click that replaced b and r.
    EXPECT_EQ(clicked, (std::vector<std::string>{"b:1", "a:2", "r:3", "a:2", "a:1"}));
    c.double_click(a);
    EXPECT_EQ(doubles, 1);

    ui::TreeRect box = c.bounds(*b);
    EXPECT_EQ(c.hit(box.x + box.w / 2, box.y + box.h / 2), b);
    // b starts 50 to the right of its parent, so 20 to its left lies in the empty gap. The hit
    // finds no node there, and a click on none clears the selection.
    c.click(c.hit(box.x - 20, box.y));  // the background
    EXPECT_EQ(c.selection_count(), 0u);
}

TEST(TreeCanvasArea, ScrollStateSuspendAndResize) {
    ui::TreeCanvas c;
    Counter view;
    c.view = &view;
    int resized_w = 0, resized_h = 0;
    c.on_resize = [&](ui::TreeCanvas&, int w, int h) {
        resized_w = w;
        resized_h = h;
    };
    c.viewport_resized(305, 200);
    EXPECT_EQ(resized_w, 305);
    EXPECT_EQ(resized_h, 200);
    // Lengths are in scroll units of 10 pixels. The viewport counts whole units, 305 giving 30,
    // while the area rounds up, 1001 giving 101, so its last pixel can be reached.
    EXPECT_EQ(c.view_length(ui::TreeCanvas::Horizontal), 30);
    c.set_scrollable_size(1001, 500);
    EXPECT_EQ(c.object_length(ui::TreeCanvas::Horizontal), 101);
    c.set_view_start(ui::TreeCanvas::Horizontal, 500);
    // The furthest start is the area less the viewport: 101 - 30 = 71.
    EXPECT_EQ(c.view_start(ui::TreeCanvas::Horizontal), 71);
    c.set_view_start(ui::TreeCanvas::Vertical, -3);
    EXPECT_EQ(c.view_start(ui::TreeCanvas::Vertical), 0);
    c.set_scrollable_size(100, 100);  // the view start follows a smaller area
    EXPECT_EQ(c.view_start(ui::TreeCanvas::Horizontal), 0);

    // The calls above may have refreshed already; counting starts afresh here.
    view.refreshes = 0;
    c.suspend_repaint();
    ui::TreeNode* r = c.add_node(nullptr, "r", kFont);
    for (int i = 0; i < 50; ++i) c.add_node(r, "x", kFont);
    c.set_scrollable_size(c.tree_width(), c.tree_height());
    EXPECT_EQ(view.refreshes, 0);
    c.resume_repaint();
    EXPECT_EQ(view.refreshes, 1);
    // view is declared after the canvas and so destroyed before it; clearing the pointer keeps the
    // canvas from holding a dead object.
    c.view = nullptr;
}

// Painting asks for what meets the exposed rectangle: exactly the labels a
// full scan would find, lines clipped into the rectangle, and little else.
TEST(TreeCanvasVisible, FindsWhatMeetsTheRectangleOnly) {
    ui::TreeCanvas c;
    std::vector<ui::TreeNode*> nodes = mixed_tree(c, 20000);
    const int W = c.tree_width(), H = c.tree_height();
    // The top left corner, a part from the middle, the bottom right corner, and a single pixel.
    const ui::TreeRect rects[] = {{0, 0, 1000, 600},
                                  {W / 3, H / 2, 800, 500},
                                  {W - 500, H - 400, 500, 400},
                                  {10, H / 4, 1, 1}};
    for (const ui::TreeRect& r : rects) {
        std::set<const ui::TreeNode*> want, got;
        for (const ui::TreeNode* n : nodes)
            if (meets(c.bounds(*n), r)) want.insert(n);
        std::set<std::pair<int, int>> ends;
        int lines = 0;
        // Each label may be handed out once only: a second insert of the same node returns false
        // and fails the test.
        c.visit_visible(
            r, [&](const ui::TreeNode& n) { EXPECT_TRUE(got.insert(&n).second); },
            [&](const ui::TreeLine& l) {
                ++lines;
                // Clipped ends must lie on pixels of the rectangle, so its right and bottom edges
                // are already outside.
                for (int x : {l.x0, l.x1}) EXPECT_TRUE(x >= r.x && x < r.x + r.w);
                for (int y : {l.y0, l.y1}) EXPECT_TRUE(y >= r.y && y < r.y + r.h);
                ends.insert({l.x0, l.y0});
                ends.insert({l.x1, l.y1});
            });
        EXPECT_EQ(got, want);
        // Every end of a line to a parent that lies in the rectangle is drawn.
        auto inside = [&](int x, int y) {
            return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        };
        for (const ui::TreeNode* n : nodes) {
            auto l = c.line_to_parent(*n);
            if (!l) continue;
            // The two ends are tested apart, since a line may start in the rectangle and leave it.
            // An end inside is untouched by clipping and must turn up exactly.
            if (inside(l->x0, l->y0)) {
                EXPECT_TRUE(ends.count({l->x0, l->y0}));
            }
            if (inside(l->x1, l->y1)) {
                EXPECT_TRUE(ends.count({l->x1, l->y1}));
            }
        }
        // Most of the 20000 nodes have a line to a parent, so a visit that handed out the whole
        // tree would go far over this bound.
        EXPECT_LT(lines, 2000);
    }
}

}  // namespace
