// The terminal view's drag past the pane's top edge: while the button is
// held above the pane the view keeps scrolling back and the selection
// grows; back inside it stops.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <string>

#include "ui/services.h"
#include "ui/termpane.h"
#include "ui/window.h"

namespace {

struct DragWindow : ui::Window {
    DragWindow() : ui::Window("Drag", 600, 200) { add(term, nullptr, 0, 0, -1, -1); }
    ~DragWindow() override { release_view(); }
    ui::TermPane term{8, 60};
};

void send_mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(TermDragView, HeldAboveThePaneItScrollsBackAndSelectsUntilBackInside) {
    DragWindow win;
    win.show();
    auto* view = dynamic_cast<QAbstractScrollArea*>(win.term.view);
    ASSERT_NE(view, nullptr);
    std::string out;
    for (int i = 0; i < 200; ++i) out += "line " + std::to_string(i) + "\r\n";
    win.term.ttysw_output(out);
    QWidget* vp = view->viewport();
    const QPoint inside(5, vp->height() / 2);
    send_mouse(vp, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    send_mouse(vp, QEvent::MouseMove, QPoint(5, -20), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return win.term.scroll_offset() >= 3; }, 20000));
    // The selection reaches the top row of what shows now.
    EXPECT_EQ(win.term.selected_text().rfind(win.term.row_text(0), 0), 0u)
        << win.term.selected_text();

    send_mouse(vp, QEvent::MouseMove, inside, Qt::LeftButton);
    EXPECT_FALSE(win.term.drag_step()) << "back inside, the drag scrolls no more";
    send_mouse(vp, QEvent::MouseButtonRelease, inside, Qt::NoButton);
    EXPECT_EQ(ui::selection(), win.term.selected_text());
}

}  // namespace
