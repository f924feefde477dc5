// The tree canvas's widget stays bound to its record: sizes, scroll bars,
// clicks with and without Ctrl, double clicks, the pop-up menu, and painting.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "ui/menu.h"
#include "ui/qt/views.h"
#include "ui/tree_canvas.h"
#include "ui/window.h"

namespace {

// Checks a tree canvas against its scroll area by driving each side and reading the other. The
// fixture builds a root with forty children before the window is shown, then keeps the node
// pointers and the scroll area for the tests. Mouse tests turn a node's place in the tree into a
// viewport point with centre_of(), so they follow the current scroll position, and the last test
// compares pixels of a grabbed image with the palette.
struct TreeWindow : ui::Window {
    TreeWindow() : ui::Window("Tree", 600, 400) { add(canvas, nullptr, 0, 0, -1, -1); }
    ui::TreeCanvas canvas;
};

class TreeView : public ::testing::Test {
protected:
    void SetUp() override {
        win = std::make_unique<TreeWindow>();
        ui::Font f = ui::Font::by_points(ui::Font::Default, ui::Font::Normal, 10);
        root = win->canvas.add_node(nullptr, "root", f);
        for (int i = 0; i < 40; ++i) kids.push_back(win->canvas.add_node(root, "child", f));
        win->show();
        area = dynamic_cast<QAbstractScrollArea*>(win->canvas.view);
        ASSERT_NE(area, nullptr);
        // Only this window's pending events: other tests' windows may have
        // lost their records already.
        QApplication::sendPostedEvents(ui::qt::window_widget(*win), 0);
    }
    // Bounds are in tree pixels while clicks are in viewport pixels, and scroll positions count
    // steps of ten pixels. With a vertical start of 3, a node centred at y = 100 is therefore
    // clicked at y = 70.
    QPoint centre_of(const ui::TreeNode* n) {
        ui::TreeRect b = win->canvas.bounds(*n);
        int ox = win->canvas.view_start(ui::TreeCanvas::Horizontal) * 10;
        int oy = win->canvas.view_start(ui::TreeCanvas::Vertical) * 10;
        return QPoint(b.x + b.w / 2 - ox, b.y + b.h / 2 - oy);
    }
    std::unique_ptr<TreeWindow> win;
    QAbstractScrollArea* area = nullptr;
    ui::TreeNode* root = nullptr;
    std::vector<ui::TreeNode*> kids;
};

TEST_F(TreeView, SizeAndScrollBarsFollowTheRecord) {
    ui::TreeCanvas& c = win->canvas;
    EXPECT_EQ(c.viewport_width(), area->viewport()->width());
    EXPECT_EQ(c.viewport_height(), area->viewport()->height());
    c.set_scrollable_size(c.tree_width(), c.tree_height());
    QScrollBar* v = area->verticalScrollBar();
    // The last scroll position is the whole length less the visible part, in scroll steps: 50
    // steps with 36 visible would give 14.
    EXPECT_EQ(v->maximum(),
              c.object_length(ui::TreeCanvas::Vertical) - c.view_length(ui::TreeCanvas::Vertical));
    // Guards the next step, since position 3 has to lie inside the range to be kept.
    ASSERT_GT(v->maximum(), 3);
    c.set_view_start(ui::TreeCanvas::Vertical, 3);
    EXPECT_EQ(v->value(), 3);
    v->setValue(1);
    EXPECT_EQ(c.view_start(ui::TreeCanvas::Vertical), 1);
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(v->isVisible());
}

TEST_F(TreeView, ClicksSelectAndDoubleClicksReachTheRecord) {
    ui::TreeCanvas& c = win->canvas;
    int doubles = 0;
    // Counts a double click just when it names the second child, so one reported for another node
    // leaves the total at 0.
    c.on_double_click = [&](ui::TreeCanvas&, ui::TreeNode& n) { doubles += &n == kids[1]; };
    QWidget* vp = area->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, centre_of(kids[0]));
    EXPECT_EQ(c.selection(), std::vector<ui::TreeNode*>{kids[0]});
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, centre_of(kids[2]));
    EXPECT_EQ(c.selection(), (std::vector<ui::TreeNode*>{kids[0], kids[2]}));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, centre_of(kids[1]));
    EXPECT_EQ(doubles, 1);
    // Two pixels in from the bottom right corner no node is hit, and a plain click there clears
    // the selection.
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(vp->width() - 2, vp->height() - 2));
    EXPECT_EQ(c.selection_count(), 0u);
}

TEST_F(TreeView, PaintsTheSelectionAndOpensTheMenu) {
    ui::TreeCanvas& c = win->canvas;
    c.select(kids[0]);
    QImage shot = area->viewport()->grab().toImage();
    QPoint in = centre_of(kids[0]);
    // Sampled one pixel below the node's top edge, where the background shows and not the text
    // drawn further down.
    EXPECT_EQ(shot.pixelColor(in.x(), c.bounds(*kids[0]).y + 1),
              area->palette().highlight().color());
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), area->palette().base().color());

    auto menu = std::make_shared<ui::Menu>("Options", true, "Options");
    int chosen = 0;
    menu->add("Act", [&](ui::Menu&, ui::MenuItem&) { ++chosen; });
    c.menu = menu;
    QTest::mouseClick(area->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QMenu* shown = nullptr;
    // The click has returned with the menu still open, so the menu is found among the visible
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) shown = m;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isTearOffEnabled());
    shown->actions().at(0)->trigger();
    EXPECT_EQ(chosen, 1);
    // Closed so that no popup stays on screen after the test.
    shown->close();
}

}  // namespace
