#include "ui/qt/termpane_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBackingStore>
#include <QCache>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "term/emulator.h"
#include "ui/qt/fonts.h"
#include "ui/qt/termpane_find.h"
#include "ui/services.h"
#include "ui/termpane.h"

namespace ui::qt {

namespace {

constexpr int kFrameMs = 16;
// A frame of the pane's own stops painting rows after this much.
constexpr qint64 kPaintBudgetNs = 8'000'000;
// Frames a flood's slow paints hold back still come this often at least.
constexpr qint64 kMaxFrameGapMs = 100;
// The glyphs are rendered ahead no sooner than this after the first paint.
constexpr qint64 kWarmAfterMs = 300;
// A drag held above or below the pane scrolls it a step this often.
constexpr int kDragScrollMs = 50;

QColor to_qcolor(term::Rgb c) {
    return QColor(qRgb(static_cast<int>(c >> 16 & 0xff), static_cast<int>(c >> 8 & 0xff),
                       static_cast<int>(c & 0xff)));
}

term::Rgb to_rgb(const QColor& c) {
    return static_cast<term::Rgb>(c.rgb()) & 0xffffff;
}

ui::Key qt_key(int k) {
    switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ui::Key::Return;
        case Qt::Key_Backspace:
            return ui::Key::BackSpace;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return ui::Key::Tab;
        case Qt::Key_Escape:
            return ui::Key::Escape;
        case Qt::Key_Delete:
            return ui::Key::Delete;
        case Qt::Key_Insert:
            return ui::Key::Insert;
        case Qt::Key_Up:
            return ui::Key::Up;
        case Qt::Key_Down:
            return ui::Key::Down;
        case Qt::Key_Left:
            return ui::Key::Left;
        case Qt::Key_Right:
            return ui::Key::Right;
        case Qt::Key_Home:
            return ui::Key::Home;
        case Qt::Key_End:
            return ui::Key::End;
        case Qt::Key_PageUp:
            return ui::Key::PageUp;
        case Qt::Key_PageDown:
            return ui::Key::PageDown;
        default:
            break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return static_cast<ui::Key>(static_cast<int>(ui::Key::F1) + (k - Qt::Key_F1));
    return ui::Key::None;
}

unsigned qt_mods(Qt::KeyboardModifiers m) {
    unsigned r = 0;
    if (m & Qt::ShiftModifier) r |= ui::ModShift;
#ifdef Q_OS_MACOS
    if (m & Qt::MetaModifier) r |= ui::ModCtrl;  // Qt calls the Control key Meta there
#else
    if (m & Qt::ControlModifier) r |= ui::ModCtrl;
#endif
    if (m & Qt::AltModifier) r |= ui::ModAlt;
    return r;
}

int qt_button(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return 1;
        case Qt::MiddleButton:
            return 2;
        case Qt::RightButton:
            return 3;
        default:
            return 0;
    }
}

// A cell's character with its combining marks.
QString glyph(const term::Row& row, int c) {
    const term::Cell& x = row.cells[static_cast<size_t>(c)];
    const char32_t base = x.ch;
    QString s = QString::fromUcs4(&base, 1);
    if (x.attrs & term::AttrMarks) {
        const std::u32string_view m = row.marks_at(c);
        s += QString::fromUcs4(m.data(), static_cast<qsizetype>(m.size()));
    }
    return s;
}

class TermView : public QAbstractScrollArea, public ui::View {
public:
    TermView(ui::TermPane& p, QWidget* parent) : QAbstractScrollArea(parent), pane_(p) {
        pane_.view = this;
        // The column mode widens or narrows a window of the pane's own by
        // whole cells; the pane then fits itself to the new width.
        pane_.emulator().on_columns = [this](int want) {
            if (!pane_.columns_resize_window || !window()) return;
            const int dx = static_cast<int>(std::lround((want - pane_.cols()) * cw_));
            if (dx != 0) window()->resize(window()->width() + dx, window()->height());
        };
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled);
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        viewport()->setCursor(Qt::IBeamCursor);
        viewport()->setMouseTracking(true);  // motion without a button, for any-event tracking
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The scroll bar's first paint (the style's gradients made and
        // filled, some 1.5 ms) comes with the frame after the pane's first:
        // the first frame, the shell's prompt in it, goes without it.
        verticalScrollBar()->setUpdatesEnabled(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
        QObject::connect(&blink_timer_, &QTimer::timeout, this, [this] { blink(); });
        settle_timer_.setSingleShot(true);
        QObject::connect(&settle_timer_, &QTimer::timeout, this, [this] {
            // Frames still coming (a flood) wait for the X server in their
            // own paint, a frame later, when it is long done.
            if (timer_.isActive() || since_flush_.elapsed() < kFrameMs) {
                settle_timer_.start(kFrameMs);
                return;
            }
            settle(painted_);
            painted_ = QRegion();
            if (warmed_) return;
            if (const qint64 left = kWarmAfterMs - first_paint_.elapsed(); left > 0)
                settle_timer_.start(static_cast<int>(left));  // start-up is not held up
            else
                warm_glyphs();
        });
        QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            if (syncing_) return;
            int back = verticalScrollBar()->maximum() - v;
            pane_.scroll_view(back - pane_.scroll_offset());
        });
        apply_font();
        base_colours(false);
        bind_emulator();
        since_flush_.start();
        drag_timer_.setInterval(kDragScrollMs);
        QObject::connect(&drag_timer_, &QTimer::timeout, this, [this] {
            if (!pane_.drag_step()) drag_timer_.stop();
        });
        refresh();
    }
    ~TermView() override {
        if (pane_.view == this) {
            pane_.view = nullptr;
            pane_.emulator().on_columns = nullptr;
        }
    }

    void focus() override { setFocus(Qt::OtherFocusReason); }

    void refresh() override {
        if (find_) find_->text_changed();
        schedule();
    }

    // The pane painted again when the next frame is due, without telling
    // the find bar (its own highlights changed).
    void repaint_all() {
        pane_.emulator().grid().mark_all_dirty();
        schedule();
    }

    // Coalesces: whatever changed until the timer fires is painted once,
    // no sooner than a frame after the previous paint. An idle pane (no
    // frame within the last frame interval, or none since it was shown)
    // paints what comes at once, before a frame already waiting for the
    // timer, and hands it to the window system before returning: a key's
    // echo, the first prompt or the first output after a pause shows
    // without waiting for the event loop.
    void schedule() {
        if (!(applied_ == pane_.font)) apply_font();
        // Output after a quiet spell is not held back by the last paint (a
        // long paint of our own is no quiet spell).
        const bool quiet = (!since_output_.isValid() || since_output_.elapsed() >= kFrameMs) &&
                           (!since_paint_.isValid() || since_paint_.elapsed() >= kFrameMs);
        since_output_.start();
        // A synchronized update begun since (it may have ended in the same
        // feed) is painted whole when it shows.
        if (pane_.emulator().updates_begun() != updates_seen_) {
            updates_seen_ = pane_.emulator().updates_begun();
            whole_next_ = true;
        }
        // A synchronized update that ended shows its frame at once.
        const bool held = holding();
        if (held_ && !held) {
            held_ = false;
            whole_next_ = true;  // the application's frame shows whole
            timer_.start(0);
            return;
        }
        held_ = held;
        // Right after a key, what comes may be its echo: painted at once.
        bool now = pane_.awaiting_echo();
        // The first frame of a pane just shown goes at once, before a frame
        // that waits for the timer.
        const bool first = !shown_frame_ && !resizing_ && isVisible();
        if (timer_.isActive() && !(now && timer_.remainingTime() > 0) && !first) return;
        const qint64 due = first ? 0 : quiet ? kFrameMs - since_flush_.elapsed() : frame_wait();
        if (due <= 0 && !resizing_ && isVisible()) {
            timer_.stop();
            flush(true);
            return;
        }
        qint64 wait = now ? 0 : due;
        timer_.start(
            static_cast<int>(std::clamp<qint64>(wait, 0, quiet ? kFrameMs : kMaxFrameGapMs)));
    }

    // Milliseconds until the next frame may be painted: a frame after the
    // last flush, and after the last paint's end at least twice as long as
    // that paint took, so that a screen of glyphs never met before (each
    // rendered on its first drawing) leaves most of the time to reading.
    qint64 frame_wait() const {
        const qint64 gap = std::min<qint64>(kMaxFrameGapMs, 2 * paint_ns_ / 1000000);
        qint64 wait = kFrameMs - since_flush_.elapsed();
        if (since_paint_.isValid()) wait = std::max(wait, gap - since_paint_.elapsed());
        return wait;
    }

    QSize sizeHint() const override {
        int sb = verticalScrollBar()->sizeHint().width();
        return QSize(static_cast<int>(std::ceil(pane_.cols() * cw_)) + sb + 2 * frameWidth(),
                     pane_.rows() * ch_ + 2 * frameWidth());
    }

protected:
    bool event(QEvent* e) override {
        // Keys are the shell's: no window shortcut takes them from the pane
        // (the find bar over it has the window's shortcuts as usual).
        if (e->type() == QEvent::ShortcutOverride && hasFocus()) {
            e->accept();
            return true;
        }
        return QAbstractScrollArea::event(e);
    }

    bool focusNextPrevChild(bool) override { return false; }  // Tab goes to the shell

    void scrollContentsBy(int, int) override {}  // the pane scrolls; we repaint

    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::PaletteChange) base_colours(true);
        QAbstractScrollArea::changeEvent(e);
    }

    bool viewportEvent(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            show_link_tip(*static_cast<QHelpEvent*>(e));
            return true;
        }
        return QAbstractScrollArea::viewportEvent(e);
    }

    void paintEvent(QPaintEvent* e) override {
        QElapsedTimer took;
        took.start();
        if (!first_paint_.isValid()) {
            first_paint_.start();
            QTimer::singleShot(0, this, [this] { verticalScrollBar()->setUpdatesEnabled(true); });
        }
        QPainter p(viewport());
        painter_font_ = -1;
        const QRect clip = e->rect();
        paint_clip_ = e->region();
        system_clip_ = p.paintEngine() ? p.paintEngine()->systemClip() : QRegion();
        int rows = pane_.rows();
        int r0 = std::max(0, clip.top() / ch_);
        int r1 = std::min(rows - 1, clip.bottom() / ch_);
        const bool warm = warming_;  // glyphs drawn under the top row, which must be painted
        if (warming_) draw_warm_glyphs(p, r0);
        // A frame asked for by the pane's own updates, over pixels a whole
        // paint at this size left, may stop after its time (a screen of
        // glyphs never drawn before takes a quarter of a second): the rows
        // left, top to bottom as ever (a glyph's ink may reach the next
        // row), are the next frame's, and reading goes on between.
        const QRegion& area = e->region();
        const bool budgeted = !warm && !whole_next_ && whole_size_ == viewport()->size() &&
                              (area - requested_).isEmpty();
        requested_ = QRegion();
        bool cut = false;
        for (int r = r0; r <= r1; ++r) {
            if (!area.intersects(row_rect(r))) continue;
            if (cut) {
                unpainted_ += area.intersected(row_rect(r));
                continue;
            }
            paint_row(p, r);
            if (budgeted && took.nsecsElapsed() > kPaintBudgetNs) cut = true;
        }
        cut = !unpainted_.isEmpty();
        if (!cut && (QRegion(viewport()->rect()) - area).isEmpty())
            whole_size_ = viewport()->size();
        // The margin right of and below the cells.
        QColor bg = default_bg();
        int right = static_cast<int>(std::floor(pane_.cols() * cw_));
        if (right < viewport()->width())
            p.fillRect(QRect(right, 0, viewport()->width() - right, viewport()->height()), bg);
        if (rows * ch_ < viewport()->height())
            p.fillRect(QRect(0, rows * ch_, viewport()->width(), viewport()->height() - rows * ch_),
                       bg);
        paint_cursor(p);
        paint_preedit(p);
        if (xcb_) painted_ += e->region();
        if ((xcb_ || !warmed_) && !settle_timer_.isActive()) settle_timer_.start(kFrameMs);
        paint_ns_ = took.nsecsElapsed();
        since_paint_.start();
        if (!chained_) whole_next_ = false;
        const bool chained = std::exchange(chained_, false);
        if ((cut || chained) && !timer_.isActive()) {
            // The rest at once when no output is coming, else as a frame.
            const bool flowing = since_output_.isValid() && since_output_.elapsed() < kFrameMs;
            timer_.start(static_cast<int>(
                std::clamp<qint64>(flowing ? frame_wait() : 0, 0, kMaxFrameGapMs)));
        }
    }

    void resizeEvent(QResizeEvent* e) override {
        QAbstractScrollArea::resizeEvent(e);
        whole_size_ = QSize();
        fit();
        place_find_bar();
    }

    // Copy, Paste, Paste Selection and Find... : the pane's menu on the
    // right button, with the keys that do the same.
    void contextMenuEvent(QContextMenuEvent* e) override {
        // An application that asked for the mouse has the right button too;
        // Shift keeps it for the pane's menu.
        ui::TermEvent press;
        press.type = ui::TermEvent::ButtonDown;
        press.button = 3;
        press.mods = qt_mods(e->modifiers());
        if (e->reason() == QContextMenuEvent::Mouse && pane_.mouse_reported(press)) {
            e->accept();
            return;
        }
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* copy = menu->addAction("Copy", this, [this] { pane_.copy_selection(); });
        copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        copy->setEnabled(!pane_.selected_text().empty());
        copy->setToolTip("Copy the selected text to the clipboard");
        QAction* paste = menu->addAction("Paste", this, [this] { pane_.paste_clipboard(); });
        paste->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
        paste->setEnabled(!ui::clipboard().empty());
        paste->setToolTip("Type the clipboard's text into the shell");
        QAction* primary =
            menu->addAction("Paste Selection", this, [this] { pane_.paste_primary(); });
        primary->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
        primary->setEnabled(!ui::selection().empty());
        primary->setToolTip("Type the selected text (the primary selection) into the shell");
        menu->addSeparator();
        QAction* find = menu->addAction("Find...", this, [this] { open_find(); });
        find->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        find->setToolTip("Find text in the terminal and its scrollback");
        menu->setToolTipsVisible(true);
        menu->popup(e->globalPos());
        e->accept();
    }

    void focusInEvent(QFocusEvent* e) override {
        QAbstractScrollArea::focusInEvent(e);
        restart_blink();
        viewport()->update(cursor_rect());
        pane_.focus_changed(true);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QAbstractScrollArea::focusOutEvent(e);
        restart_blink();
        viewport()->update(cursor_rect());
        pane_.focus_changed(false);
    }

    void keyPressEvent(QKeyEvent* e) override { key_event(e, ui::TermEvent::KeyDown); }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (e->isAutoRepeat()) return;
        key_event(e, ui::TermEvent::KeyUp);
    }

    // The committed text is typed; what the input method shows while
    // composing stays in the view until it commits or cancels.
    void inputMethodEvent(QInputMethodEvent* e) override {
        if (!e->commitString().isEmpty()) {
            ui::TermEvent ev;
            ev.type = ui::TermEvent::KeyDown;
            ev.text = e->commitString().toStdString();
            pane_.deliver(ev);
        }
        if (e->preeditString() != preedit_) {
            preedit_ = e->preeditString();
            viewport()->update(row_rect(pane_.cursor_row()));
        }
        e->accept();
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override {
        switch (q) {
            case Qt::ImEnabled:
                return true;
            case Qt::ImCursorRectangle:
                return cursor_rect().translated(viewport()->geometry().topLeft());
            case Qt::ImFont:
                return font_;
            case Qt::ImHints:
                // The shell's line: no guessed words, no capitals of its own.
                return static_cast<int>(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
            case Qt::ImCursorPosition:
            case Qt::ImAnchorPosition:
                return 0;
            case Qt::ImSurroundingText:
            case Qt::ImCurrentSelection:
                return QString();
            default:
                return QAbstractScrollArea::inputMethodQuery(q);
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        int b = qt_button(e->button());
        if (!b) return;
        bool near = (e->position().toPoint() - last_pos_).manhattanLength() <=
                    2 * QApplication::startDragDistance();
        if (b == last_button_ && near && last_click_.isValid() &&
            last_click_.elapsed() <= QApplication::doubleClickInterval())
            clicks_ = clicks_ >= 3 ? 1 : clicks_ + 1;
        else
            clicks_ = 1;
        last_click_.restart();
        last_pos_ = e->position().toPoint();
        last_button_ = b;
        setFocus(Qt::MouseFocusReason);
        mouse(e, ui::TermEvent::ButtonDown, b);
    }
    // Qt sends this instead of the second press.
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & (Qt::LeftButton | Qt::MiddleButton | Qt::RightButton))) {
            hover(e);
            return;
        }
        mouse(e, ui::TermEvent::Motion, last_button_);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        int b = qt_button(e->button());
        if (b) mouse(e, ui::TermEvent::ButtonUp, b);
    }

    void wheelEvent(QWheelEvent* e) override {
        wheel_ += e->angleDelta().y();
        while (std::abs(wheel_) >= 120) {
            ui::TermEvent ev;
            ev.type = ui::TermEvent::Wheel;
            ev.text.assign(1, wheel_ > 0 ? '+' : '-');
            ev.mods = qt_mods(e->modifiers());
            QPoint at = cell_at(e->position());
            ev.row = at.y();
            ev.col = at.x();
            wheel_ += wheel_ > 0 ? -120 : 120;
            pane_.deliver(ev);
        }
        e->accept();
    }

private:
    // Where a character's glyph comes from: the font's own (font 0), a
    // fall-back font the desktop chose for it (font k, fallback[k - 1]), or
    // a text layout at each drawing (font -1: what one glyph cannot draw).
    struct Found {
        int font = -1;
        quint32 index = 0;
        QPointF at;  // the glyph's origin from the cell's baseline start
    };
    struct Glyphs {
        QRawFont raw;
        quint32 index[95] = {};  // for U+0020..U+007E
        // The rest as met, a glyph the fonts lack too (the fall-back
        // search is what costs a screen of rare characters its frame).
        QHash<char32_t, Found> more;
        std::vector<QRawFont> fallback;
        bool made = false, ok = false;
        const Found& glyph(char32_t ch, const QFont& font) {
            auto it = more.constFind(ch);
            if (it != more.constEnd()) return *it;
            if (more.size() >= kMaxLookedUp) more.clear();
            const QString text = QString::fromUcs4(&ch, 1);
            const QList<quint32> idx = raw.glyphIndexesForString(text);
            Found f;
            if (idx.size() == 1 && idx[0]) {
                f.font = 0;
                f.index = idx[0];
            } else {
                f = fall_back(text, font);
            }
            return *more.insert(ch, f);
        }
        // The glyph a text layout of the character alone draws, when it is
        // one glyph.
        Found fall_back(const QString& text, const QFont& font) {
            QTextLayout layout(text, font);
            layout.setCacheEnabled(false);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            Found f;
            if (!line.isValid() || runs.size() != 1 || runs[0].glyphIndexes().size() != 1) return f;
            const QRawFont rf = runs[0].rawFont();
            auto at = std::find(fallback.begin(), fallback.end(), rf);
            if (at == fallback.end()) {
                if (fallback.size() >= kMaxFallbacks) return f;
                at = fallback.insert(fallback.end(), rf);
            }
            f.font = static_cast<int>(at - fallback.begin()) + 1;
            f.index = runs[0].glyphIndexes()[0];
            f.at = runs[0].positions()[0] - QPointF(0, line.ascent());
            return f;
        }
    };
    static constexpr qsizetype kMaxLookedUp = 1 << 16;
    static constexpr size_t kMaxFallbacks = 64;
    // The glyphs of one fall-back font gathered for a run of cells.
    struct FallbackRun {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };

    void apply_font() {
        applied_ = pane_.font;
        font_ = to_qfont(pane_.font);
        font_.setStyleHint(QFont::TypeWriter);
        font_.setFixedPitch(true);
        font_.setKerning(false);
        for (bool& made : styled_made_) made = false;
        for (Glyphs& g : glyphs_) g.made = false;
        drop_cells();
        warmed_ = false;
        warm_quarters_ = 0;
        QFontMetricsF fm(font_);
        cw_ = std::max<qreal>(1.0, fm.horizontalAdvance(QLatin1Char('M')));
        ch_ = std::max(1, static_cast<int>(std::ceil(fm.height())));
        ascent_ = static_cast<int>(std::round(fm.ascent()));
        underline_at_ = fm.underlinePos();
        strike_at_ = fm.strikeOutPos();
        line_width_ = std::max<qreal>(1, std::round(fm.lineWidth()));
        verticalScrollBar()->setSingleStep(1);
        fit();
        viewport()->update();
    }

    // Rows and columns that fit the viewport.
    void fit() {
        int rows = std::max(1, viewport()->height() / ch_);
        int cols = std::max(2, static_cast<int>(viewport()->width() / cw_));
        if (rows == pane_.rows() && cols == pane_.cols()) return;
        // The new size is painted by the resize's own update.
        resizing_ = true;
        pane_.resize(rows, cols);
        resizing_ = false;
    }

    // The theme's colours are the base of the pane's text, background and
    // selection colours (what the application's resets go back to).
    void base_colours(bool repaint) {
        const QPalette& p = palette();
        pane_.emulator().set_base_colours(
            to_rgb(p.color(QPalette::Text)), to_rgb(p.color(QPalette::Base)),
            to_rgb(p.color(QPalette::HighlightedText)), to_rgb(p.color(QPalette::Highlight)));
        if (repaint) repaint_all();
    }

    // What the emulator asks of the window (its reports) and hands to the
    // desktop (clipboard writes).
    void bind_emulator() {
        pane_.emulator().window_info = [this] {
            term::Emulator::WindowInfo w;
            w.cell_width = static_cast<int>(std::lround(cw_));
            w.cell_height = ch_;
            const QPoint text = viewport()->mapToGlobal(QPoint(0, 0));
            w.text_x = text.x();
            w.text_y = text.y();
            const QWidget* top = window();
            const QRect frame = top->frameGeometry();
            w.window_x = frame.x();
            w.window_y = frame.y();
            w.window_width = frame.width();
            w.window_height = frame.height();
            if (const QScreen* sc = top->screen()) {
                w.screen_width = sc->geometry().width();
                w.screen_height = sc->geometry().height();
            }
            w.iconified = top->isMinimized();
            return w;
        };
        pane_.on_clipboard_write = [](bool to_clipboard, const std::string& text) {
            QClipboard* cb = QGuiApplication::clipboard();
            const QClipboard::Mode mode =
                to_clipboard ? QClipboard::Clipboard : QClipboard::Selection;
            if (mode == QClipboard::Selection && !cb->supportsSelection()) return;
            cb->setText(QString::fromStdString(text), mode);
        };
    }

    term::Rgb rgb(int entry) const { return pane_.emulator().palette().rgb[entry]; }
    QColor default_fg() const {
        return to_qcolor(rgb(pane_.emulator().reverse_video() ? term::Palette::Background
                                                              : term::Palette::Foreground));
    }
    QColor default_bg() const {
        return to_qcolor(rgb(pane_.emulator().reverse_video() ? term::Palette::Foreground
                                                              : term::Palette::Background));
    }
    QColor cursor_colour() const {
        return pane_.emulator().reverse_video() ? default_fg()
                                                : to_qcolor(rgb(term::Palette::Cursor));
    }
    QColor color(term::Color c, bool fg) const {
        if (term::is_default(c)) return fg ? default_fg() : default_bg();
        if (term::is_indexed(c)) return to_qcolor(rgb(static_cast<int>(term::color_index(c))));
        return QColor(qRgb((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff));
    }

    QRect row_rect(int r) const { return QRect(0, r * ch_, viewport()->width(), ch_); }

    QRect cursor_rect() const {
        int r = pane_.cursor_row(), c = pane_.cursor_col();
        const int k = cell_scale(r);
        int x0 = static_cast<int>(std::floor(k * c * cw_));
        int x1 = static_cast<int>(std::ceil(k * (c + 1) * cw_));
        return QRect(x0, r * ch_, x1 - x0, ch_);
    }

    // The dirty rows and the cursor's painted: queued for the event loop,
    // or at once.
    void flush(bool at_once = false) {
        since_flush_.restart();
        shown_frame_ = isVisible();
        // While the application draws a synchronized update the last whole
        // frame stays; its end marks everything for the next flush.
        held_ = holding();
        if (held_) return;
        // The rows a paint cut short left go first, by themselves, so that
        // every row is painted in turn however busy the top of the screen
        // is; what changed meanwhile follows a frame later.
        if (!unpainted_.isEmpty()) {
            requested_ += unpainted_;
            const QRegion rest = unpainted_;
            unpainted_ = QRegion();
            if (at_once)
                viewport()->repaint(rest);
            else
                viewport()->update(rest);
            chained_ = true;  // the paint asks for the next flush
            return;
        }
        term::Grid& g = pane_.emulator().grid();
        int rows = pane_.rows();
        int off = pane_.scroll_offset();
        QRegion region;
        if (g.all_dirty() || off != drawn_offset_) {
            region = viewport()->rect();
        } else {
            // Dirty flags are on screen rows; scrolled back, row s shows at s + off.
            for (int s = 0; s + off < rows; ++s)
                if (g.row(s).dirty) region += row_rect(s + off);
        }
        int cr = pane_.cursor_row(), cc = pane_.cursor_col();
        bool cv = pane_.emulator().cursor_visible() && off == 0;
        const auto shape = pane_.emulator().cursor_shape();
        const bool blinks = pane_.emulator().cursor_blinks();
        if (shape != drawn_shape_ || blinks != drawn_blinks_) {
            drawn_shape_ = shape;
            drawn_blinks_ = blinks;
            region += row_rect(cr);
            restart_blink();
        }
        const bool moved = cr != drawn_row_ || cc != drawn_col_ || cv != drawn_visible_;
        if (moved) {
            if (drawn_row_ >= 0 && drawn_row_ < rows) region += row_rect(drawn_row_);
            region += row_rect(cr);
            drawn_row_ = cr;
            drawn_col_ = cc;
            drawn_visible_ = cv;
        }
        requested_ += region;
        g.clear_dirty();
        drawn_offset_ = off;
        // The frame first (an echo waits for it); the scroll bar and the
        // input method's cursor follow.
        if (!region.isEmpty()) {
            if (at_once)
                viewport()->repaint(region);
            else
                viewport()->update(region);
        }
        sync_scrollbar();
        if (moved && hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    }

    void sync_scrollbar() {
        QScrollBar* sb = verticalScrollBar();
        int max = pane_.emulator().grid().alt_active() ? 0 : pane_.scrollback_lines();
        syncing_ = true;
        sb->setRange(0, max);
        sb->setPageStep(pane_.rows());
        sb->setValue(max - pane_.scroll_offset());
        syncing_ = false;
    }

    // One fill per run of cells that look alike, and one text draw per run
    // of plain (ASCII, single-width) cells; other glyphs are placed one by
    // one on their cells so a fallback font cannot shift the grid.
    void paint_row(QPainter& p, int r) {
        const term::Row* row = shown_row(r);
        int cols = pane_.cols();
        int y = r * ch_;
        static const term::Cell blank{};
        auto cell = [&](int c) -> const term::Cell& {
            return row && c < static_cast<int>(row->cells.size())
                       ? row->cells[static_cast<size_t>(c)]
                       : blank;
        };
        const bool found = find_ && find_->marks(pane_.top_line() + r, cols, find_marks_);
        // A double-size row is its first half drawn twice as wide (and,
        // for double height, twice as high, this row showing one half).
        // Only such a row changes the painter's transform and clip, and
        // gives them back after (with the font it had, which the next text
        // drawn sets again).
        const term::LineSize size = row ? row->size : term::LineSize::Normal;
        const bool scaled = size != term::LineSize::Normal;
        if (scaled) {
            p.save();
            p.fillRect(QRect(0, y, viewport()->width(), ch_), default_bg());
            p.setClipRect(QRect(0, y, viewport()->width(), ch_));
            const int shift = size == term::LineSize::DoubleBottom ? ch_ : 0;
            p.translate(0, y - shift);
            p.scale(2, size == term::LineSize::DoubleWidth ? 1 : 2);
            p.translate(0, -y);
            cols = (cols + 1) / 2;
        }
        int c = 0;
        while (c < cols) {
            const term::Cell& first = cell(c);
            const int mark = mark_of(r, c, found);
            int end = c + 1;
            while (end < cols) {
                const term::Cell& x = cell(end);
                if (x.fg != first.fg || x.bg != first.bg ||
                    (x.attrs & ~term::AttrMarks) != (first.attrs & ~term::AttrMarks) ||
                    mark_of(r, end, found) != mark)
                    break;
                ++end;
            }
            paint_run(p, row, c, end, y, first, mark);
            c = end;
        }
        if (scaled) {
            p.restore();
            painter_font_ = -1;
        }
    }

    // What shows over a cell's own colours: 0 nothing, 1 the selection,
    // 2 a match of the find bar, 3 its current match.
    int mark_of(int r, int c, bool found) const {
        if (pane_.cell_selected(r, c)) return 1;
        const uint8_t m = found ? find_marks_[static_cast<size_t>(c)] : 0;
        return m ? 1 + m : 0;
    }

    void paint_run(QPainter& p, const term::Row* row, int c0, int c1, int y, const term::Cell& look,
                   int mark) {
        QColor fg = color(look.fg, true), bg = color(look.bg, false);
        // The text of a hyperlink is underlined.
        const unsigned attrs =
            look.attrs & term::AttrLink ? look.attrs | term::AttrUnderline : look.attrs;
        if (look.fg & term::FgFaint)  // half way to the background
            fg = QColor((fg.red() + bg.red()) / 2, (fg.green() + bg.green()) / 2,
                        (fg.blue() + bg.blue()) / 2);
        if (attrs & term::AttrReverse) std::swap(fg, bg);
        if (mark == 1) {
            fg = to_qcolor(rgb(term::Palette::SelectionForeground));
            bg = to_qcolor(rgb(term::Palette::SelectionBackground));
        } else if (mark > 1) {
            fg = Qt::black;
            bg = QColor(mark == 3 ? kCurrentMatchBackground : kMatchBackground);
        }
        int x0 = static_cast<int>(std::floor(c0 * cw_));
        int x1 = static_cast<int>(std::floor(c1 * cw_));
        p.fillRect(QRect(x0, y, x1 - x0, ch_), bg);
        if (!row) return;
        int n = std::min(c1, static_cast<int>(row->cells.size()));
        bool any = false;
        for (int c = c0; c < n && !any; ++c) {
            const char32_t ch = row->cells[static_cast<size_t>(c)].ch;
            any = ch && ch != U' ';
        }
        if (look.fg & term::FgConceal) return;  // the text is there, unseen
        const unsigned lines = (attrs & (term::AttrUnderline | term::AttrStrike)) |
                               (look.fg & term::FgOverline ? kOverline : 0);
        if (!any && !lines) return;
        p.setPen(fg);
        // Glyphs at their cells, and the lines drawn over the run's cells
        // here: a text layout per cell or per underlined run costs a dense
        // or a non-ASCII screen most of its frame. Only what the font lacks
        // (the desktop's fallback fonts draw it) and characters with marks
        // are laid out as text.
        set_font(p, attrs & ~lines);
        draw_glyphs(p, *row, c0, n, y, fg.rgb(), bg.rgb());
        for (int c : laid_out_) p.drawText(QPointF(c * cw_, y + ascent_), glyph(*row, c));
        if (lines) {
            const term::Color under = row->underline_at(c0);
            const QColor line_colour =
                mark == 0 && !term::is_default(under) ? color(under, true) : fg;
            draw_lines(p, lines, c0, n, y, fg, line_colour, term::underline_of(look.bg));
        }
    }
    static constexpr unsigned kOverline = 0x100;

    // Underline and strike-out over cells c0 to c1 of the row at y, where
    // the font puts them, kept inside the row.
    // The underline in its style (double, curly, dotted, dashed) and colour;
    // the overline at the row's top.
    void draw_lines(QPainter& p, unsigned lines, int c0, int c1, int y, const QColor& fg,
                    const QColor& under, term::Underline style) {
        if (c1 <= c0) return;
        const qreal thick = line_width_;
        const qreal x0 = c0 * cw_, x1 = c1 * cw_;
        auto place = [&](qreal at) {
            return std::clamp<qreal>(std::round(at), y, y + ch_ - thick);
        };
        auto line = [&](qreal at, const QColor& c) {
            p.fillRect(QRectF(x0, place(at), x1 - x0, thick), c);
        };
        if (lines & term::AttrUnderline) {
            const qreal at = place(y + ascent_ + underline_at_);
            switch (style) {
                case term::Underline::Double:
                    line(at - thick, under);
                    line(at + thick, under);
                    break;
                case term::Underline::Curly: {
                    QPainterPath wave;
                    const qreal amp = std::max<qreal>(1.0, thick);
                    const qreal mid = std::min<qreal>(at, y + ch_ - amp - thick);
                    wave.moveTo(x0, mid);
                    for (qreal x = x0; x < x1; x += cw_ / 2)
                        wave.quadTo(
                            x + cw_ / 4,
                            mid + ((static_cast<int>((x - x0) / (cw_ / 2)) % 2) ? amp : -amp),
                            x + cw_ / 2, mid);
                    p.save();
                    p.setPen(QPen(under, thick));
                    p.setBrush(Qt::NoBrush);
                    p.drawPath(wave);
                    p.restore();
                    break;
                }
                case term::Underline::Dotted:
                case term::Underline::Dashed: {
                    const qreal step = style == term::Underline::Dotted ? 2 * thick : 3 * thick;
                    for (qreal x = x0; x < x1; x += 2 * step)
                        p.fillRect(QRectF(x, at, std::min(step, x1 - x), thick), under);
                    break;
                }
                default:
                    line(at, under);
                    break;
            }
        }
        if (lines & term::AttrStrike) line(y + ascent_ - strike_at_, fg);
        if (lines & kOverline) line(y, fg);
    }

    // The cells c0 to n of a run as glyphs of the painter's font at their
    // cells, each character's glyph looked up once per font, and those the
    // font lacks as the glyphs of the fall-back fonts, one draw per font.
    // The cells left for a text layout (combining marks, what no single
    // glyph draws) go to laid_out_.
    void draw_glyphs(QPainter& p, const term::Row& row, int c0, int n, int y, QRgb fg, QRgb bg) {
        Glyphs& g = painter_glyphs();
        QImage* target = cell_target(p);
        run_glyphs_.clear();
        run_positions_.clear();
        laid_out_.clear();
        for (int k : fallback_used_) {
            fallback_runs_[static_cast<size_t>(k)].glyphs.clear();
            fallback_runs_[static_cast<size_t>(k)].positions.clear();
        }
        fallback_used_.clear();
        for (int c = c0; c < n; ++c) {
            const term::Cell& x = row.cells[static_cast<size_t>(c)];
            const char32_t ch = x.ch;
            if (x.width == 0 || !ch || ch == U' ') continue;
            // The glyph to draw, or none for a text layout of the cell.
            Found ascii;
            const Found* f = nullptr;
            if (g.ok && !(x.attrs & term::AttrMarks)) {
                if (ch > U' ' && ch < 0x7f) {
                    ascii.font = 0;
                    ascii.index = g.index[ch - 0x20];
                    f = &ascii;
                } else if (const Found& found = g.glyph(ch, styled_[painter_font_]);
                           found.font >= 0) {
                    f = &found;
                }
            }
            if (target) {
                const CellKey key = cell_key(row, c, f, fg, bg);
                if (const QImage* img = cells_.object(key)) {
                    if (!img->isNull()) {
                        p.drawImage(QPoint(cell_x(c), y), *img);
                        continue;
                    }
                } else if (draw_alone(p, *target, g, f, row, c, y, key)) {
                    continue;
                }
            }
            if (!f) {
                laid_out_.push_back(c);
            } else if (f->font == 0) {
                run_glyphs_.append(f->index);
                run_positions_.append(QPointF(c * cw_, y + ascent_));
            } else {
                const size_t k = static_cast<size_t>(f->font - 1);
                if (fallback_runs_.size() <= k) fallback_runs_.resize(k + 1);
                FallbackRun& run = fallback_runs_[k];
                if (run.glyphs.isEmpty()) fallback_used_.push_back(static_cast<int>(k));
                run.glyphs.append(f->index);
                run.positions.append(QPointF(c * cw_, y + ascent_) + f->at);
            }
        }
        if (!run_glyphs_.isEmpty()) draw_run(p, g.raw);
        for (int k : fallback_used_) {
            const FallbackRun& fr = fallback_runs_[static_cast<size_t>(k)];
            QGlyphRun run;
            run.setRawFont(g.fallback[static_cast<size_t>(k)]);
            run.setGlyphIndexes(fr.glyphs);
            run.setPositions(fr.positions);
            p.drawGlyphRun(QPointF(), run);
        }
    }

    // A cell's pixels, once drawn, are kept and copied on later frames: a
    // screen of rare glyphs (each rendered afresh whenever the toolkit lets
    // its own glyph images go, and colour emoji decoded from their images)
    // then costs its frame a copy per cell. What is kept is what was drawn
    // on the screen, so it looks the same. A glyph whose ink reaches past
    // its cells is drawn as before.
    // A cell drawn from a glyph is known by the glyph (every character no
    // font has shares one); one laid out as text by its characters.
    struct CellKey {
        char32_t ch = 0;  // a laid-out cell's, with its marks
        QString marks;
        int source = -1;  // the glyph's font (Found::font), -1 for a laid-out cell
        quint32 index = 0;
        qreal at_x = 0, at_y = 0;
        QRgb fg = 0, bg = 0;
        int font = 0, width = 1, offset = 0;  // offset: 1/64 px past the box's left edge
        bool operator==(const CellKey&) const = default;
    };
    friend size_t qHash(const CellKey& k, size_t seed) {
        return qHashMulti(seed, k.ch, k.marks, k.source, k.index, k.at_x, k.at_y, k.fg, k.bg,
                          k.font, k.width, k.offset);
    }
    static constexpr qsizetype kCellCacheBytes = 8 << 20;
    static constexpr qsizetype kCellOverhead = 96;  // an entry's own bytes beside its pixels

    int cell_x(int c) const { return static_cast<int>(std::floor(c * cw_)); }

    CellKey cell_key(const term::Row& row, int c, const Found* f, QRgb fg, QRgb bg) const {
        const term::Cell& x = row.cells[static_cast<size_t>(c)];
        CellKey k;
        if (f) {
            k.source = f->font;
            k.index = f->index;
            k.at_x = f->at.x();
            k.at_y = f->at.y();
        } else {
            k.ch = x.ch;
            if (x.attrs & term::AttrMarks) {
                const std::u32string_view m = row.marks_at(c);
                k.marks = QString::fromUcs4(m.data(), static_cast<qsizetype>(m.size()));
            }
        }
        k.fg = fg;
        k.bg = bg;
        k.font = painter_font_;
        k.width = x.width == 2 ? 2 : 1;
        k.offset = static_cast<int>(std::lround(c * cw_ * 64)) - cell_x(c) * 64;
        return k;
    }

    // The image the painter draws on, when cells can be copied from and to
    // it: the backing store's (or an image's) pixels one to one.
    QImage* cell_target(QPainter& p) const {
        if (cell_cache_off_) return nullptr;
        QPaintEngine* engine = p.paintEngine();
        if (!engine || engine->type() != QPaintEngine::Raster) return nullptr;
        QPaintDevice* dev = engine->paintDevice();
        if (!dev || dev->devType() != QInternal::Image) return nullptr;
        const QTransform t = p.deviceTransform();
        if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
            t.dy() != std::floor(t.dy()))
            return nullptr;
        return static_cast<QImage*>(dev);
    }

    // A cell met for the first time (for its colours, font and offset)
    // drawn by itself on its box, just filled with its background (what
    // reaches past its cells is drawn after these). If its ink stays inside
    // the box, the box's pixels are kept for the next time. False: the cell
    // is left for the run's draws (a glyph reaching out is known as such).
    bool draw_alone(QPainter& p, const QImage& target, Glyphs& g, const Found* f,
                    const term::Row& row, int c, int y, const CellKey& key) {
        const QPointF origin(c * cw_, y + ascent_);
        const QRect box(cell_x(c), y, cell_x(c + key.width) - cell_x(c), ch_);
        QRectF ink;
        const bool laid_out = !f;
        // What a text drawing of the cell draws: its layout's glyphs.
        QList<QGlyphRun> runs;
        QPointF at;
        if (laid_out) {
            QTextLayout layout(glyph(row, c), styled_[painter_font_]);
            layout.setCacheEnabled(true);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            layout.endLayout();
            if (!line.isValid()) return false;
            at = origin - QPointF(0, line.ascent());
            runs = layout.glyphRuns();
            for (const QGlyphRun& run : runs) {
                const QList<quint32> idx = run.glyphIndexes();
                const QList<QPointF> pos = run.positions();
                for (qsizetype i = 0; i < idx.size(); ++i)
                    ink |= run.rawFont().boundingRect(idx[i]).translated(at + pos[i]);
            }
        } else {
            const QRawFont& raw =
                f->font == 0 ? g.raw : g.fallback[static_cast<size_t>(f->font - 1)];
            ink = raw.boundingRect(f->index).translated(origin + f->at);
        }
        // A pixel of faint ink around the font's box of the glyph.
        if (!QRectF(box).contains(ink.adjusted(-1, -1, 1, 1))) {
            cells_.insert(key, new QImage(), kCellOverhead);  // drawn with the run
            return false;
        }
        // All of it painted now, none of it under a widget on top.
        const QRect on_target(p.deviceTransform().map(box.topLeft()), box.size());
        if (!(QRegion(box) - paint_clip_).isEmpty() ||
            (!system_clip_.isEmpty() && !(QRegion(on_target) - system_clip_).isEmpty()))
            return false;
        if (laid_out) {
            for (const QGlyphRun& run : runs) p.drawGlyphRun(at, run);
        } else {
            const QRawFont& raw =
                f->font == 0 ? g.raw : g.fallback[static_cast<size_t>(f->font - 1)];
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes({f->index});
            run.setPositions({origin + f->at});
            p.drawGlyphRun(QPointF(), run);
        }
        auto* img = new QImage(target.copy(on_target));
        cells_.insert(key, img, img->sizeInBytes() + kCellOverhead);
        return true;
    }

    // The kept cells go with the font they were drawn in.
    void drop_cells() { cells_.clear(); }

    // The glyphs gathered in run_glyphs_ at run_positions_, in one draw.
    void draw_run(QPainter& p, const QRawFont& raw) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(run_glyphs_);
        run.setPositions(run_positions_);
        p.drawGlyphRun(QPointF(), run);
    }

    // The glyphs of the painter's font, looked up when first drawn.
    Glyphs& painter_glyphs() {
        Glyphs& g = glyphs_[painter_font_];
        if (!g.made) {
            g.made = true;
            g.raw = QRawFont::fromFont(styled_[painter_font_]);
            g.more.clear();
            g.fallback.clear();
            QString ascii;
            for (char c = 0x20; c < 0x7f; ++c) ascii += QLatin1Char(c);
            QList<quint32> idx =
                g.raw.isValid() ? g.raw.glyphIndexesForString(ascii) : QList<quint32>();
            g.ok = idx.size() == 95;
            for (int k = 0; g.ok && k < 95; ++k) g.index[k] = idx[k];
        }
        return g;
    }

    // The font's first drawing of a glyph renders it (some 40 us a glyph),
    // which would fall on the echo of each character the first time it is
    // typed. Once the pane has settled after its first frames (and well
    // after they were shown, so as not to hold up start-up), a repaint of
    // the top row draws every printable ASCII glyph of the plain font under
    // the row's own paint, which covers them before the frame is shown: at
    // each offset within a pixel that the cells start at, one offset (about
    // a millisecond) each time the pane settles.
    void warm_glyphs() {
        if (warm_column() < 0) {
            warmed_ = true;
            return;
        }
        if (!isVisible() || holding()) return;
        warming_ = true;
        viewport()->repaint(row_rect(0));
        warming_ = false;  // not painted: another time
    }

    // A glyph is rendered once for each quarter of a pixel its cell's left
    // edge may start at: the first column that starts at one not done yet.
    int warm_column() const {
        for (int c = 0; c < pane_.cols(); ++c)
            if (!(warm_quarters_ & (1u << quarter_of(c)))) return c;
        return -1;
    }
    unsigned quarter_of(int c) const {
        return static_cast<unsigned>((c * cw_ - std::floor(c * cw_)) * 4) & 3;
    }

    void draw_warm_glyphs(QPainter& p, int r) {
        warming_ = false;
        const int column = warm_column();
        if (column < 0) return;
        warm_quarters_ |= 1u << quarter_of(column);
        set_font(p, 0);
        Glyphs& g = painter_glyphs();
        if (!g.ok) {
            warmed_ = true;
            return;
        }
        run_glyphs_.clear();
        run_positions_.clear();
        for (int k = 1; k < 95; ++k) {
            run_glyphs_.append(g.index[k]);
            run_positions_.append(QPointF(column * cw_, r * ch_ + ascent_));
        }
        p.setPen(default_fg());
        draw_run(p, g.raw);
    }

    // The font for the attributes, made once per font change, and set only
    // when it is not the painter's already.
    void set_font(QPainter& p, unsigned attrs) {
        unsigned k = (attrs & term::AttrBold ? 1 : 0) | (attrs & term::AttrItalic ? 2 : 0) |
                     (attrs & term::AttrUnderline ? 4 : 0) | (attrs & term::AttrStrike ? 8 : 0);
        if (static_cast<int>(k) == painter_font_) return;
        QFont& f = styled_[k];
        if (!styled_made_[k]) {
            f = font_;
            f.setBold(k & 1);
            f.setItalic(k & 2);
            f.setUnderline(k & 4);
            f.setStrikeOut(k & 8);
            styled_made_[k] = true;
        }
        p.setFont(f);
        painter_font_ = static_cast<int>(k);
    }

    // The cursor as the application chose it (block, underline or bar),
    // in its blink phase; without the focus a hollow block that does not
    // blink. During a synchronized update, the frame's cursor.
    void paint_cursor(QPainter& p) {
        const term::Emulator& emu = pane_.emulator();
        const term::Emulator::Frame* f = pane_.scroll_offset() == 0 ? emu.held_frame() : nullptr;
        const bool visible = f ? f->cursor_visible : emu.cursor_visible();
        if (pane_.scroll_offset() != 0 || !visible) return;
        const bool focused = hasFocus();
        if (focused && !blink_on_) return;
        const int r = f ? f->cursor_row : pane_.cursor_row();
        const int c = f ? f->cursor_col : pane_.cursor_col();
        const auto shape = f ? f->cursor_shape : emu.cursor_shape();
        const term::Row* row = shown_row(r);
        const term::Cell* x = row && c < static_cast<int>(row->cells.size())
                                  ? &row->cells[static_cast<size_t>(c)]
                                  : nullptr;
        const int w = x && x->width == 2 ? 2 : 1;
        QRectF box(c * cw_, r * ch_, w * cw_, ch_);
        QColor fg = cursor_colour(), bg = default_bg();
        if (!focused) {
            p.setPen(fg);
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
            return;
        }
        const qreal thick = std::max(2, ch_ / 8);
        if (shape == term::CursorShape::Underline) {
            p.fillRect(QRectF(box.left(), box.bottom() - thick, box.width(), thick), fg);
            return;
        }
        if (shape == term::CursorShape::Bar) {
            p.fillRect(QRectF(box.left(), box.top(), thick, box.height()), fg);
            return;
        }
        p.fillRect(box, fg);
        if (x && x->ch && x->ch != U' ' && x->width != 0) {
            set_font(p, x->attrs);
            p.setPen(bg);
            p.drawText(QPointF(c * cw_, r * ch_ + ascent_), glyph(*row, c));
        }
    }

    // The row to paint: the frame of a synchronized update under way while
    // the live screen shows, else the screen or the scrollback.
    const term::Row* shown_row(int r) const {
        if (pane_.scroll_offset() == 0)
            if (const term::Emulator::Frame* f = pane_.emulator().held_frame())
                return r >= 0 && r < static_cast<int>(f->rows.size())
                           ? &f->rows[static_cast<size_t>(r)]
                           : nullptr;
        return pane_.emulator().grid().view_row(r, pane_.scroll_offset());
    }
    bool holding() const {
        return pane_.scroll_offset() == 0 && pane_.emulator().held_frame() != nullptr;
    }

    // Blinking at the desktop's cursor flash time (none when it is 0), only
    // with the focus, shown again whenever the user types.
    void restart_blink() {
        if (!blink_on_) show_cursor();
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        if (hasFocus() && flash > 0 && pane_.emulator().cursor_blinks())
            blink_timer_.start(std::max(flash / 2, 50));
        else
            blink_timer_.stop();
    }
    void show_cursor() {
        viewport()->update(cursor_rect());
        blink_on_ = true;
    }
    void blink() {
        if (holding()) return;
        blink_on_ = !blink_on_;
        viewport()->update(cursor_rect());
    }

    // Hovering over a hyperlink shows its URI (as plain text, and cut when
    // it is very long).
    void show_link_tip(const QHelpEvent& e) {
        const int row = e.pos().y() / ch_, col = static_cast<int>(e.pos().x() / cw_);
        const std::string uri = pane_.link_at(row, col);
        if (uri.empty() && pane_.title_tip && !pane_.title().empty()) {
            // Over text that links nowhere: the title the application set.
            QString title = QString::fromStdString(pane_.title());
            if (title.size() > kTipChars) title = title.left(kTipChars) + QStringLiteral("...");
            QToolTip::showText(e.globalPos(), Qt::convertFromPlainText(title, Qt::WhiteSpaceNormal),
                               viewport());
            return;
        }
        if (uri.empty()) {
            QToolTip::hideText();
            return;
        }
        QString text = QString::fromStdString(uri);
        if (text.size() > kTipChars) text = text.left(kTipChars) + QStringLiteral("...");
        QToolTip::showText(e.globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal),
                           viewport(), row_rect(row));
    }

    // The input method's text being composed, underlined over the cells
    // from the cursor on (the row's cells come back when it is gone).
    void paint_preedit(QPainter& p) {
        if (preedit_.isEmpty() || pane_.scroll_offset() != 0) return;
        QRect at = cursor_rect();
        set_font(p, term::AttrUnderline);
        QFontMetricsF fm(styled_[painter_font_]);
        QRect box(at.left(), at.top(), static_cast<int>(std::ceil(fm.horizontalAdvance(preedit_))),
                  ch_);
        p.fillRect(box, default_bg());
        p.setPen(default_fg());
        p.drawText(QPointF(box.left(), box.top() + ascent_), preedit_);
    }

    // The bar is built when first opened: its icons are the only images the
    // pane would load, and loading one loads every image format's plugin.
    void open_find() {
        if (!find_) {
            find_ = new TermFindBar(pane_, this, [this] { repaint_all(); });
            find_->set_focus_back(this);
        }
        place_find_bar();
        find_->open();
    }

    void place_find_bar() {
        if (!find_) return;
        find_->adjustSize();
        const QRect vp = viewport()->geometry();
        find_->move(std::max(vp.left(), vp.right() + 1 - find_->width() - 2), vp.top() + 2);
    }

    // The key goes to the shell before anything else is done for it: the
    // cursor shows steady while typing, and its blink starts again once the
    // key is on its way.
    void key_event(QKeyEvent* e, ui::TermEvent::Type type) {
        const bool down = type == ui::TermEvent::KeyDown;
        if (down && !blink_on_) show_cursor();
        send_key(e, type);
        if (!down) return;
        restart_blink();
        if (pane_.awaiting_echo()) settle(row_rect(pane_.cursor_row()));
    }

    void send_key(QKeyEvent* e, ui::TermEvent::Type type) {
        ui::TermEvent ev;
        ev.type = type;
        ev.mods = qt_mods(e->modifiers());
        // Ctrl-Shift-F is the pane's own: it opens the find bar and never
        // reaches the shell.
        if (e->key() == Qt::Key_F && ev.mods == (ui::ModCtrl | ui::ModShift)) {
            if (type == ui::TermEvent::KeyDown) open_find();
            e->accept();
            return;
        }
        ev.key = qt_key(e->key());
        if (e->key() == Qt::Key_Backtab) ev.mods |= ui::ModShift;
        if (ev.key == ui::Key::None) {
            int k = e->key();
            if ((ev.mods & ui::ModCtrl) && k >= 0x20 && k <= 0x7e) {
                // The key's own character, not the control code Qt made of it.
                char ch = static_cast<char>(k);
                if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
                ev.text.assign(1, ch);
            } else {
                ev.text = e->text().toStdString();
            }
            if (ev.text.empty()) {
                e->ignore();
                return;
            }
        }
        e->accept();
        pane_.deliver(ev);
    }

    // The window system may still be reading a frame's pixels from the
    // memory it shares with us; the next paint over them first waits for it
    // to finish (a round trip). That wait is taken a frame after a paint
    // once no more frames come, and when a key was sent (while the shell
    // echoes), so that the echo's paint does not wait.
    void settle(const QRegion& area) {
        if (!xcb_ || !isVisible() || window()->testAttribute(Qt::WA_TranslucentBackground)) return;
        QBackingStore* store = backingStore();
        if (!store || area.isEmpty()) return;
        store->beginPaint(area.translated(viewport()->mapTo(window(), QPoint())));
        store->endPaint();
    }

    void mouse(QMouseEvent* e, ui::TermEvent::Type type, int button) {
        QPointF pos = e->position();
        ui::TermEvent ev;
        ev.type = type;
        ev.button = button;
        ev.clicks = clicks_;
        ev.mods = qt_mods(e->modifiers());
        ev.row = std::clamp(static_cast<int>(pos.y()) / ch_, 0, pane_.rows() - 1);
        ev.col =
            std::clamp(static_cast<int>(pos.x() / (cw_ * cell_scale(ev.row))), 0, pane_.cols());
        if (type == ui::TermEvent::Motion) ev.beyond = rows_beyond(pos.y());
        pane_.deliver(ev);
        e->accept();
        follow_drag(type, ev.beyond);
    }

    // Rows the pointer is above the viewport (negative) or below it.
    int rows_beyond(qreal y) const {
        const int h = viewport()->height();
        if (y < 0) return static_cast<int>(std::floor(y / ch_));
        if (y >= h) return static_cast<int>(std::floor((y - h) / ch_)) + 1;
        return 0;
    }

    // Held past an edge, the drag goes on scrolling by itself.
    void follow_drag(ui::TermEvent::Type type, int beyond) {
        if (type == ui::TermEvent::Motion && beyond != 0) {
            if (!drag_timer_.isActive()) drag_timer_.start();
        } else if (type != ui::TermEvent::ButtonDown) {
            drag_timer_.stop();
        }
    }

    // The cell under a point of the viewport (x column, y row), on the screen.
    QPoint cell_at(QPointF pos) const {
        const int r = std::clamp(static_cast<int>(pos.y()) / ch_, 0, pane_.rows() - 1);
        return QPoint(
            std::clamp(static_cast<int>(pos.x() / (cw_ * cell_scale(r))), 0, pane_.cols() - 1), r);
    }
    // A double-size row's cells are twice as wide.
    int cell_scale(int r) const {
        const term::Row* row = shown_row(r);
        return row && row->size != term::LineSize::Normal ? 2 : 1;
    }

    // The pointer moved with no button held: told once per cell it enters
    // (an application tracking every motion hears of it).
    void hover(QMouseEvent* e) {
        QPoint at = cell_at(e->position());
        if (at == hover_cell_) return;
        hover_cell_ = at;
        ui::TermEvent ev;
        ev.type = ui::TermEvent::Motion;
        ev.mods = qt_mods(e->modifiers());
        ev.row = at.y();
        ev.col = at.x();
        pane_.deliver(ev);
    }

    ui::TermPane& pane_;
    TermFindBar* find_ = nullptr;
    std::vector<uint8_t> find_marks_;  // paint_row's: the find bar's marks of one row
    QTimer drag_timer_;
    QTimer timer_;
    QTimer blink_timer_;
    QTimer settle_timer_;
    QRegion painted_;  // painted since settle_timer_ was started
    bool blink_on_ = true;
    static constexpr int kTipChars = 300;
    bool held_ = false;  // a synchronized update's frame is what shows
    term::CursorShape drawn_shape_ = term::CursorShape::Block;
    bool drawn_blinks_ = false;
    QElapsedTimer since_flush_;
    bool shown_frame_ = false;    // the last flush was of a visible pane
    QElapsedTimer since_paint_;   // since the last paint ended
    QElapsedTimer since_output_;  // since schedule() was last called
    qint64 paint_ns_ = 0;         // what it took
    ui::Font applied_;
    QFont font_;
    QFont styled_[16];
    bool styled_made_[16] = {};
    int painter_font_ = -1;
    Glyphs glyphs_[16];
    QCache<CellKey, QImage> cells_{kCellCacheBytes};  // draw_glyphs': cells' pixels as drawn
    QRegion requested_;               // what flushes asked to paint since the last paint
    bool chained_ = false;            // the paint coming is of rows left by one cut short
    bool whole_next_ = false;         // a synchronized update ended: its paint goes uncut
    unsigned long updates_seen_ = 0;  // the emulator's updates_begun() when last looked
    QRegion unpainted_;               // what a paint cut short left for the next frame
    QSize whole_size_;                // the viewport's size at the last whole paint
    QRegion system_clip_;             // the same on the painter's device, less widgets on top
    QRegion paint_clip_;              // what the paint in progress covers
    const bool cell_cache_off_ = qEnvironmentVariableIsSet("PLEXA_NO_CELL_CACHE");
    bool warmed_ = false;         // the plain font's ASCII glyphs rendered ahead
    bool warming_ = false;        // the next paint renders some first
    unsigned warm_quarters_ = 0;  // the offsets within a pixel rendered at, a bit each
    QElapsedTimer first_paint_;
    QList<quint32> run_glyphs_;
    QList<QPointF> run_positions_;
    std::vector<int> laid_out_;
    std::vector<FallbackRun> fallback_runs_;  // draw_glyphs': by fall-back font
    std::vector<int> fallback_used_;
    qreal cw_ = 8;
    int ch_ = 16, ascent_ = 12;
    qreal underline_at_ = 2, strike_at_ = 4, line_width_ = 1;  // from the baseline
    int drawn_offset_ = -1, drawn_row_ = -1, drawn_col_ = -1;
    bool drawn_visible_ = false;
    bool syncing_ = false;
    const bool xcb_ = QGuiApplication::platformName() == QLatin1String("xcb");
    bool resizing_ = false;  // inside fit(): no painting at once
    QElapsedTimer last_click_;
    QPoint last_pos_;
    int last_button_ = 0, clicks_ = 1;
    int wheel_ = 0;
    QPoint hover_cell_{-1, -1};
    QString preedit_;
};

}  // namespace

QWidget* make_termpane_view(ui::TermPane& pane, QWidget* parent) {
    return new TermView(pane, parent);
}

}  // namespace ui::qt
