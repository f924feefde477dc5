/*
 * Holds the rows of a scrolling list and tells the attached view, if there is one, about a change
 * once the rows already contain it. Row edits go through the note_ helpers, which pass on the
 * exact range at once, or inside a bulk change only set bulk_dirty_. The outermost end_bulk turns
 * that flag into a single reset. A row out of range makes an edit or selection do nothing, except
 * in insert, which appends.
 */
#include "ui/list.h"

#include <algorithm>

namespace ui {

List::List(std::string label, int shown_rows, int width)
    : Control(std::move(label)), shown_rows_(shown_rows), width_(width) {}

void List::note_changed(int first, int last) {
    if (!view) return;
    if (bulk_) {
        bulk_dirty_ = true;
        return;
    }
    list_view()->rows_changed(first, last);
}

void List::note_inserted(int first, int count) {
    if (!view) return;
    if (bulk_) {
        bulk_dirty_ = true;
        return;
    }
    list_view()->rows_inserted(first, count);
}

void List::note_removed(int first, int count) {
    if (!view) return;
    if (bulk_) {
        bulk_dirty_ = true;
        return;
    }
    list_view()->rows_removed(first, count);
}

void List::end_bulk() {
    // With bulk_ at 2, the first call only lowers it to 1 and the second sends the reset. A call
    // without a matching begin_bulk leaves the count at 0.
    if (bulk_ > 0 && --bulk_ == 0 && bulk_dirty_) {
        bulk_dirty_ = false;
        if (view) list_view()->rows_reset();
    }
    // Scrolling comes after the reset, so the view knows the new rows first; show_row clears
    // scroll_pending_ itself, since bulk_ is now 0.
    if (bulk_ == 0 && scroll_pending_) show_row(shown_row_);
}

void List::show_row(int row) {
    shown_row_ = row;
    scroll_pending_ = bulk_ > 0;
    if (!scroll_pending_ && view && row >= 0 && row < size()) list_view()->scroll_to(row);
}

bool List::insert(int row, std::string_view text, const Image* glyph) {
    if (refuse_duplicates && find(text) >= 0) return false;
    // With 3 rows, both -1 and 7 become 3, the end of the list.
    if (row < 0 || row > size()) row = size();
    ListRow r;
    r.text = text;
    r.glyph = glyph;
    rows_.insert(rows_.begin() + row, std::move(r));
    note_inserted(row, 1);
    return true;
}

void List::set_text(int row, std::string_view text) {
    if (row < 0 || row >= size()) return;
    rows_[static_cast<size_t>(row)].text = text;
    note_changed(row, row);
}

void List::set_glyph(int row, const Image* glyph) {
    if (row < 0 || row >= size()) return;
    rows_[static_cast<size_t>(row)].glyph = glyph;
    note_changed(row, row);
}

void List::set_font(int row, const Font& f) {
    if (row < 0 || row >= size()) return;
    auto& r = rows_[static_cast<size_t>(row)];
    r.has_font = true;
    r.font = f;
    note_changed(row, row);
}

void List::remove(int row, int count) {
    if (row < 0 || row >= size() || count <= 0) return;
    // With 5 rows, remove(3, 10) is cut to 2, so the erase and the range reported to the view stay
    // within the list.
    count = std::min(count, size() - row);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    note_removed(row, count);
}

void List::clear() {
    if (rows_.empty()) return;
    int n = size();
    rows_.clear();
    note_removed(0, n);
}

void List::select(int row, bool on) {
    if (row < 0 || row >= size()) return;
    // The other rows are deselected first, each with its own change note. Deselecting skips this,
    // so an exclusive list can end up with no row chosen.
    if (on && choose_one) {
        for (int i = 0; i < size(); ++i) {
            auto& r = rows_[static_cast<size_t>(i)];
            if (i != row && r.selected) {
                r.selected = false;
                note_changed(i, i);
            }
        }
    }
    rows_[static_cast<size_t>(row)].selected = on;
    note_changed(row, row);
}

int List::first_selected() const {
    for (int i = 0; i < size(); ++i)
        if (rows_[static_cast<size_t>(i)].selected) return i;
    return -1;
}

std::vector<int> List::selected_rows() const {
    std::vector<int> out;
    for (int i = 0; i < size(); ++i)
        if (rows_[static_cast<size_t>(i)].selected) out.push_back(i);
    return out;
}

void List::sort() {
    // Whole rows move, so glyph, font and selection stay with their text, and equal texts keep
    // their order.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const ListRow& a, const ListRow& b) { return a.text < b.text; });
    if (view) {
        if (bulk_)
            bulk_dirty_ = true;
        else
            list_view()->rows_reset();
    }
}

int List::find(std::string_view text) const {
    for (int i = 0; i < size(); ++i)
        if (rows_[static_cast<size_t>(i)].text == text) return i;
    return -1;
}

void List::set_width(int w) {
    width_ = w;
    changed();
}

}  // namespace ui
