// The terminal view's mouse: Qt's pointer, button and wheel events over the
// cells become the reports an application asked for. The pane runs cat -vT
// on a raw tty after asking for every motion in SGR form, so what the view
// sent comes back visible on the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <cstdio>
#include <memory>
#include <string>

#include "ui/termpane.h"
#include "ui/window.h"

namespace {

struct MouseWindow : ui::Window {
    MouseWindow() : ui::Window("Mouse", 700, 300) { add(term, nullptr, 0, 0, -1, -1); }
    ~MouseWindow() override { release_view(); }
    ui::TermPane term{8, 60};
};

TEST(TermMouseView, PointerButtonsAndWheelReachTheApplicationOncePerCell) {
    char pattern[] = "/tmp/plexa-mouse-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern, script = dir + "/mouse";
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("#!/bin/sh\nstty raw -echo\nprintf '\\033[?1003;1006hready\\r\\n'\nexec cat -vT\n",
               f);
    std::fclose(f);
    chmod(script.c_str(), 0755);
    auto win = std::make_unique<MouseWindow>();
    win->show();
    auto* view = dynamic_cast<QAbstractScrollArea*>(win->term.view);
    ASSERT_NE(view, nullptr);
    ui::TermPane& pane = win->term;
    ASSERT_TRUE(pane.start_shell(script));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.row_text(0) == "ready"; }, 20000))
        << pane.screen_text();

    // The middle of a cell: rows are whole pixels (the cursor's height);
    // columns are found to within a column's share of the slack.
    QWidget* vp = view->viewport();
    const int ch = view->inputMethodQuery(Qt::ImCursorRectangle).toRect().height();
    const double cw = vp->width() / (pane.cols() + 0.5);
    auto at = [&](int row, int col) { return QPointF((col + 0.5) * cw, (row + 0.5) * ch); };
    auto send_mouse = [&](QEvent::Type type, QPointF pos, Qt::MouseButton button,
                          Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, pos, vp->mapToGlobal(pos), button, held, mods);
        QApplication::sendEvent(vp, &e);
    };
    auto hover = [&](QPointF pos) {
        send_mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    };

    hover(at(2, 2));
    hover(at(2, 2) + QPointF(1, 1));  // the same cell: no second report
    send_mouse(QEvent::MouseButtonPress, at(2, 2), Qt::LeftButton, Qt::LeftButton);
    send_mouse(QEvent::MouseMove, at(2, 4), Qt::NoButton, Qt::LeftButton);
    send_mouse(QEvent::MouseButtonRelease, at(2, 4), Qt::LeftButton, Qt::NoButton);
    const QPointF w = at(0, 1);
    QWheelEvent notch(w, vp->mapToGlobal(w), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &notch);
    // Shift keeps the pointer for selecting.
    send_mouse(QEvent::MouseButtonPress, at(0, 0), Qt::LeftButton, Qt::LeftButton,
               Qt::ShiftModifier);
    send_mouse(QEvent::MouseMove, at(0, 5), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    send_mouse(QEvent::MouseButtonRelease, at(0, 5), Qt::LeftButton, Qt::NoButton,
               Qt::ShiftModifier);

    const std::string want = "^[[<35;3;3M^[[<0;3;3M^[[<32;5;3M^[[<0;5;3m^[[<81;2;1M";
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane.row_text(1) == want; }, 20000))
        << "got " << pane.row_text(1) << ", want " << want;
    EXPECT_EQ(pane.selected_text(), "ready");

    win.reset();
    std::remove(script.c_str());
    rmdir(dir.c_str());
}

}  // namespace
