// The terminal view's drawing of what the application chose: the frame of
// a synchronized update stays painted until the update ends, the cursor
// takes its shape, link text is underlined and Ctrl-click hands the link's
// URI to the pane's handler; output reaching an idle pane is painted before
// the call that brought it returns. No shell: output is shown with
// ttysw_output.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QToolTip>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "term/emulator.h"
#include "ui/termpane.h"
#include "ui/window.h"

namespace {

struct PaneWindow : ui::Window {
    PaneWindow() : ui::Window("Visual", 500, 200) { add(term, nullptr, 0, 0, -1, -1); }
    ~PaneWindow() override { release_view(); }
    ui::TermPane term{6, 40};
};

class TermVisualView : public ::testing::Test {
protected:
    void SetUp() override { open(win, view); }

    static void open(std::unique_ptr<PaneWindow>& w, QAbstractScrollArea*& v) {
        w = std::make_unique<PaneWindow>();
        w->show();
        v = dynamic_cast<QAbstractScrollArea*>(w->term.view);
        ASSERT_NE(v, nullptr);
    }
    static QImage shot(QAbstractScrollArea* v) {
        return v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // What the window shows of the viewport: its backing store.
    QImage shown() const {
        QWidget* top = view->window();
        const QPoint at = view->viewport()->mapTo(top, QPoint(0, 0));
        return top->screen()
            ->grabWindow(top->winId(), at.x(), at.y(), view->viewport()->width(),
                         view->viewport()->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The middle of a cell, in the viewport.
    QPoint cell(int row, int col) const {
        const double cw = double(view->viewport()->width()) / win->term.cols();
        const double ch = double(view->viewport()->height()) / win->term.rows();
        return QPoint(int((col + 0.5) * cw), int((row + 0.5) * ch));
    }

    // A large pane filled with red, shown; the red as the screen shows it.
    QRgb red_screen() {
        win->resize(1200, 700);
        QTest::qWait(50);
        const int rows = win->term.rows(), cols = win->term.cols();
        EXPECT_GT(rows * cols, 2000);
        win->term.ttysw_output("\033[?25l\033[H\033[41m" +
                               std::string(static_cast<size_t>(rows * cols - 1), ' ') + "\033[0m");
        const QRgb base = view->palette().color(QPalette::Base).rgb();
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown().pixel(cell(rows - 2, 0)) != base; }));
        return shown().pixel(cell(rows - 2, 0));
    }
    // A screenful of CJK ideographs from first on, after a clear, as UTF-8.
    std::string new_ideographs(char32_t first, const char32_t* before, const char32_t* after) {
        std::u32string text = before;
        for (int k = 0; k < win->term.rows() * win->term.cols() / 2 - 1; ++k) text += first++;
        text += after;
        return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
    }
    // Some row still shows the red (the last row's middle may be below it).
    bool red_left(QRgb red) const {
        const QImage now = shown();
        const int rows = win->term.rows(), cols = win->term.cols();
        for (int r = 0; r < rows - 1; ++r)
            if (now.pixel(cell(r, cols / 2)) == red || now.pixel(cell(r, 0)) == red) return true;
        return false;
    }

    // Cells c0 to c1 (not included) of a row, in the viewport.
    QRect cells(int row, int c0, int c1) const {
        const double cw = double(view->viewport()->width()) / win->term.cols();
        const double ch = double(view->viewport()->height()) / win->term.rows();
        return QRect(QPoint(int(c0 * cw), int(row * ch)),
                     QPoint(int(c1 * cw) - 1, int((row + 1) * ch) - 1));
    }
    QImage grab(const QRect& r) const { return view->viewport()->grab(r).toImage(); }

    std::unique_ptr<PaneWindow> win;
    QAbstractScrollArea* view = nullptr;
};

// While the application draws a frame, what is painted (on any expose or
// grab) is the frame before it; at its end the new screen shows whole, as
// a view that never saw the update paints it.
TEST_F(TermVisualView, ASynchronizedUpdatePaintsTheLastWholeFrameUntilItEnds) {
    win->term.ttysw_output("\033[?25lold frame\r\nsecond row");
    const QImage before = shot(view);
    win->term.ttysw_output("\033[?2026h\033[2J\033[Hhalf of the new");
    QApplication::processEvents();
    EXPECT_EQ(shot(view), before) << "a half-drawn frame was painted";
    win->term.ttysw_output(" frame\033[?2026l");
    QApplication::processEvents();
    const QImage after = shot(view);
    EXPECT_NE(after, before);

    std::unique_ptr<PaneWindow> other;
    QAbstractScrollArea* other_view = nullptr;
    open(other, other_view);
    other->term.ttysw_output("\033[?25lhalf of the new frame");
    EXPECT_EQ(after, shot(other_view));
}

TEST_F(TermVisualView, TheCursorTakesItsShapeAndIsHollowWithoutTheFocus) {
    view->activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 20000));
    const QRect at(0, 0, cell(0, 1).x(), cell(1, 0).y());  // about the home cell
    // A steady block, underline and bar, as painted.
    auto each_shape = [&] {
        std::vector<QImage> shots;
        for (const char* style : {"\033[2 q", "\033[4 q", "\033[6 q"}) {
            win->term.ttysw_output(style);
            shots.push_back(view->viewport()->grab(at).toImage());
        }
        return shots;
    };
    const std::vector<QImage> shapes = each_shape();
    EXPECT_NE(shapes[0], shapes[1]);
    EXPECT_NE(shapes[1], shapes[2]);
    EXPECT_NE(shapes[0], shapes[2]);
    win->term.ttysw_output("\033[?25l");
    const QImage none = view->viewport()->grab(at).toImage();
    for (const QImage& s : shapes) EXPECT_NE(s, none);

    view->clearFocus();
    ASSERT_FALSE(view->hasFocus());
    win->term.ttysw_output("\033[?25h");
    const std::vector<QImage> hollow = each_shape();
    EXPECT_EQ(hollow[0], hollow[1]);
    EXPECT_EQ(hollow[1], hollow[2]);
    EXPECT_NE(hollow[0], shapes[0]);
    EXPECT_NE(hollow[0], none);
}

// A blinking cursor caught in its dark phase shows again as soon as a key
// is pressed (one the shell never sees as well), and blinks again after.
TEST_F(TermVisualView, AKeyShowsTheBlinkingCursorAtOnce) {
    // The desktop's flash time goes back however the test ends.
    struct FlashTime {
        QStyleHints* hints = QGuiApplication::styleHints();
        const int was = hints->cursorFlashTime();
        ~FlashTime() { hints->setCursorFlashTime(was); }
    } flash;
    flash.hints->setCursorFlashTime(200);
    view->activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 20000));
    const QRect at(0, 0, cell(0, 1).x(), cell(1, 0).y());  // about the home cell
    win->term.ttysw_output("\033[?25l");
    const QImage none = grab(at);
    win->term.ttysw_output("\033[1 q\033[?25h");  // a blinking block
    const QImage lit = grab(at);
    ASSERT_NE(lit, none);
    for (auto key : {Qt::Key_Shift, Qt::Key_A}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return grab(at) == none; }, 20000)) << "no blink";
        QTest::keyPress(view, key);
        EXPECT_EQ(grab(at), lit) << "the cursor stayed dark after key " << key;
        QTest::keyRelease(view, key);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return grab(at) == none; }, 20000)) << "blinking stopped";
}

TEST_F(TermVisualView, LinksAreUnderlinedAndCtrlClickHandsOnTheUri) {
    const std::string uri = "http://example.com/the%20page?a=1&b=2";
    win->term.ttysw_output("\033[?25l\033]8;;" + uri +
                           "\033\\0123456789\033]8;;\033\\\r\n0123456789");
    const QRect first(0, 0, cell(0, 10).x(), cell(1, 0).y() - 1);
    const QRect second = first.translated(0, cell(1, 0).y() - cell(0, 0).y());
    EXPECT_NE(view->viewport()->grab(first).toImage(), view->viewport()->grab(second).toImage())
        << "the link's text looks like plain text";

    std::vector<std::string> opened;
    win->term.on_hyperlink = [&](const std::string& u) { opened.push_back(u); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell(0, 4));
    EXPECT_TRUE(opened.empty()) << "a plain click opened the link";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(1, 4));
    EXPECT_TRUE(opened.empty()) << "Ctrl-click on plain text opened something";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(0, 4));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], uri);
}

// Underline and strike-out run under and through every cell of the run,
// the blanks between words too.
TEST_F(TermVisualView, UnderlineAndStrikeOutCrossEveryCellOfTheRun) {
    for (const char* sgr : {"\033[4m", "\033[9m", "\033[1;4;31m"}) {
        SCOPED_TRACE(sgr);
        win->term.ttysw_output(std::string("\033[?25l\033[2J\033[H") + sgr +
                               "ab  cd\033[0m\r\nab  cd");
        QApplication::processEvents();
        EXPECT_NE(grab(cells(0, 2, 4)), grab(cells(1, 2, 4))) << "the blanks have no line";
        EXPECT_NE(grab(cells(0, 0, 2)), grab(cells(1, 0, 2)));
    }
}

// The looks beyond bold and underline: lines over the run's blanks too
// (overline, each underline style, an underline of its own colour), faint
// text unlike plain, concealed text unseen; a double-size row's glyphs
// reach into the next cells and its two halves differ.
TEST_F(TermVisualView, NewLooksAndDoubleSizeRowsAreDrawn) {
    for (const char* sgr :
         {"\033[53m", "\033[21m", "\033[4:3m", "\033[4:4m", "\033[4:5m", "\033[4;58;5;1m"}) {
        SCOPED_TRACE(sgr);
        win->term.ttysw_output(std::string("\033[?25l\033[2J\033[H") + sgr +
                               "ab  cd\033[0m\r\nab  cd");
        QApplication::processEvents();
        EXPECT_NE(grab(cells(0, 2, 4)), grab(cells(1, 2, 4))) << "the blanks carry the line";
    }
    win->term.ttysw_output("\033[2J\033[H\033[2mab\033[0m\r\nab\r\n\033[8mab\033[0m");
    QApplication::processEvents();
    EXPECT_NE(grab(cells(0, 0, 2)), grab(cells(1, 0, 2))) << "faint";
    EXPECT_EQ(grab(cells(2, 0, 2)), grab(cells(3, 0, 2))) << "concealed";
    win->term.ttysw_output("\033[2J\033[H\033#6ab\r\nab\r\n\033#3ab\r\n\033#4ab");
    QApplication::processEvents();
    EXPECT_NE(grab(cells(0, 2, 4)), grab(cells(5, 2, 4))) << "double width";
    EXPECT_EQ(grab(cells(1, 2, 4)), grab(cells(5, 2, 4)));
    EXPECT_NE(grab(cells(2, 2, 4)), grab(cells(5, 2, 4))) << "double height, top";
    EXPECT_NE(grab(cells(3, 2, 4)), grab(cells(5, 2, 4))) << "double height, bottom";
    EXPECT_NE(grab(cells(2, 0, 4)), grab(cells(3, 0, 4)));
}

// Characters beyond ASCII show, drawn from the font or laid out as text,
// and a combining mark shows on its base.
TEST_F(TermVisualView, CharactersBeyondAsciiAndCombiningMarksShow) {
    win->term.ttysw_output("\033[?25l\033[2J\033[H\u00e9\u2500\u2502\u00b1 e\u0301 e");
    QApplication::processEvents();
    for (int c : {0, 1, 2, 3}) EXPECT_NE(grab(cells(0, c, c + 1)), grab(cells(1, c, c + 1))) << c;
    EXPECT_NE(grab(cells(0, 5, 6)), grab(cells(0, 7, 8))) << "the mark is not drawn";
}

// What is drawn as text (a character with a combining mark, on any row of
// a paint; the character under a block cursor) has the pane's font: the
// widget's own font never shows.
TEST_F(TermVisualView, TextDrawnCellByCellHasThePanesFontOnEveryRow) {
    view->activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 20000));
    // Marked characters on three rows, a steady block cursor on the "x".
    win->term.ttysw_output("\033[2 q\033[2J\033[He\u0301\r\ne\u0301\r\ne\u0301 x\033[D");
    QApplication::processEvents();
    const QFontMetricsF fm(view->inputMethodQuery(Qt::ImFont).value<QFont>());
    const int ch = static_cast<int>(std::ceil(fm.height()));
    const int cw = static_cast<int>(std::floor(fm.horizontalAdvance(QLatin1Char('M'))));
    auto at = [&](int row, int col) { return QRect(col * cw, row * ch, cw, ch); };
    const QRect areas[] = {at(0, 0), at(1, 0), at(2, 0), at(2, 2)};
    std::vector<QImage> before;
    for (const QRect& r : areas) before.push_back(grab(r));
    view->viewport()->setFont(QFont(QStringLiteral("DejaVu Serif"), 18));
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(grab(areas[i]), before[i]) << i;
    EXPECT_EQ(before[1], before[0]);
    EXPECT_EQ(before[2], before[0]);
}

// A character the pane's font lacks is drawn as a text layout of it alone
// draws it with the same font: from a fall-back font the desktop has for it
// (CJK, emoji) or as whatever shows for a character no font has (Tangut,
// cuneiform), at its cells, the first time and when painted again.
TEST_F(TermVisualView, CharactersTheFontLacksAreDrawnAsTheTextLayoutDrawsThem) {
    const QFont font = view->inputMethodQuery(Qt::ImFont).value<QFont>();
    const QFontMetricsF fm(font);
    const int ch = static_cast<int>(std::ceil(fm.height()));
    const int width = static_cast<int>(std::floor(2 * fm.horizontalAdvance(QLatin1Char('M'))));
    const QPalette colours = view->palette();
    struct Case {
        const char* utf8;
        char32_t code;
    };
    const Case cases[] = {{"\u4e2d", U'\u4e2d'},
                          {"\uac00", U'\uac00'},
                          {"\U0001f600", U'\U0001f600'},
                          {"\U00017000", U'\U00017000'},
                          {"\U00012000", U'\U00012000'}};
    for (int round = 0; round < 2; ++round) {
        std::string out = "\033[?25l\033[2J\033[H";
        for (const Case& c : cases) out += std::string(c.utf8) + "\r\n";
        win->term.ttysw_output(out);
        QApplication::processEvents();
        int row = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "U+" << std::hex << uint32_t(c.code) << " round " << round);
            QImage want(width, ch, QImage::Format_RGB32);
            want.fill(colours.color(QPalette::Base));
            {
                QPainter p(&want);
                p.setFont(font);
                p.setPen(colours.color(QPalette::Text));
                p.drawText(QPointF(0, std::round(fm.ascent())), QString::fromUcs4(&c.code, 1));
            }
            const QImage got = view->viewport()
                                   ->grab(QRect(0, row * ch, width, ch))
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(got, want);
            ++row;
        }
    }
}

// The pane keeps the pixels of a cell once drawn and copies them when it
// paints the cell again: the screen shows what a pane drawing every cell
// afresh shows, for wide, fall-back and missing glyphs, combining marks,
// bold, reverse, underlined and coloured cells, painted twice over.
TEST_F(TermVisualView, KeptCellsLookAsTheyDoDrawnAfresh) {
    const std::string out =
        "\033[?25l\033[2J\033[H\u4e2d\u6587 \uac00\ud55c a\U0001f600\U0001f389 \U00017000"
        "\U00012000 e\u0301a\u0308q\u0323\r\n"
        "\033[1mbold \u592a\u5b57\033[0m \033[7mreverse \u53cd\033[0m \033[4mline \u4e0b\033[0m\r\n"
        "\033[31;44mred on blue \u8272\U0001f600\033[0m \033[3mitalic\033[0m ~|{}\r\n";
    auto paint_twice = [&](std::unique_ptr<PaneWindow>& w, QAbstractScrollArea* v) {
        w->term.ttysw_output(out);
        QApplication::processEvents();
        v->viewport()->repaint();  // from the kept cells, where they are kept
        w->term.ttysw_output("\033[H" + out.substr(std::string("\033[?25l\033[2J\033[H").size()));
        QApplication::processEvents();
    };
    paint_twice(win, view);
    qputenv("PLEXA_NO_CELL_CACHE", "1");
    std::unique_ptr<PaneWindow> afresh;
    QAbstractScrollArea* afresh_view = nullptr;
    open(afresh, afresh_view);
    qunsetenv("PLEXA_NO_CELL_CACHE");
    paint_twice(afresh, afresh_view);
    const QImage kept = shown();
    EXPECT_EQ(kept, shot(view)) << "the screen differs from the view drawn again";
    std::swap(win, afresh);
    std::swap(view, afresh_view);
    EXPECT_EQ(shown(), kept) << "the kept cells differ from cells drawn afresh";
    std::swap(win, afresh);
    std::swap(view, afresh_view);
}

// A frame of glyphs never drawn before may be painted in parts, a frame's
// time each: every row of the screen is painted in the end.
TEST_F(TermVisualView, AScreenOfNewGlyphsEndsUpWhole) {
    const QRgb red = red_screen();
    // CJK ideographs no other test shows.
    win->term.ttysw_output(new_ideographs(0x5000, U"\033[2J\033[H", U""));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !red_left(red); }, 10000)) << "rows left unpainted";
}

// Counts the paints of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A synchronized update is shown whole: however long its glyphs take to
// draw, the frame after its end is one paint, never a part of it over the
// screen before.
TEST_F(TermVisualView, ASynchronizedUpdateOfNewGlyphsShowsInOnePaint) {
    const QRgb red = red_screen();
    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);
    win->term.ttysw_output(new_ideographs(0x7000, U"\033[?2026h\033[2J\033[H", U"\033[?2026l"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 10000));
    EXPECT_FALSE(red_left(red)) << "the update showed in parts";
    view->viewport()->removeEventFilter(&counter);
}

// A pane that painted nothing for longer than a frame paints what arrives
// at once: a key's echo does not wait for the event loop. During a
// synchronized update nothing is painted until it ends.
TEST_F(TermVisualView, OutputToAnIdlePaneIsPaintedBeforeTheCallReturns) {
    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);
    const auto idle = [&] {
        QTest::qWait(50);  // what was pending is painted
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        counter.paints = 0;
    };
    idle();
    win->term.ttysw_output("a");
    EXPECT_GE(counter.paints, 1) << "the output waited for the event loop";

    idle();
    win->term.ttysw_output("\033[?2026hhalf a frame");
    EXPECT_EQ(counter.paints, 0) << "a frame being drawn was painted";
    const QImage held = shot(view);
    win->term.ttysw_output(" and the rest\033[?2026l");
    QApplication::processEvents();
    EXPECT_NE(shot(view), held);
    view->viewport()->removeEventFilter(&counter);
}

// Once the pane has settled it renders the font's glyphs ahead, painting
// them under the top row's own paint: nothing of them shows.
TEST_F(TermVisualView, GlyphsRenderedAheadLeaveNoTraceOnTheScreen) {
    win->term.ttysw_output("\033[44mthe top row\033[0m");
    QTest::qWait(500);  // painted, settled, the glyphs rendered
    EXPECT_EQ(shown(), shot(view));
}

// The view draws with the pane's palette: the application's background,
// an indexed colour it changed, and the theme's background again after a
// reset. It tells the emulator its cell size and writes the clipboards the
// application writes.
TEST_F(TermVisualView, ThePaneDrawsWithThePalettesColoursAndKnowsItsCells) {
    win->term.ttysw_output("\033[?25l\033]11;#ff0000\007");
    QApplication::processEvents();
    EXPECT_EQ(shot(view).pixel(cell(3, 20)), qRgb(255, 0, 0));
    win->term.ttysw_output("\033]4;1;#00ff00\007\033[41m  \033[m");
    QApplication::processEvents();
    EXPECT_EQ(shot(view).pixel(cell(0, 0)), qRgb(0, 255, 0));
    win->term.ttysw_output("\033]111\007");
    QApplication::processEvents();
    EXPECT_EQ(QColor(shot(view).pixel(cell(3, 20))), view->palette().color(QPalette::Base));

    const term::Emulator::WindowInfo w = win->term.emulator().window_info();
    EXPECT_GT(w.cell_width, 0);
    EXPECT_GT(w.cell_height, 0);
    EXPECT_LE(w.cell_height * win->term.rows(), view->viewport()->height());
    EXPECT_NEAR(w.cell_width * win->term.cols(), view->viewport()->width(), win->term.cols());

    QClipboard* cb = QGuiApplication::clipboard();
    win->term.ttysw_output("\033]52;c;Y29waWVk\007");
    EXPECT_EQ(cb->text(), QStringLiteral("copied"));
    if (cb->supportsSelection()) {
        win->term.ttysw_output("\033]52;p;c2VsZWN0ZWQ=\007");
        EXPECT_EQ(cb->text(QClipboard::Selection), QStringLiteral("selected"));
    }
}

// In a window with a title of its own, the title an application set shows
// as the pane's tooltip over text that links nowhere; a link's URI wins.
TEST_F(TermVisualView, TheApplicationsTitleIsThePanesTooltip) {
    auto tip_at = [&](QPoint at) {
        QToolTip::hideText();  // it fades out
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    win->term.ttysw_output("plain \033]8;;https://example.com/\033\\link\033]8;;\033\\");
    EXPECT_EQ(tip_at(cell(0, 1)), QString());
    win->term.ttysw_output("\033]2;make: building\007");
    EXPECT_EQ(win->term.title(), "make: building");
    EXPECT_TRUE(tip_at(cell(0, 1)).contains(QStringLiteral("make: building")));
    EXPECT_TRUE(tip_at(cell(0, 7)).contains(QStringLiteral("https://example.com/")));
    win->term.title_tip = false;
    EXPECT_EQ(tip_at(cell(0, 1)), QString());
    QToolTip::hideText();
}

}  // namespace
