// Scrolling list record: rows of text with an optional glyph and font; one or
// many rows chosen. The toolkit view sits on an item model over these rows, so
// bulk changes are announced once (begin_bulk/end_bulk) rather than per row.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace ui {

struct ListRow {
    std::string text;
    const Image* glyph = nullptr;
    bool selected = false;
    bool has_font = false;
    Font font;
};

// What changed, for the view's model.
struct ListView : View {
    virtual void rows_reset() = 0;                       // everything may have changed
    virtual void rows_changed(int first, int last) = 0;  // text/glyph/selection of rows
    virtual void rows_inserted(int first, int count) = 0;
    virtual void rows_removed(int first, int count) = 0;
    virtual void scroll_to(int /*row*/) {}  // the row comes into view
    void refresh() override { rows_reset(); }
};

class List : public Control {
public:
    // Called with the row and whether it became selected.
    using Handler = std::function<void(List&, int row, bool selected)>;
    List(std::string label, int shown_rows, int width);
    Kind kind() const override { return Kind::List; }

    int size() const { return static_cast<int>(rows_.size()); }
    const ListRow& row(int i) const { return rows_[static_cast<size_t>(i)]; }
    const std::string& text(int i) const { return rows_[static_cast<size_t>(i)].text; }
    const std::vector<ListRow>& rows() const { return rows_; }

    // Returns false (and changes nothing) when duplicates are refused and the
    // text is already present. row -1 appends.
    bool insert(int row, std::string_view text, const Image* glyph = nullptr);
    void set_text(int row, std::string_view text);
    void set_glyph(int row, const Image* glyph);
    void set_font(int row, const Font& f);
    void remove(int row, int count = 1);
    void clear();
    void select(int row, bool on = true);
    int first_selected() const;  // -1 when none
    std::vector<int> selected_rows() const;
    void sort();  // ascending byte order of the row texts
    int find(std::string_view text) const;
    // Scrolls the view so that the row shows (a match found, the top of a new
    // listing); inside a bulk change it happens at its end.
    void show_row(int row);
    int shown_row() const { return shown_row_; }  // the row last asked for, -1 for none

    bool refuse_duplicates = false;
    bool choose_one = true;  // exclusive selection
    int shown_rows() const { return shown_rows_; }
    int width() const { return width_; }
    void set_width(int w);
    Handler notify;

    // Bulk changes: views get one reset at the outermost end_bulk.
    void begin_bulk() { ++bulk_; }
    void end_bulk();

    ListView* list_view() const { return static_cast<ListView*>(view); }

private:
    std::vector<ListRow> rows_;
    int shown_rows_;
    int width_;
    int bulk_ = 0;
    bool bulk_dirty_ = false;
    int shown_row_ = -1;
    bool scroll_pending_ = false;
    void note_changed(int first, int last);
    void note_inserted(int first, int count);
    void note_removed(int first, int count);
};

}  // namespace ui
