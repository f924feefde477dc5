// The terminal view's key mapping: Qt key events, with every modifier
// combination, become the bytes xterm sends for them. The pane runs cat -vT
// on a raw tty, so what it writes comes back visible on the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ui/termpane.h"
#include "ui/window.h"

namespace {

struct TermWindow : ui::Window {
    TermWindow() : ui::Window("Keys", 700, 300) { add(term, nullptr, 0, 0, -1, -1); }
    ~TermWindow() override { release_view(); }
    ui::TermPane term{8, 60};
};

// The bytes as cat -vT prints them.
std::string as_cat_shows(const std::string& bytes) {
    std::string out;
    for (char byte : bytes) {
        auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80) {
            out += "M-";
            c &= 0x7f;
        }
        if (c == '\t')
            out += "^I";
        else if (c < 0x20)
            out += std::string("^") + static_cast<char>(c + '@');
        else if (c == 0x7f)
            out += "^?";
        else
            out += static_cast<char>(c);
    }
    return out;
}

struct Modifiers {
    Qt::KeyboardModifiers qt;
    int xterm;  // the modifier parameter xterm sends: 1 + Shift 1, Alt 2, Ctrl 4
};

const Modifiers kModifiers[] = {
    {Qt::NoModifier, 1},
    {Qt::ShiftModifier, 2},
    {Qt::AltModifier, 3},
    {Qt::ShiftModifier | Qt::AltModifier, 4},
    {Qt::ControlModifier, 5},
    {Qt::ShiftModifier | Qt::ControlModifier, 6},
    {Qt::AltModifier | Qt::ControlModifier, 7},
    {Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, 8},
};

// A special key and xterm's forms of it: "CSI 1 ; m final" (or the bare
// form without modifiers) for cursor keys and F1-F4, "CSI n ; m ~" for
// the rest.
struct SpecialKey {
    Qt::Key key;
    const char* plain;  // without modifiers
    char final;         // cursor keys and F1-F4
    int number;         // the ~ keys
};

const SpecialKey kSpecialKeys[] = {
    {Qt::Key_Up, "\033[A", 'A', 0},    {Qt::Key_Down, "\033[B", 'B', 0},
    {Qt::Key_Right, "\033[C", 'C', 0}, {Qt::Key_Left, "\033[D", 'D', 0},
    {Qt::Key_Home, "\033[H", 'H', 0},  {Qt::Key_End, "\033[F", 'F', 0},
    {Qt::Key_Insert, "\033[2~", 0, 2}, {Qt::Key_Delete, "\033[3~", 0, 3},
    {Qt::Key_PageUp, "\033[5~", 0, 5}, {Qt::Key_PageDown, "\033[6~", 0, 6},
    {Qt::Key_F1, "\033OP", 'P', 0},    {Qt::Key_F2, "\033OQ", 'Q', 0},
    {Qt::Key_F3, "\033OR", 'R', 0},    {Qt::Key_F4, "\033OS", 'S', 0},
    {Qt::Key_F5, "\033[15~", 0, 15},   {Qt::Key_F6, "\033[17~", 0, 17},
    {Qt::Key_F7, "\033[18~", 0, 18},   {Qt::Key_F8, "\033[19~", 0, 19},
    {Qt::Key_F9, "\033[20~", 0, 20},   {Qt::Key_F10, "\033[21~", 0, 21},
    {Qt::Key_F11, "\033[23~", 0, 23},  {Qt::Key_F12, "\033[24~", 0, 24},
};

struct KeyCase {
    std::string what;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::string bytes;
    QString text = {};  // the event's text, as the X server's keymap gives it
};

std::vector<KeyCase> special_key_cases() {
    std::vector<KeyCase> cases;
    for (const SpecialKey& k : kSpecialKeys) {
        for (const Modifiers& m : kModifiers) {
            // Shift with Page Up/Down scrolls the pane back and sends nothing.
            if ((m.qt & Qt::ShiftModifier) &&
                (k.key == Qt::Key_PageUp || k.key == Qt::Key_PageDown))
                continue;
            // Shift-Insert pastes the primary selection (the paste test).
            if (m.qt == Qt::ShiftModifier && k.key == Qt::Key_Insert) continue;
            std::string bytes = k.plain;
            if (m.xterm > 1) {
                std::string mod = ";" + std::to_string(m.xterm);
                bytes = k.number ? "\033[" + std::to_string(k.number) + mod + "~"
                                 : "\033[1" + mod + k.final;
            }
            std::string name = QKeySequence(static_cast<int>(k.key)).toString().toStdString();
            cases.push_back(
                {name + " with modifier " + std::to_string(m.xterm), k.key, m.qt, bytes});
        }
    }
    return cases;
}

// Keys that make text or controls: the letter Ctrl makes a control of
// (not the code Qt puts in the event's text), Alt's ESC prefix, Return,
// BackSpace, Tab and Back Tab, Escape.
const std::vector<KeyCase> kTextKeys = {
    {"letter", Qt::Key_A, Qt::NoModifier, "a", "a"},
    {"shifted letter", Qt::Key_A, Qt::ShiftModifier, "A", "A"},
    {"non-ASCII text", Qt::Key_Eacute, Qt::NoModifier, "\xc3\xa9", QString::fromUtf8("\xc3\xa9")},
    {"shifted non-ASCII text", Qt::Key_Udiaeresis, Qt::ShiftModifier, "\xc3\x9c",
     QString::fromUtf8("\xc3\x9c")},
    {"text of a layout's own key", Qt::Key_Ntilde, Qt::NoModifier, "\xc3\xb1",
     QString::fromUtf8("\xc3\xb1")},
    // A dead key and its letter, composed without an input method: the
    // event has no key code of its own.
    {"composed text", Qt::Key_unknown, Qt::NoModifier, "\xc3\xa9", QString::fromUtf8("\xc3\xa9")},
    {"text beyond Latin-1", Qt::Key_unknown, Qt::NoModifier, "\xe4\xb8\xad",
     QString::fromUtf8("\xe4\xb8\xad")},
    {"AltGr text", Qt::Key_unknown, Qt::GroupSwitchModifier, "\xe2\x82\xac",
     QString::fromUtf8("\xe2\x82\xac")},
    {"ctrl letter", Qt::Key_C, Qt::ControlModifier, "\003", "\003"},
    {"ctrl shift letter", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "\001", "\001"},
    {"ctrl bracket", Qt::Key_BracketLeft, Qt::ControlModifier, "\033", "\033"},
    {"ctrl space", Qt::Key_Space, Qt::ControlModifier, std::string(1, '\0'), " "},
    {"alt letter", Qt::Key_X, Qt::AltModifier, "\033x", "x"},
    {"ctrl alt letter", Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, "\033\030", "\030"},
    {"return", Qt::Key_Return, Qt::NoModifier, "\r", "\r"},
    {"enter", Qt::Key_Enter, Qt::NoModifier, "\r", "\r"},
    {"alt return", Qt::Key_Return, Qt::AltModifier, "\033\r", "\r"},
    {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\177", "\b"},
    {"ctrl backspace", Qt::Key_Backspace, Qt::ControlModifier, "\b", "\b"},
    {"tab", Qt::Key_Tab, Qt::NoModifier, "\t", "\t"},
    {"shift tab", Qt::Key_Tab, Qt::ShiftModifier, "\033[Z"},
    {"back tab", Qt::Key_Backtab, Qt::ShiftModifier, "\033[Z"},
    {"back tab without shift", Qt::Key_Backtab, Qt::NoModifier, "\033[Z"},
    {"escape", Qt::Key_Escape, Qt::NoModifier, "\033", "\033"},
};

class TermKeysView : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/plexa-keys-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        script = dir + "/keys";
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("#!/bin/sh\nstty raw -echo\nprintf 'ready\\r\\n'\nexec cat -vT\n", f);
        std::fclose(f);
        chmod(script.c_str(), 0755);
        win = std::make_unique<TermWindow>();
        win->show();
        view = dynamic_cast<QAbstractScrollArea*>(win->term.view);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(win->term.start_shell(script));
        ASSERT_TRUE(QTest::qWaitFor([&] { return win->term.row_text(0) == "ready"; }, 20000))
            << win->term.screen_text();
    }
    void TearDown() override {
        win.reset();
        std::remove(script.c_str());
        rmdir(dir.c_str());
    }

    // Types the key into the view; what the pane wrote, as cat shows it.
    void expect_bytes(const KeyCase& c) {
        SCOPED_TRACE(c.what);
        win->term.clear_display();
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, c.text);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.mods, c.text);
        QApplication::sendEvent(view, &press);
        QApplication::sendEvent(view, &release);
        const std::string want = as_cat_shows(c.bytes);
        EXPECT_TRUE(QTest::qWaitFor([&] { return win->term.row_text(0) == want; }, 20000))
            << "got " << win->term.row_text(0) << ", want " << want;
    }

    std::string dir, script;
    std::unique_ptr<TermWindow> win;
    QAbstractScrollArea* view = nullptr;
};

TEST_F(TermKeysView, SpecialKeysWithEveryModifierBecomeXtermSequences) {
    for (const KeyCase& c : special_key_cases()) expect_bytes(c);
}

TEST_F(TermKeysView, TextKeysWithCtrlAndAltBecomeTheirBytes) {
    for (const KeyCase& c : kTextKeys) expect_bytes(c);
}

// The terminal's copy and paste keys from the keyboard: the desktop's
// clipboard and primary selection, nothing else typed.
TEST_F(TermKeysView, CopyAndPasteKeysUseTheDesktopClipboard) {
    QClipboard* cb = QGuiApplication::clipboard();
    auto send = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(view, &press);
        QApplication::sendEvent(view, &release);
    };
    win->term.clear_display();
    win->term.ttysw_output("picked\r\n");
    ui::TermEvent click;
    click.type = ui::TermEvent::ButtonDown;
    click.button = 1;
    click.clicks = 2;
    win->term.default_event(click);
    click.type = ui::TermEvent::ButtonUp;
    win->term.default_event(click);
    ASSERT_EQ(win->term.selected_text(), "picked");
    cb->setText("before", QClipboard::Clipboard);
    send(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cb->text(QClipboard::Clipboard).toStdString(), "picked");

    cb->setText("from clipboard", QClipboard::Clipboard);
    send(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    if (cb->supportsSelection()) {
        cb->setText("+primary", QClipboard::Selection);
        send(Qt::Key_Insert, Qt::ShiftModifier);
    }
    const std::string want =
        std::string("from clipboard") + (cb->supportsSelection() ? "+primary" : "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return win->term.row_text(1) == want; }, 20000))
        << "got " << win->term.row_text(1) << ", want " << want;
}

// An input method's text reaches the shell once committed; what it shows
// while composing never does. Its cursor rectangle is the pane's cursor.
TEST_F(TermKeysView, InputMethodCommitsReachTheShellAndPreeditDoesNot) {
    win->term.clear_display();
    auto compose = [&](const char* preedit) {
        QInputMethodEvent composing(QString::fromUtf8(preedit), {});
        QApplication::sendEvent(view, &composing);
    };
    auto first_row = [&] {
        return view->viewport()->grab(QRect(0, 0, view->viewport()->width(), 8)).toImage();
    };
    const QImage plain = first_row();
    compose("k");
    compose("\xe3\x81\x8b");
    EXPECT_NE(first_row(), plain) << "the text being composed is shown at the cursor";
    compose("");
    EXPECT_EQ(first_row(), plain) << "a cancelled composition leaves nothing behind";
    compose("\xe3\x81\x8b");
    const QRect at_home = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(view->rect().contains(at_home)) << at_home.x() << "," << at_home.y();
    EXPECT_FALSE(at_home.isEmpty());
    EXPECT_TRUE(view->inputMethodQuery(Qt::ImEnabled).toBool());

    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\xe3\x81\x8b\xe3\x81\xaa"));
    QApplication::sendEvent(view, &commit);
    const std::string want = as_cat_shows("\xe3\x81\x8b\xe3\x81\xaa") + "x";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(view, &press);
    EXPECT_TRUE(QTest::qWaitFor([&] { return win->term.row_text(0) == want; }, 20000))
        << "got " << win->term.row_text(0) << ", want " << want;
    // The cursor rectangle follows the cursor along its row.
    const QRect after = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(after.top(), at_home.top());
    EXPECT_GT(after.left(), at_home.left());
}

}  // namespace
