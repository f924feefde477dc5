#include "ui/qt/views.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QBitmap>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>

#include "ui/control.h"
#include "ui/list.h"
#include "ui/menu.h"
#include "ui/qt/fonts.h"
#include "ui/qt/label_text.h"
#include "ui/qt/termpane_view.h"
#include "ui/qt/tree_canvas_view.h"
#include "ui/termpane.h"
#include "ui/textpane.h"

namespace ui::qt {

namespace {

constexpr int kCharWidth = 7;  // width of one "shown" character of a text field

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
std::string ss(const QString& s) {
    return s.toUtf8().toStdString();
}

// While a view writes a user edit back into its record, the record's change
// notification must not write the value back into the widget.
struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
};

// Shows or hides a control's widget; when that or its text changed its size,
// the panel holding it lays its children out again.
void settle(QWidget* w, bool on, const QSize& hint_before);

// A labelled composite: "Label:" followed by the control's widgets.
class Labelled : public QWidget, public ui::View {
public:
    explicit Labelled(ui::Control& c, QWidget* parent) : QWidget(parent), ctl(c) {
        row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        if (!c.label().empty()) {
            label = new QLabel(qs(c.label()), this);
            row->addWidget(label);
        }
        c.view = this;
    }
    ~Labelled() override {
        if (ctl.view == this) ctl.view = nullptr;
    }
    void refresh() override {
        QSize was = sizeHint();
        if (label) label->setText(qs(ctl.label()));
        settle(this, ctl.shown(), was);
        setEnabled(ctl.active());
        update_value();
    }
    virtual void update_value() {}

    // An item of a row of boxes, in a cell of its own with the box in its
    // middle: a column header over the item may ask for wider cells.
    void add_item(QAbstractButton* b) {
        auto* cell = new QWidget(this);
        auto* lay = new QHBoxLayout(cell);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(b, 0, Qt::AlignCenter);
        row->addWidget(cell);
        cells.push_back(cell);
    }
    // Each item's cell at least as wide as given (0, or none: as wide as its item).
    void set_cell_widths(const std::vector<int>& widths) {
        for (size_t i = 0; i < cells.size(); ++i) {
            int w = i < widths.size() ? widths[i] : 0;
            if (cells[i]->minimumWidth() != w) cells[i]->setMinimumWidth(w);
        }
    }
    // The middle of item i's box, from the row's left, at the row's least width.
    int item_middle(size_t i) const {
        const int spacing = row->spacing();
        auto cell_width = [&](size_t j) {
            return std::max(cells[j]->sizeHint().width(), cells[j]->minimumWidth());
        };
        int x = label ? std::max(label->sizeHint().width(), label->minimumWidth()) + spacing : 0;
        for (size_t j = 0; j < i; ++j) x += cell_width(j) + spacing;
        const int box = cells[i]->layout()->itemAt(0)->widget()->sizeHint().width();
        return x + (cell_width(i) - box) / 2 + (box - 1) / 2;
    }

    ui::Control& ctl;
    QHBoxLayout* row;
    QLabel* label = nullptr;
    std::vector<QWidget*> cells;  // the items of a row of boxes
    bool writing = false;
};

class TextView : public Labelled {
public:
    TextView(ui::Text& t, QWidget* parent) : Labelled(t, parent), text(t) {
        edit = new QLineEdit(this);
        // As wide as the characters it shows, and wider where the panel
        // lends it room; its own size hint never widens the window.
        least = std::max(4, t.shown_length()) * kCharWidth + 8;
        edit->setMinimumWidth(least);
        edit->setMaxLength(t.stored_length());
        row->addWidget(edit);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& v) {
            Guard g(writing);
            text.set(ss(v));
        });
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [this] {
            if (text.notify) text.notify(text);
        });
        refresh();
    }
    QSize sizeHint() const override {
        QSize h = QWidget::sizeHint();
        h.setWidth(h.width() - std::max(least, edit->sizeHint().width()) + least);
        return h;
    }
    void focus() override { edit->setFocus(Qt::OtherFocusReason); }
    void update_value() override {
        edit->setReadOnly(text.read_only);
        setToolTip(qs(text.tip));
        if (writing) return;
        QString v = qs(text.value());
        if (edit->text() != v) edit->setText(v);
    }
    ui::Text& text;
    QLineEdit* edit;
    int least = 0;
};

class NumberView : public Labelled {
public:
    NumberView(ui::Number& n, QWidget* parent) : Labelled(n, parent), num(n) {
        spin = new QSpinBox(this);
        spin->setRange(n.min(), n.max());
        spin->setMinimumWidth(std::max(3, n.shown_length()) * kCharWidth + 30);
        if (n.read_only) {
            spin->setReadOnly(true);
            spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        }
        row->addWidget(spin);
        QObject::connect(spin, &QSpinBox::valueChanged, spin, [this](int v) {
            Guard g(writing);
            num.set(v);
        });
        QObject::connect(spin, &QSpinBox::editingFinished, spin, [this] {
            if (num.notify) num.notify(num);
        });
        refresh();
    }
    void update_value() override {
        if (writing) return;
        if (spin->value() != num.value()) {
            QSignalBlocker b(spin);
            spin->setValue(num.value());
        }
    }
    ui::Number& num;
    QSpinBox* spin;
};

class ChoiceView : public Labelled {
public:
    ChoiceView(ui::Choice& c, QWidget* parent) : Labelled(c, parent), choice(c) {
        if (c.drop_down) {
            combo = new QComboBox(this);
            for (const std::string& item : c.choices()) combo->addItem(label_text(item));
            row->addWidget(combo);
            QObject::connect(combo, &QComboBox::activated, combo, [this](int id) { chosen(id); });
            refresh();
            return;
        }
        group = new QButtonGroup(this);
        group->setExclusive(true);
        for (size_t i = 0; i < c.choices().size(); ++i) {
            auto* b = new QRadioButton(label_text(c.choices()[i]), this);
            group->addButton(b, static_cast<int>(i));
            add_item(b);
        }
        QObject::connect(group, &QButtonGroup::idClicked, group, [this](int id) { chosen(id); });
        refresh();
    }
    void chosen(int id) {
        {
            Guard g(writing);
            choice.set(id);
        }
        if (choice.notify) choice.notify(choice);
    }
    void update_value() override {
        if (combo) {
            if (combo->currentIndex() != choice.value()) {
                QSignalBlocker b(combo);
                combo->setCurrentIndex(choice.value());
            }
            return;
        }
        if (auto* b = group->button(choice.value())) b->setChecked(true);
    }
    ui::Choice& choice;
    QButtonGroup* group = nullptr;
    QComboBox* combo = nullptr;
};

class TogglesView : public Labelled {
public:
    TogglesView(ui::Toggles& t, QWidget* parent) : Labelled(t, parent), tog(t) {
        for (size_t i = 0; i < t.items().size(); ++i) {
            auto* b = new QCheckBox(label_text(t.items()[i]), this);
            boxes.push_back(b);
            add_item(b);
            QObject::connect(b, &QCheckBox::clicked, b, [this, i](bool on) {
                unsigned m = tog.value();
                m = on ? (m | (1u << i)) : (m & ~(1u << i));
                {
                    Guard g(writing);
                    tog.set(m);
                }
                if (tog.notify) tog.notify(tog);
            });
        }
        refresh();
    }
    void update_value() override {
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setChecked(tog.bit(static_cast<int>(i)));
    }
    ui::Toggles& tog;
    std::vector<QCheckBox*> boxes;
};

class CheckView : public Labelled {
public:
    CheckView(ui::Check& c, QWidget* parent) : Labelled(c, parent), chk(c) {
        box = new QCheckBox(label_text(c.item()), this);
        row->addWidget(box);
        QObject::connect(box, &QCheckBox::clicked, box, [this](bool on) {
            {
                Guard g(writing);
                chk.set(on ? 1 : 0);
            }
            if (chk.notify) chk.notify(chk);
        });
        refresh();
    }
    void update_value() override { box->setChecked(chk.value() == 1); }
    ui::Check& chk;
    QCheckBox* box;
};

// A label's text as shown: a line end that closes it adds no empty line.
QString label_line(const std::string& text) {
    QString t = qs(text);
    while (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    return t;
}

// A label's text follows its record: the File Status window's lines are
// set each time a file is picked.
// A label the window asks to stand out.
void make_bold(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

class LabelView : public QLabel, public ui::View {
public:
    LabelView(ui::Label& l, QWidget* parent) : QLabel(parent), rec(l) {
        if (l.bold) make_bold(this);
        l.view = this;
        refresh();
    }
    ~LabelView() override {
        if (rec.view == this) rec.view = nullptr;
    }
    void refresh() override {
        QSize was = sizeHint();
        setText(label_line(rec.label()));
        settle(this, rec.shown(), was);
        setEnabled(rec.active());
    }
    ui::Label& rec;
};

// A label with a picture: the picture, then the text beside it.
class PictureLabelView : public QWidget, public ui::View {
public:
    PictureLabelView(ui::Label& l, QWidget* parent) : QWidget(parent), rec(l) {
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(8);
        auto* picture = new QLabel(this);
        picture->setObjectName("picture");
        picture->setPixmap(to_pixmap(*l.image));
        lay->addWidget(picture);
        text = new QLabel(this);
        if (l.bold) make_bold(text);
        lay->addWidget(text);
        lay->addStretch(1);
        l.view = this;
        refresh();
    }
    ~PictureLabelView() override {
        if (rec.view == this) rec.view = nullptr;
    }
    void refresh() override {
        QSize was = sizeHint();
        text->setText(label_line(rec.label()));
        settle(this, rec.shown(), was);
        setEnabled(rec.active());
    }
    ui::Label& rec;
    QLabel* text;
};

class ButtonView : public QPushButton, public ui::View {
public:
    ButtonView(ui::Button& b, QWidget* parent) : QPushButton(parent), btn(b) {
        b.view = this;
        if (b.image()) {
            setIcon(QIcon(to_pixmap(*b.image())));
            setIconSize(QSize(16, 16));
            setFixedSize(24, 24);
            setFlat(true);
            setToolTip(qs(b.tip()));
        }
        QObject::connect(this, &QPushButton::clicked, this, [this] { btn.press(); });
        refresh();
    }
    ~ButtonView() override {
        if (btn.view == this) btn.view = nullptr;
    }
    void refresh() override {
        QSize was = sizeHint();
        if (!btn.image()) setText(label_text(btn.label()));
        settle(this, btn.shown(), was);
        setEnabled(btn.active());
    }
    ui::Button& btn;
};

// Every button that carries a menu, by the one rule of ui/menu.h: drawn with
// a menu arrow; the arrow, the right button and Down open the menu, rebuilt
// first; a plain click on the face does the button's own job where it has
// one (split button), else opens the menu too.
class MenuButtonWidget : public QToolButton, public ui::View {
public:
    // What the two kinds of record give the view.
    struct Source {
        ui::Control& ctl;
        std::function<ui::Menu*()> open;                  // rebuilt, or null
        std::function<std::shared_ptr<ui::Menu>()> menu;  // as it stands
        std::function<QString()> job;                     // what the face does, "" for none
        std::function<void()> press;
        const ui::Image* image = nullptr;
        std::string tip;
    };
    MenuButtonWidget(Source s, QWidget* parent) : QToolButton(parent), src(std::move(s)) {
        src.ctl.view = this;
        setFocusPolicy(Qt::StrongFocus);
        if (src.image) {
            setIcon(QIcon(to_pixmap(*src.image)));
            setIconSize(QSize(16, 16));
            setAutoRaise(true);
        }
        QObject::connect(this, &QToolButton::clicked, this, [this] {
            if (split())
                src.press();
            else
                open_menu();
        });
        refresh();
    }
    ~MenuButtonWidget() override {
        if (src.ctl.view == this) src.ctl.view = nullptr;
    }
    bool split() const { return !src.job().isEmpty(); }
    void refresh() override {
        QSize was = sizeHint();
        setPopupMode(split() ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
        // A text button that only opens its menu says so in its text.
        if (!src.image)
            setText(label_text(src.ctl.label()) +
                    (split() ? QString() : QStringLiteral(" \u25BE")));
        QString tip = qs(src.tip);
        if (split()) {
            QString face = src.job();
            tip = (tip.isEmpty() ? QStringLiteral("Click: ") + face : tip) +
                  QStringLiteral("; the arrow or the right button opens the menu");
        } else if (tip.isEmpty()) {
            tip = QStringLiteral("Opens the menu");
        }
        setToolTip(tip);
        if (src.image) setFixedSize(split() ? 36 : 28, 24);
        settle(this, src.ctl.shown(), was);
        setEnabled(src.ctl.active());
        if (src.menu().get() != bound_) {
            // The menu may be on the screen: it goes once the event is done.
            if (qmenu_) qmenu_->deleteLater();
            qmenu_ = nullptr;
            bound_ = src.menu().get();
        }
    }
    // The arrow is drawn whether or not a menu is built yet: the button
    // offers one, and opening it says why there is none. An icon that only
    // opens its menu has the small arrow in its corner.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        if (src.image && !split()) opt.features |= QStyleOptionToolButton::HasMenu;
        if (menu_down_) opt.state |= QStyle::State_Sunken;
        p.drawComplexControl(QStyle::CC_ToolButton, opt);
    }
    bool on_arrow(const QPoint& at) const {
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        QRect r =
            style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, this);
        return r.isValid() && r.contains(at);
    }
    void mousePressEvent(QMouseEvent* e) override {
        QPoint at = e->position().toPoint();
        bool menu = e->button() == Qt::RightButton ||
                    (e->button() == Qt::LeftButton && (!split() || on_arrow(at)));
        if (menu) {
            e->accept();
            open_menu();
            return;
        }
        QToolButton::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Down || e->key() == Qt::Key_Menu) {
            open_menu();
            return;
        }
        QToolButton::keyPressEvent(e);
    }
    // Rebuilds the menu from its data and shows it under the button; the
    // QMenu shown, or null when there was nothing to show.
    QMenu* open_menu() {
        ui::Menu* m = src.open();
        if (!m) return nullptr;
        std::shared_ptr<ui::Menu> rec = src.menu();
        if (rec.get() != bound_ || !qmenu_) {
            if (qmenu_) qmenu_->deleteLater();
            qmenu_ = make_menu(rec, this);
            bound_ = rec.get();
            QObject::connect(qmenu_, &QMenu::aboutToHide, this, [this] {
                menu_down_ = false;
                update();
            });
        }
        menu_down_ = true;
        update();
        qmenu_->popup(mapToGlobal(QPoint(0, height())));
        return qmenu_;
    }
    Source src;
    QMenu* qmenu_ = nullptr;
    ui::Menu* bound_ = nullptr;
    bool menu_down_ = false;
};

MenuButtonWidget* make_menu_button(ui::Button& b, QWidget* parent) {
    MenuButtonWidget::Source s{
        b,
        [&b] { return b.open_menu(); },
        [&b] { return b.menu_ptr(); },
        [&b] { return b.notify ? qs(b.tip().empty() ? b.label() : b.tip()) : QString(); },
        [&b] { b.press(); },
        b.image(),
        b.tip()};
    return new MenuButtonWidget(std::move(s), parent);
}

MenuButtonWidget* make_menu_button(ui::MenuButton& b, QWidget* parent) {
    MenuButtonWidget::Source s{b,
                               [&b] { return b.open_menu(); },
                               [&b] { return b.menu_ptr(); },
                               [&b] { return label_text(b.default_label()); },
                               [&b] { b.press(); },
                               nullptr,
                               {}};
    return new MenuButtonWidget(std::move(s), parent);
}

class ListModel : public QAbstractListModel, public ui::ListView {
public:
    explicit ListModel(ui::List& l, QObject* parent) : QAbstractListModel(parent), list(l) {
        l.view = this;
    }
    ~ListModel() override {
        if (list.view == this) list.view = nullptr;
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : list.size();
    }
    QVariant data(const QModelIndex& idx, int role) const override {
        if (!idx.isValid() || idx.row() >= list.size()) return {};
        const ui::ListRow& r = list.row(idx.row());
        switch (role) {
            case Qt::DisplayRole:
                return qs(r.text);
            case Qt::DecorationRole:
                if (r.glyph) return QIcon(to_pixmap(*r.glyph));
                return {};
            case Qt::FontRole:
                if (r.has_font) return to_qfont(r.font);
                return {};
            default:
                return {};
        }
    }
    void rows_reset() override {
        beginResetModel();
        endResetModel();
        sync_selection();
    }
    void rows_changed(int first, int last) override {
        emit dataChanged(index(first), index(last));
        sync_selection();
    }
    void rows_inserted(int first, int count) override {
        beginInsertRows({}, first, first + count - 1);
        endInsertRows();
    }
    void rows_removed(int first, int count) override {
        beginRemoveRows({}, first, first + count - 1);
        endRemoveRows();
    }
    void scroll_to(int row) override {
        if (view_) view_->scrollTo(index(row), QAbstractItemView::EnsureVisible);
    }
    void sync_selection() {
        if (!view_ || syncing) return;
        view_->setSelectionMode(list.choose_one ? QAbstractItemView::SingleSelection
                                                : QAbstractItemView::MultiSelection);
        auto* sm = view_->selectionModel();
        QItemSelection sel;
        for (int r : list.selected_rows()) sel.select(index(r), index(r));
        syncing = true;
        sm->select(sel, QItemSelectionModel::ClearAndSelect);
        syncing = false;
    }
    ui::List& list;
    QListView* view_ = nullptr;
    bool syncing = false;
};

class ListWidget : public QListView {
public:
    ListWidget(ui::List& l, QWidget* parent) : QListView(parent), list(l) {
        model = new ListModel(l, this);
        model->view_ = this;
        setModel(model);
        setUniformItemSizes(true);
        setSelectionMode(l.choose_one ? QAbstractItemView::SingleSelection
                                      : QAbstractItemView::MultiSelection);
        QFontMetrics fm(font());
        resize(l.width(), fm.height() * std::max(1, l.shown_rows()) + 8);
    }
    // Every press of the select button reaches the record, the second press of
    // a double click included: the handlers recognise double clicks themselves.
    void mousePressEvent(QMouseEvent* e) override {
        QListView::mousePressEvent(e);
        if (e->button() == Qt::LeftButton) report(indexAt(e->position().toPoint()));
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            report(indexAt(e->position().toPoint()));
        else
            QListView::mouseDoubleClickEvent(e);
    }
    void report(const QModelIndex& i) {
        if (!i.isValid() || model->syncing) return;
        bool on = selectionModel()->isSelected(i);
        {
            QSignalBlocker b(this);
            model->syncing = true;
            list.select(i.row(), on);
            model->syncing = false;
        }
        if (list.notify) list.notify(list, i.row(), on);
    }
    ui::List& list;
    ListModel* model;
};

class TextPaneView : public QPlainTextEdit, public ui::View {
public:
    TextPaneView(ui::TextPane& p, QWidget* parent) : QPlainTextEdit(parent), pane(p) {
        p.view = this;
        setFont(to_qfont(p.font));
        setPlainText(qs(p.text()));
        shown_ = p.text();
        QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (writing) return;
            Guard g(writing);
            shown_ = ss(toPlainText());
            pane.user_edited(shown_);
        });
        refresh();
    }
    ~TextPaneView() override {
        if (pane.view == this) pane.view = nullptr;
    }
    void refresh() override {
        setReadOnly(pane.read_only);
        if (!writing && shown_ != pane.text()) {
            Guard g(writing);
            const std::string& t = pane.text();
            if (t.size() > shown_.size() && t.compare(0, shown_.size(), shown_) == 0) {
                // Appending: insert the new tail only.
                QTextCursor c(document());
                c.movePosition(QTextCursor::End);
                c.insertText(qs(t.substr(shown_.size())));
            } else {
                setPlainText(qs(t));
            }
            shown_ = t;
        }
        if (serial_ != pane.scroll_serial) {
            serial_ = pane.scroll_serial;
            moveCursor(QTextCursor::End);
            ensureCursorVisible();
        }
    }
    ui::TextPane& pane;
    std::string shown_;
    unsigned serial_ = 0;
    bool writing = false;
};

// A panel: children at their positions; a size of -1 reaches the edge.
//
// The positions were chosen for another toolkit's widget sizes, so each is a
// minimum: a control whose real size reaches into a later control of its row
// pushes that one right, a control taller than the gap to the rows below
// pushes them down, and the panel (and so the window) grows to hold them all.
class PanelWidget : public QFrame, public ui::View {
public:
    PanelWidget(const std::vector<Control*>& kids, ui::Control* self, QWidget* parent)
        : QFrame(parent), self_(self) {
        if (self) {
            self->view = this;
            if (self->border) setFrameStyle(QFrame::Box | QFrame::Plain);
            // A panel hidden before its window was first shown stays hidden.
            if (!self->shown()) hide();
        }
        for (Control* c : kids) {
            QWidget* w = build(*c, this);
            if (!w) continue;
            // Names the control for tests and for Qt's own tools.
            w->setObjectName(qs(c->label()));
            w->setProperty("plexa_control", true);
            w->setProperty("plexa_main_area", is_main_area(*c));
            items_.push_back({c, w});
        }
        built_ = true;
    }
    ~PanelWidget() override {
        if (self_ && self_->view == this) self_->view = nullptr;
    }
    QWidget* build(Control& c, QWidget* parent);

    // Where a child goes; a stretching side takes its length in place().
    struct Slot {
        QWidget* w;
        const Control* c;
        const Geometry* g;
        QRect r;
    };
    // Lays the visible children out and returns the size that holds them.
    QSize arrange(std::vector<Slot>& spots) const {
        spots.clear();
        for (const auto& [c, w] : items_)
            if (!w->isHidden()) {
                int e = edge(*c);
                QRect at(std::max(c->geom.x, e), std::max(c->geom.y, e), 0, 0);
                spots.push_back({w, c, &c->geom, at});
            }
        for (Slot& s : spots) s.r.setSize(least_size(s));
        std::vector<Slot*> by_x, by_y;
        for (Slot& s : spots) {
            by_x.push_back(&s);
            by_y.push_back(&s);
        }
        std::stable_sort(by_x.begin(), by_x.end(),
                         [](const Slot* a, const Slot* b) { return a->g->x < b->g->x; });
        std::stable_sort(by_y.begin(), by_y.end(),
                         [](const Slot* a, const Slot* b) { return a->g->y < b->g->y; });
        // Across a row: rows are the children whose given vertical extents meet.
        for (size_t i = 0; i < by_x.size(); ++i)
            push_clear(*by_x[i], by_x, i, [](Slot& s, const Slot& o) {
                const QRect& r = o.r;
                bool same_row = r.top() <= s.r.bottom() && s.r.top() <= r.bottom();
                if (same_row && r.right() + gap(s, o) >= s.r.left())
                    s.r.moveLeft(r.right() + 1 + kGap);
            });
        // Down the panel: a row never moves up against one above it.
        int lowered = 0, row_lowered = 0;
        for (size_t i = 0; i < by_y.size(); ++i) {
            Slot& s = *by_y[i];
            if (i > 0 && by_y[i - 1]->g->y < s.g->y) lowered = row_lowered;
            s.r.moveTop(std::max(s.g->y, edge(*s.c)) + lowered);
            push_clear(s, by_y, i, [](Slot& t, const Slot& o) {
                const QRect& r = o.r;
                if (r.adjusted(0, 0, 0, gap(t, o)).intersects(t.r))
                    t.r.moveTop(r.bottom() + 1 + kGap);
            });
            row_lowered = std::max(row_lowered, s.r.y() - s.g->y);
        }
        line_up(spots);
        QSize need(0, 0);
        for (const Slot& s : spots) {
            int e = edge(*s.c);
            need = need.expandedTo(QSize(s.r.right() + 1 + e, s.r.bottom() + 1 + e));
        }
        return need;
    }
    // The least room between two neighbours: panels and main areas may meet
    // one another (a terminal right under the menu bar), other controls keep
    // a gap from anything.
    static int gap(const Slot& a, const Slot& b) {
        auto plain = [](const Control& c) { return c.kind() != Kind::Panel && !is_main_area(c); };
        return plain(*a.c) || plain(*b.c) ? kGap : 0;
    }
    // The least room between a control and the edge of its panel, and so of
    // its window; a main area, or a panel of its own, may reach the edge.
    static int edge(const Control& c) {
        if (c.kind() == Kind::Panel || is_main_area(c)) return 0;
        return kGap;
    }
    // Fields one above the other at the same place form a column: their
    // labels take the width of the widest, so the fields line up.
    void align_columns() {
        std::vector<std::pair<int, Labelled*>> fields;
        for (const auto& [c, w] : items_) {
            auto* l = dynamic_cast<Labelled*>(w);
            if (l && l->label && !w->isHidden()) fields.push_back({c->geom.x, l});
        }
        for (const auto& [x, l] : fields) {
            int widest = 0, rows = 0;
            for (const auto& [x2, l2] : fields) {
                if (x2 != x) continue;
                ++rows;
                widest = std::max(widest, l2->label->sizeHint().width());
            }
            int least = rows > 1 ? widest : 0;
            if (l->label->minimumWidth() != least) l->label->setMinimumWidth(least);
        }
        // Column headers over a row of boxes: the row, and every row of as
        // many items at its place, give each item a cell as wide as its
        // header and a gap, so the headers stand clear of one another.
        std::map<std::pair<int, size_t>, std::vector<int>> widths;
        for (const auto& [c, w] : items_) {
            const Labelled* row = headed_row(*c);
            if (!row || w->isHidden()) continue;
            std::vector<int>& cells = widths[{row->ctl.geom.x, row->cells.size()}];
            cells.resize(row->cells.size());
            int& least = cells[static_cast<size_t>(static_cast<const ui::Label*>(c)->heads_item)];
            least = std::max(least, w->sizeHint().width() + kGap);
        }
        for (const auto& [c, w] : items_) {
            auto* l = dynamic_cast<Labelled*>(w);
            if (!l || l->cells.empty()) continue;
            auto it = widths.find({c->geom.x, l->cells.size()});
            l->set_cell_widths(it == widths.end() ? std::vector<int>{} : it->second);
        }
    }
    // The row of boxes of this panel that a column header stands over.
    Labelled* headed_row(const Control& c) const {
        if (c.kind() != Kind::Label) return nullptr;
        const auto& label = static_cast<const ui::Label&>(c);
        if (!label.heads) return nullptr;
        auto* row = dynamic_cast<Labelled*>(label.heads->view);
        if (!row || row->parentWidget() != this || label.heads_item < 0 ||
            static_cast<size_t>(label.heads_item) >= row->cells.size())
            return nullptr;
        return row;
    }
    // A label that its given place puts beside a control shares that
    // control's text line (the nearest in its row, the one on its left
    // first); a column header stands centred over its item. Each moves
    // only where it stays clear of every other control.
    void line_up(std::vector<Slot>& spots) const {
        // The headers of one row are clear of one another by their cells.
        auto clear = [&](const Slot& s, const QRect& r) {
            if (r.left() < edge(*s.c) || r.top() < edge(*s.c)) return false;
            const Labelled* row = headed_row(*s.c);
            for (const Slot& o : spots) {
                int g = gap(s, o);
                if (&o == &s || (row && headed_row(*o.c) == row)) continue;
                if (r.adjusted(-g, -g, g, g).intersects(o.r)) return false;
            }
            return true;
        };
        auto middle = [](const QRect& r) { return r.top() + (r.height() - 1) / 2; };
        std::vector<Slot*> labels;
        for (Slot& s : spots)
            if (s.c->kind() == Kind::Label) labels.push_back(&s);
        std::stable_sort(labels.begin(), labels.end(),
                         [](const Slot* a, const Slot* b) { return a->r.left() < b->r.left(); });
        for (Slot* l : labels) {
            QRect to = l->r;
            if (const Labelled* row = headed_row(*l->c)) {
                const Slot* under = nullptr;
                for (const Slot& o : spots)
                    if (o.w == row) under = &o;
                if (!under) continue;
                const auto item =
                    static_cast<size_t>(static_cast<const ui::Label*>(l->c)->heads_item);
                to.moveLeft(under->r.left() + row->item_middle(item) - (to.width() - 1) / 2);
            } else {
                const Slot* by = nullptr;
                int nearest = 0;
                for (const Slot& o : spots) {
                    if (&o == l || o.c->kind() == Kind::Panel || is_main_area(*o.c)) continue;
                    if (o.r.top() > l->r.bottom() || l->r.top() > o.r.bottom()) continue;
                    if (o.r.height() < l->r.height()) continue;
                    int d;
                    if (o.r.right() < l->r.left())
                        d = 2 * (l->r.left() - o.r.right());
                    else if (o.r.left() > l->r.right())
                        d = 2 * (o.r.left() - l->r.right()) + 1;
                    else
                        continue;
                    if (!by || d < nearest) by = &o, nearest = d;
                }
                if (!by) continue;
                to.moveTop(middle(by->r) - (to.height() - 1) / 2);
            }
            if (to != l->r && clear(*l, to)) l->r = to;
        }
    }
    // Moves s with move against each earlier slot until none of them is in its way.
    template <class Move>
    static void push_clear(Slot& s, const std::vector<Slot*>& order, size_t before, Move move) {
        for (bool moved = true; moved;) {
            QRect was = s.r;
            for (size_t j = 0; j < before; ++j) move(s, *order[j]);
            moved = s.r != was;
        }
    }
    // The smallest size a child takes: its given size, but never less than
    // the size hint of a control that shows text, nor what the widget allows.
    QSize least_size(const Slot& s) const {
        const Geometry& g = *s.g;
        QWidget* w = s.w;
        QSize hint = w->sizeHint();
        QSize own = natural_size(w);
        bool list = dynamic_cast<QListView*>(w) != nullptr;
        auto* panel = dynamic_cast<PanelWidget*>(w);
        bool text = dynamic_cast<QLabel*>(w) || dynamic_cast<Labelled*>(w) ||
                    dynamic_cast<QAbstractButton*>(w);
        QSize inner = panel ? panel->needed() : QSize(0, 0);
        // A widget that sizes itself (a list by its rows) keeps its own
        // size; other widgets keep a width they were given before.
        auto side = [&](int given, int hinted, int now, int held, bool keep) {
            if (given == -1) return std::max(kStretchLeast, held);
            if (given > 0) return std::max({given, held, text ? hinted : 0});
            if (list) return now;
            return std::max({hinted, held, keep && !text ? now : 0});
        };
        QSize least(side(g.w, hint.width(), own.width(), inner.width(), true),
                    side(g.h, hint.height(), own.height(), inner.height(), false));
        return least.expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
    }
    QSize needed() const {
        std::vector<Slot> spots;
        return arrange(spots);
    }
    // A widget's own size, not counting what a bigger window lent it: the
    // room it was given by spread() goes back when the window shrinks.
    static QSize natural_size(const QWidget* w) {
        QVariant grown = w->property("plexa_grown");
        if (grown.isValid() && grown.toSize() == w->size())
            return w->property("plexa_least").toSize();
        return w->size();
    }
    // A list, text pane, terminal or tree, or a panel that holds one.
    static bool is_main_area(const Control& c) {
        switch (c.kind()) {
            case Kind::List:
            case Kind::TextPane:
            case Kind::TermPane:
            case Kind::Canvas:
                return true;
            case Kind::Panel:
                for (const Control* k : static_cast<const ui::Panel&>(c).children())
                    if (is_main_area(*k)) return true;
                return false;
            default:
                return false;
        }
    }
    // Gives the room beyond what the children need to them, each as its
    // Follow says; by default the largest main area takes it all and the
    // controls right of it or below it move with the edges, so no two of
    // them come to overlap and none leaves the panel.
    void spread(std::vector<Slot>& spots, QSize need) const {
        int dw = std::max(0, width() - need.width());
        int dh = std::max(0, height() - need.height());
        const Slot* main = nullptr;
        long long largest = -1;
        for (const Slot& s : spots) {
            if (s.c->follow != ui::kFollowPanel || !is_main_area(*s.c)) continue;
            long long area = 1LL * s.r.width() * s.r.height();
            if (area > largest) largest = area, main = &s;
        }
        // A side that reaches the panel's edge is known to reach it here.
        QRect m = main ? main->r : QRect();
        if (main && main->g->w == -1)
            m.setRight(std::max(m.right(), need.width() - 1 - edge(*main->c)));
        if (main && main->g->h == -1)
            m.setBottom(std::max(m.bottom(), need.height() - 1 - edge(*main->c)));
        // A main area narrower than the rows below it also takes the width
        // up to them, where nothing stands right of it in its own rows.
        int reach = 0;
        if (main) {
            reach = std::max(0, need.width() - std::min(m.left(), 10) - (m.right() + 1));
            for (const Slot& s : spots)
                if (&s != main && s.r.left() > m.right() && s.r.top() <= m.bottom() &&
                    m.top() <= s.r.bottom())
                    reach = 0;
        }
        // A main area shorter than the room down to the controls below it
        // also takes that room (its rows were taller in the toolkit the
        // positions were chosen for), so no grey space parts them.
        int drop = 0;
        if (main) {
            const int right = m.right() + reach;
            bool below = false;
            int room = 0;
            for (const Slot& s : spots) {
                if (&s == main || s.r.top() <= m.bottom() || s.r.left() > right ||
                    s.r.right() < m.left())
                    continue;
                int free = s.r.top() - gap(*main, s) - 1 - m.bottom();
                room = below ? std::min(room, free) : free;
                below = true;
            }
            drop = std::max(0, room);
        }
        if (!dw && !dh && !reach && !drop) return;
        // A form (no main area) gives the new width to the last text field
        // or panel of each row, so a long name or path shows whole; what
        // stands right of it in its row moves with the edge.
        if (!main) {
            if (!dw) return;
            auto stretches = [](const Slot& s) {
                return s.c->follow == ui::kFollowPanel &&
                       (s.c->kind() == Kind::Text || s.c->kind() == Kind::Panel);
            };
            auto right_of = [](const QRect& a, const QRect& b) {
                return b.left() > a.right() && b.top() <= a.bottom() && a.top() <= b.bottom();
            };
            std::vector<QRect> was;
            for (const Slot& s : spots) was.push_back(s.r);
            std::vector<bool> moved(spots.size());
            for (size_t i = 0; i < spots.size(); ++i) {
                if (!stretches(spots[i])) continue;
                bool last = true;
                for (size_t j = 0; j < spots.size() && last; ++j)
                    if (j != i && right_of(was[i], was[j]) && stretches(spots[j])) last = false;
                if (!last) continue;
                spots[i].r.setWidth(spots[i].r.width() + dw);
                for (size_t j = 0; j < spots.size(); ++j)
                    if (j != i && !moved[j] && right_of(was[i], was[j])) {
                        spots[j].r.translate(dw, 0);
                        moved[j] = true;
                    }
            }
            return;
        }
        // What stands right of the main area as it is laid out, or below it,
        // moves with that edge; what stands over or under it stays.
        const QRect taken = m.adjusted(0, 0, reach, drop);
        for (Slot& s : spots) {
            unsigned f = s.c->follow;
            if (f == ui::kFollowPanel) {
                f = ui::kStay;
                if (&s == main)
                    f = ui::kGrow;
                else if (main) {
                    if (s.r.left() > taken.right()) f |= ui::kMoveRight;
                    if (s.r.top() > taken.bottom()) f |= ui::kMoveDown;
                }
            }
            if (f & ui::kGrowWidth) s.r.setWidth(s.r.width() + dw + (&s == main ? reach : 0));
            if (f & ui::kGrowHeight) s.r.setHeight(s.r.height() + dh + (&s == main ? drop : 0));
            if (f & ui::kMoveRight) s.r.translate(dw, 0);
            if (f & ui::kMoveDown) s.r.translate(0, dh);
        }
    }
    void place() {
        if (!built_) return;
        align_columns();
        std::vector<Slot> spots;
        QSize need = arrange(spots);
        // The window's body holds everything: the frame can not shrink below it.
        if (!self_ && minimumSize() != need) setMinimumSize(need);
        std::vector<QSize> least;
        for (const Slot& s : spots) least.push_back(s.r.size());
        spread(spots, need);
        for (size_t i = 0; i < spots.size(); ++i) {
            Slot& s = spots[i];
            QRect r = s.r;
            int e = edge(*s.c);
            if (s.g->w == -1) r.setWidth(std::max(r.width(), width() - r.x() - e));
            if (s.g->h == -1) r.setHeight(std::max(r.height(), height() - r.y() - e));
            if (r.size() != least[i]) {
                s.w->setProperty("plexa_least", least[i]);
                s.w->setProperty("plexa_grown", r.size());
            } else if (s.w->property("plexa_grown").isValid()) {
                s.w->setProperty("plexa_grown", QVariant());
            }
            s.w->setGeometry(r);
            if (auto* p = dynamic_cast<PanelWidget*>(s.w)) p->place();
        }
    }
    void refresh() override {
        if (self_) setVisible(self_->shown());
        relayout_parent(this);
    }
    void resizeEvent(QResizeEvent* e) override {
        QFrame::resizeEvent(e);
        place();
    }
    // The panel that holds w lays its children out again (w was shown or
    // hidden, or its text changed its size).
    static void relayout_parent(QWidget* w) {
        if (auto* p = dynamic_cast<PanelWidget*>(w->parentWidget())) {
            // The whole window may need to grow: the outermost panel decides.
            while (auto* up = dynamic_cast<PanelWidget*>(p->parentWidget())) p = up;
            p->place();
        } else if (auto* self = dynamic_cast<PanelWidget*>(w)) {
            self->place();
        }
    }
    static constexpr int kGap = 4;            // between a control and one it pushed
    static constexpr int kStretchLeast = 40;  // the least length of a side that stretches
    ui::Control* self_;
    std::vector<std::pair<Control*, QWidget*>> items_;
    bool built_ = false;
};

void settle(QWidget* w, bool on, const QSize& hint_before) {
    bool changed = w->isHidden() == on || w->sizeHint() != hint_before;
    w->setVisible(on);
    if (changed) PanelWidget::relayout_parent(w);
}

QWidget* PanelWidget::build(Control& c, QWidget* parent) {
    switch (c.kind()) {
        case Kind::Panel: {
            auto& p = static_cast<ui::Panel&>(c);
            return new PanelWidget(p.children(), &p, parent);
        }
        case Kind::Label: {
            auto& label = static_cast<ui::Label&>(c);
            if (!label.image) return new LabelView(label, parent);
            return new PictureLabelView(label, parent);
        }
        case Kind::Text:
            return new TextView(static_cast<ui::Text&>(c), parent);
        case Kind::Number:
            return new NumberView(static_cast<ui::Number&>(c), parent);
        case Kind::Choice:
            return new ChoiceView(static_cast<ui::Choice&>(c), parent);
        case Kind::Toggles:
            return new TogglesView(static_cast<ui::Toggles&>(c), parent);
        case Kind::Check:
            return new CheckView(static_cast<ui::Check&>(c), parent);
        case Kind::Button: {
            auto& b = static_cast<ui::Button&>(c);
            if (b.offers_menu()) return make_menu_button(b, parent);
            return new ButtonView(b, parent);
        }
        case Kind::MenuButton:
            return make_menu_button(static_cast<ui::MenuButton&>(c), parent);
        case Kind::List:
            return new ListWidget(static_cast<ui::List&>(c), parent);
        case Kind::TextPane:
            return new TextPaneView(static_cast<ui::TextPane&>(c), parent);
        case Kind::TermPane:
            return make_termpane_view(static_cast<ui::TermPane&>(c), parent);
        case Kind::Canvas:
            return make_tree_canvas_view(static_cast<ui::TreeCanvas&>(c), parent);
    }
    return nullptr;
}

// The frame: the window's controls, and a footer with its two message lines.
class FrameWidget : public QWidget, public ui::WindowView {
public:
    explicit FrameWidget(ui::Window& w, QWidget* owner)
        : QWidget(owner, owner ? Qt::Window : Qt::WindowFlags()), win(w) {
        w.view = this;
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        body = new PanelWidget(w.top_level(), nullptr, this);
        col->addWidget(body, 1);
        footer = new QWidget(this);
        auto* frow = new QHBoxLayout(footer);
        frow->setContentsMargins(6, 2, 6, 2);
        left = new QLabel(footer);
        right = new QLabel(footer);
        left->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long message on the left gives way to the right one (the shell's
        // directory, a count): it is cut at the right footer, and shown whole
        // as its tooltip.
        left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        frow->addWidget(left, 1);
        frow->addWidget(right, 0);
        col->addWidget(footer, 0);
        footer->setVisible(w.has_footer);
        body->place();
        resize(w.width(), w.height());
        if (w.x() || w.y()) move(w.x(), w.y());
        refresh();
    }
    ~FrameWidget() override {
        if (win.view == this) win.view = nullptr;
    }
    void refresh() override {
        setWindowTitle(qs(win.title()));
        left->setText(qs(win.left_footer()));
        left->setToolTip(qs(win.left_footer()));
        right->setText(qs(win.right_footer()));
        if (win.busy())
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
        if (win.iconic() && !isMinimized() && isVisible()) showMinimized();
        if (!placing_ && (pos() != QPoint(win.x(), win.y()))) move(win.x(), win.y());
        if (!placing_ && (size() != QSize(win.width(), win.height())))
            resize(win.width(), win.height());
    }
    void show(bool on) override {
        if (!on) {
            hide();
            return;
        }
        move(win.x(), win.y());
        keep_on_screen();
        if (win.iconic())
            showMinimized();
        else {
            showNormal();
            raise();
            activateWindow();
        }
        // Shown, its size may have settled further.
        keep_on_screen();
        report();
    }
    void release() override {
        win.view = nullptr;
        delete this;
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        report();
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        report();
    }
    void report() {
        placing_ = true;
        win.geometry_from_view(x(), y(), width(), height());
        placing_ = false;
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        win.closed_by_user();
    }
    // A popup placed beside its owner shows whole on the screen that holds
    // the owner: moved left and up as far as needed, and no larger than the
    // screen where its controls allow.
    void keep_on_screen() {
        QWidget* owner = parentWidget();
        if (!owner) return;
        QScreen* screen = owner->screen();
        if (!screen) return;
        // The controls' least size is known once the layout has run.
        if (layout()) layout()->activate();
        QRect avail = screen->availableGeometry();
        // The window manager's frame around this window is taken to be the
        // one around the owner.
        QSize deco = owner->frameGeometry().size() - owner->size();
        avail.setSize(avail.size() - deco);
        QSize fit = size().boundedTo(avail.size()).expandedTo(minimumSize());
        if (fit != size()) resize(fit);
        int x = std::max(avail.left(), std::min(pos().x(), avail.right() + 1 - width()));
        int y = std::max(avail.top(), std::min(pos().y(), avail.bottom() + 1 - height()));
        if (QPoint(x, y) != pos()) move(x, y);
    }
    // A dialog closes with Escape, as the window system's close does; a
    // control that takes Escape itself (a terminal) keeps it.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && is_dialog()) {
            win.closed_by_user();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    // A popup of fields and buttons only; a window that holds a list, a text
    // or terminal pane or a tree is a place of work, not a dialog.
    bool is_dialog() const {
        if (!win.owner()) return false;
        for (const ui::Control* c : win.controls()) {
            switch (c->kind()) {
                case Kind::List:
                case Kind::TextPane:
                case Kind::TermPane:
                case Kind::Canvas:
                    return false;
                default:
                    break;
            }
        }
        return true;
    }
    ui::Window& win;
    PanelWidget* body;
    QWidget* footer;
    QLabel *left, *right;
    bool placing_ = false;
};

}  // namespace

QPixmap to_pixmap(const ui::Image& img) {
    QImage q(16, 16, QImage::Format_ARGB32);
    q.fill(Qt::transparent);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (img.rows[r] & (1u << (15 - c))) q.setPixel(c, r, qRgb(0, 0, 0));
    return QPixmap::fromImage(q);
}

QMenu* make_menu(std::shared_ptr<ui::Menu> m, QWidget* parent) {
    auto* q = new QMenu(parent);
    ui::Menu* rec = m.get();
    q->setTitle(label_text(rec->pin_title.empty() ? rec->title : rec->pin_title));
    q->setTearOffEnabled(rec->pinnable);
    auto fill = [q, m] {
        m->prepare();
        // Submenus of the last build go with it (a torn-off copy of this menu
        // is a child too, and stays).
        for (QMenu* old : q->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            if (old->property("plexa_pullright").toBool()) old->deleteLater();
        q->clear();
        for (size_t i = 0; i < m->items.size(); ++i) {
            const ui::MenuItem& it = m->items[i];
            if (it.separator) {
                q->addSeparator();
            } else if (it.heading) {
                q->addSection(label_text(it.label));
            } else if (it.pullright) {
                QMenu* sub = make_menu(it.pullright, q);
                sub->setProperty("plexa_pullright", true);
                sub->setTitle(label_text(it.label));
                q->addMenu(sub);
            } else {
                QAction* a = q->addAction(label_text(it.label));
                a->setEnabled(!it.inactive);
                if (static_cast<int>(i) == m->default_item) {
                    QFont f = a->font();
                    f.setBold(true);
                    a->setFont(f);
                }
                int index = static_cast<int>(i);
                QObject::connect(a, &QAction::triggered, q, [m, index] { m->choose(index); });
            }
        }
    };
    QObject::connect(q, &QMenu::aboutToShow, q, fill);
    fill();
    return q;
}

QWidget* window_widget(ui::Window& w) {
    if (auto* f = dynamic_cast<FrameWidget*>(w.view)) return f;
    QWidget* owner = w.owner() ? window_widget(*w.owner()) : nullptr;
    return new FrameWidget(w, owner);
}

}  // namespace ui::qt
