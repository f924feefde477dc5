// Habits of a Qt desktop program: popups placed beside the base window show
// whole on its screen, the base window never shrinks below its top areas,
// dialogs and notices close with Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <string>

#include "core/openers.h"
#include "menus/menu_bar.h"
#include "ui/qt/views.h"
#include "ui/services.h"
#include "ui/window.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace {

class WindowHabits : public ::testing::Test {
protected:
    void SetUp() override {
        g_windows = new Windows;
        W().base.move(0, 0);
        W().base.show();
        QApplication::processEvents();
    }
    void TearDown() override {
        delete g_windows;
        g_windows = nullptr;
    }
    static QRect screen_area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static QRect on_screen(ui::Window& w) {
        QWidget* f = ui::qt::window_widget(w);
        return QRect(f->pos(), f->size());
    }
};

// 740 pixels right of the base window is past the edge of this screen: the
// popup moves left until it shows whole, the record knows where it went, and
// one larger than the screen is cut to it.
TEST_F(WindowHabits, PopupsBesideTheBaseWindowStayOnItsScreen) {
    const QRect screen = screen_area();
    // The base window near the screen's right edge: 740 px to its right is
    // off the screen.
    W().base.move(screen.right() - 700, screen.top());
    QApplication::processEvents();
    plexa::show_popup(W().defaults);
    EXPECT_TRUE(screen.contains(on_screen(W().defaults))) << screen.width();
    EXPECT_EQ(W().defaults.x(), on_screen(W().defaults).x());

    // The File Tree Browser goes 740 right with its own size; where its
    // controls need more than the screen it starts at the screen's corner.
    plexa::Browse_menu_file_tree();
    QRect tree = on_screen(W().file_tree);
    if (tree.width() <= screen.width() && tree.height() <= screen.height())
        EXPECT_TRUE(screen.contains(tree));
    else
        EXPECT_EQ(tree.topLeft(), screen.topLeft());
    EXPECT_EQ(W().file_tree.x(), tree.x());
    // Still where the opener put it when it fits.
    W().base.move(screen.topLeft().x(), screen.topLeft().y());
    QApplication::processEvents();
    W().defaults.hide();
    plexa::show_popup(W().defaults, 10, 20);
    EXPECT_EQ(on_screen(W().defaults).topLeft(), QPoint(10, 20));
}

// Made as small as it goes, the base window still shows every control of
// its top panel, icon column and user-button row.
TEST_F(WindowHabits, BaseWindowKeepsItsTopAreasWhole) {
    BaseWindow& b = W().base;
    b.layout_user_row(true);
    b.resize(100, 100);
    QApplication::processEvents();
    QWidget* frame = ui::qt::window_widget(b);
    const QRect inside = frame->rect();
    int seen = 0;
    for (ui::Panel* p : {&b.top, &b.icons, &b.user_row})
        for (ui::Control* c : p->children()) {
            auto* w = dynamic_cast<QWidget*>(c->view);
            if (!w || !w->isVisibleTo(frame)) continue;
            ++seen;
            QRect r(w->mapTo(frame, QPoint(0, 0)), w->size());
            EXPECT_TRUE(inside.contains(r)) << c->label() << " " << r.x() << "," << r.y();
        }
    EXPECT_GT(seen, 30);
}

// Escape closes a dialog (even from a field), not a window of work; a notice
// takes Escape as its second button ("Cancel"), or as its only one.
TEST_F(WindowHabits, EscapeClosesDialogsAndNotices) {
    ui::Window& dialog = W().defaults;
    dialog.show();
    QWidget* frame = ui::qt::window_widget(dialog);
    QLineEdit* field = frame->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(dialog.shown());
    EXPECT_FALSE(frame->isVisible());

    ui::Window& board = W().message_board;
    board.show();
    QTest::keyClick(ui::qt::window_widget(board), Qt::Key_Escape);
    EXPECT_TRUE(board.shown());

    for (const char* second : {"Cancel", ""}) {
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Escape);
        });
        int answer = ui::notice(&W().base, {"Really?"}, "Yes", second);
        EXPECT_EQ(answer, *second ? 0 : 1) << second;
    }
}

}  // namespace
