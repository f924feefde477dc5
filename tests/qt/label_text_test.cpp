// Labels reach the screen as written: an "&" in a label is neither hidden
// nor made a shortcut letter, in menus, on buttons and on every choice.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "ui/control.h"
#include "ui/menu.h"
#include "ui/qt/views.h"
#include "ui/window.h"

namespace {

struct Labels : ui::Window {
    Labels() : ui::Window("Labels", 500, 200) {
        add(button, nullptr, 10, 10);
        add(menu_button, nullptr, 10, 40);
        add(check, nullptr, 10, 70);
        add(choice, nullptr, 10, 100);
        add(toggles, nullptr, 10, 130);
    }
    ~Labels() override { release_view(); }
    ui::Button button{"A & B"};
    ui::MenuButton menu_button{"Build & test"};
    ui::Check check{"", "Keep & log"};
    ui::Choice choice{"", {"cut & paste", "plain"}};
    ui::Toggles toggles{"", {"R&D", "x"}};
};

// The text a widget shows, as assistive tools read it: Qt's own stripping
// of shortcut marks.
QString shown(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The Qt text is the label with "&" doubled, Qt shows the label, and no key
// became its shortcut.
void expect_as_written(const QString& qt_text, const QString& shown_text,
                       const std::string& label) {
    const QString written = QString::fromStdString(label);
    QString doubled = written;
    doubled.replace("&", "&&");
    EXPECT_EQ(qt_text.toStdString(), doubled.toStdString());
    EXPECT_EQ(shown_text.toStdString(), label);
    EXPECT_TRUE(QKeySequence::mnemonic(qt_text).isEmpty()) << label;
}

TEST(LabelText, MenusShowTheirLabelsAsWritten) {
    auto sub = std::make_shared<ui::Menu>("R&D");
    sub->add("cc && ld");
    auto m = std::make_shared<ui::Menu>("Tools & more", true, "Tools & more");
    for (const char* label : {"ls -l ~ && echo", "Build & test", "plain"}) m->add(label);
    m->add_heading("Tom & Jerry");
    m->add_pullright("R&D", sub);
    Labels win;
    win.show();
    QMenu* q = ui::qt::make_menu(m, ui::qt::window_widget(win));
    expect_as_written(q->title(), q->menuAction()->iconText(), "Tools & more");
    auto acts = q->actions();
    ASSERT_EQ(acts.size(), 5);
    const char* const labels[] = {"ls -l ~ && echo", "Build & test", "plain", "Tom & Jerry", "R&D"};
    for (int i = 0; i < 5; ++i) expect_as_written(acts[i]->text(), acts[i]->iconText(), labels[i]);
    ASSERT_NE(acts[4]->menu(), nullptr);
    QAction* inner = acts[4]->menu()->actions().value(0);
    ASSERT_NE(inner, nullptr);
    expect_as_written(inner->text(), inner->iconText(), "cc && ld");
    // A torn-off copy is titled as written too.
    q->showTearOffMenu();
    EXPECT_TRUE(q->isTearOffMenuVisible());
    bool titled = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        titled |= top->isVisible() && top->windowTitle() == "Tools & more";
    EXPECT_TRUE(titled);
    delete q;
}

TEST(LabelText, ButtonsAndChoicesShowTheirLabelsAsWritten) {
    Labels win;
    win.show();
    auto* button = dynamic_cast<QPushButton*>(win.button.view);
    ASSERT_NE(button, nullptr);
    expect_as_written(button->text(), shown(button), "A & B");
    // A label changed later goes the same way.
    win.button.set_label("C & D");
    expect_as_written(button->text(), shown(button), "C & D");

    auto* menu_button = dynamic_cast<QAbstractButton*>(win.menu_button.view);
    ASSERT_NE(menu_button, nullptr);
    expect_as_written(menu_button->text(), shown(menu_button), "Build & test \u25BE");

    auto* frame = dynamic_cast<QWidget*>(win.check.view);
    ASSERT_NE(frame, nullptr);
    auto* box = frame->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    expect_as_written(box->text(), shown(box), "Keep & log");

    auto radios = dynamic_cast<QWidget*>(win.choice.view)->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    expect_as_written(radios[0]->text(), shown(radios[0]), "cut & paste");

    auto boxes = dynamic_cast<QWidget*>(win.toggles.view)->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 2);
    expect_as_written(boxes[0]->text(), shown(boxes[0]), "R&D");
}

}  // namespace
