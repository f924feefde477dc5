/*
 * Shows a ui::TreeCanvas in a Qt scroll area and feeds the user's actions back to it. The canvas
 * holds the scroll position, selection and layout; the widget keeps only caches of fonts, metrics
 * and the built menu. Scroll bar moves and mouse presses go to the canvas, and refresh() brings
 * the bars back in line with it and schedules a repaint. Either side may be destroyed first: the
 * widget's destructor detaches it from the canvas, and canvas_destroyed() clears the pointer that
 * the handlers test.
 */
#include "ui/qt/tree_canvas_view.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <optional>
#include <utility>
#include <vector>

#include "ui/menu.h"
#include "ui/qt/fonts.h"
#include "ui/qt/views.h"
#include "ui/tree_canvas.h"

namespace ui::qt {

namespace {

constexpr int kPadX = 2, kPadY = 1;  // around a label's text
constexpr int kUnit = ui::TreeCanvas::kUnit;
using Axis = ui::TreeCanvas::Axis;

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

class TreeCanvasWidget : public QAbstractScrollArea, public ui::TreeCanvasView {
public:
    TreeCanvasWidget(ui::TreeCanvas& c, QWidget* parent)
        : QAbstractScrollArea(parent), canvas_(&c) {
        c.view = this;
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Qt no longer clears the background, so paintEvent() must fill the whole exposed part
        // itself, even with no canvas left.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        bind(horizontalScrollBar(), Axis::Horizontal);
        bind(verticalScrollBar(), Axis::Vertical);
        c.set_measure([this](std::string_view label, const ui::Font& f) {
            const QFontMetrics& m = metrics(f);
            return ui::TreePoint{m.horizontalAdvance(qs(label)) + 2 * kPadX,
                                 m.height() + 2 * kPadY};
        });
        refresh();
    }
    ~TreeCanvasWidget() override {
        // Another view may have taken over the canvas since; its pointer and measure function must
        // then stay. Otherwise the measure function has to go, as it captures this widget.
        if (canvas_ && canvas_->view == this) {
            canvas_->view = nullptr;
            canvas_->set_measure({});
        }
    }

    void canvas_destroyed() override { canvas_ = nullptr; }

    void refresh() override {
        if (!canvas_) return;
        // Setting a bar's range or value emits valueChanged; the flag keeps those values, some
        // only clamped by a new range, from being written into the canvas as if the user had
        // scrolled.
        syncing_ = true;
        sync(horizontalScrollBar(), Axis::Horizontal);
        sync(verticalScrollBar(), Axis::Vertical);
        syncing_ = false;
        viewport()->update();
    }

protected:
    void scrollContentsBy(int, int) override {}  // the canvas's view start moved; refresh paints

    void resizeEvent(QResizeEvent* e) override {
        QAbstractScrollArea::resizeEvent(e);
        // The canvas learns the new size before refresh() reads its view lengths for the bars.
        if (canvas_) canvas_->viewport_resized(viewport()->width(), viewport()->height());
        refresh();
    }

    void paintEvent(QPaintEvent* e) override {
        QPainter p(viewport());
        const QRect exposed = e->rect();
        p.fillRect(exposed, palette().base());
        if (!canvas_) return;
        const int ox = canvas_->view_start(Axis::Horizontal) * kUnit;
        const int oy = canvas_->view_start(Axis::Vertical) * kUnit;
        // From here on drawing uses canvas coordinates: with a view start of 3 units of 10 pixels,
        // a label at x = 45 lands at 15 in the viewport. The exposed rectangle is shifted the
        // opposite way to match.
        p.translate(-ox, -oy);
        const QColor ink = palette().text().color();
        const QColor marked = palette().highlight().color();
        const QColor marked_ink = palette().highlightedText().color();
        p.setPen(ink);
        ui::TreeCanvas& c = *canvas_;
        c.visit_visible(
            {exposed.x() + ox, exposed.y() + oy, exposed.width(), exposed.height()},
            [&](const ui::TreeNode& n) {
                const ui::TreeRect b = c.bounds(n);
                const QRect box(b.x, b.y, b.w, b.h);
                if (n.selected()) p.fillRect(box, marked);
                p.setFont(qfont(c, n));
                p.setPen(n.selected() ? marked_ink : ink);
                p.drawText(box.adjusted(kPadX, kPadY, -kPadX, -kPadY),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, qs(n.label()));
                // Lines are drawn with the current pen, so a selected label must not leave its own
                // colour behind.
                p.setPen(ink);
            },
            [&](const ui::TreeLine& l) { p.drawLine(l.x0, l.y0, l.x1, l.y1); });
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (!canvas_) return;
        if (e->button() == Qt::RightButton) {
            popup_menu(e->globalPosition().toPoint());
            return;
        }
        if (e->button() != Qt::LeftButton) return;
        canvas_->click(node_at(e), adds(e->modifiers()));
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (!canvas_) return;
        if (e->button() == Qt::LeftButton) {
            if (ui::TreeNode* n = node_at(e)) canvas_->double_click(n);
            return;
        }
        // Qt sends the second of two quick presses here only, so other buttons are passed on as
        // plain presses.
        mousePressEvent(e);
    }

private:
    static bool adds(Qt::KeyboardModifiers m) {
#ifdef Q_OS_MACOS
        // On macOS Qt reports Command as ControlModifier and the Control key as MetaModifier;
        // either one counts.
        return m & (Qt::MetaModifier | Qt::ControlModifier);
#else
        return m & Qt::ControlModifier;
#endif
    }

    ui::TreeNode* node_at(QMouseEvent* e) {
        const QPoint at = e->position().toPoint();
        return canvas_->hit(at.x() + canvas_->view_start(Axis::Horizontal) * kUnit,
                            at.y() + canvas_->view_start(Axis::Vertical) * kUnit);
    }

    void popup_menu(const QPoint& where) {
        if (!canvas_->menu) return;
        // The QMenu is rebuilt only when the canvas has a different menu record; make_menu()
        // already refills the items each time the menu is about to show.
        if (canvas_->menu.get() != bound_) {
            delete menu_;
            menu_ = make_menu(canvas_->menu, this);
            bound_ = canvas_->menu.get();
        }
        menu_->popup(where);
    }

    void bind(QScrollBar* bar, Axis a) {
        bar->setSingleStep(1);
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this, a](int v) {
            if (!syncing_ && canvas_) canvas_->set_view_start(a, v);
        });
    }

    void sync(QScrollBar* bar, Axis a) {
        const int view = canvas_->view_length(a);
        // The maximum is the last start that still fills the view: 50 units seen through 20 give 0
        // to 30, and an object shorter than the view gives 0. The range comes before the value
        // because setValue() clamps to it.
        bar->setRange(0, std::max(0, canvas_->object_length(a) - view));
        bar->setPageStep(std::max(1, view));
        bar->setValue(canvas_->view_start(a));
    }

    const QFontMetrics& metrics(const ui::Font& f) {
        for (auto& [font, m] : metrics_)
            if (font == f) return m;
        // Adding an entry may move the others, so a returned reference holds only until the next
        // call.
        metrics_.emplace_back(f, QFontMetrics(to_qfont(f)));
        return metrics_.back().second;
    }

    const QFont& qfont(const ui::TreeCanvas& c, const ui::TreeNode& n) {
        const size_t id = static_cast<size_t>(n.font_id());
        if (id >= fonts_.size()) fonts_.resize(id + 1);
        // Converted once per font id and kept for the widget's life, so an id must go on meaning
        // the same font.
        if (!fonts_[id]) fonts_[id] = to_qfont(c.font(n));
        return *fonts_[id];
    }

    ui::TreeCanvas* canvas_;
    bool syncing_ = false;
    QMenu* menu_ = nullptr;
    ui::Menu* bound_ = nullptr;
    std::vector<std::pair<ui::Font, QFontMetrics>> metrics_;
    std::vector<std::optional<QFont>> fonts_;
};

}  // namespace

QWidget* make_tree_canvas_view(ui::TreeCanvas& canvas, QWidget* parent) {
    return new TreeCanvasWidget(canvas, parent);
}

}  // namespace ui::qt
