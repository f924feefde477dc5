/*
 * Keeps a pane's text with caret and selection as byte offsets; program-side changes end in
 * changed(), while user_edited takes the view's own edit without calling it.
 */
#include "ui/textpane.h"

#include "files/safe_file.h"

namespace ui {

TextPane::TextPane(std::string label, int rows_, int cols_)
    : Control(std::move(label)), rows(rows_), cols(cols_) {}

void TextPane::set_text(std::string_view t) {
    text_ = t;
    insertion_ = text_.size();
    sel_from_ = sel_to_ = insertion_;
    changed();
}

void TextPane::append(std::string_view t) {
    text_.append(t);
    show_end();
}

void TextPane::show_end() {
    insertion_ = text_.size();
    // Counting up makes each request distinct, even when the caret already stands at the end.
    ++scroll_serial;
    changed();
}

bool TextPane::store(const std::string& path) const {
    return plexa::write_file_safely(path, text_);
}

size_t TextPane::find(std::string_view what, size_t from) const {
    return text_.find(what, from);
}

void TextPane::set_insertion_point(size_t p) {
    insertion_ = p > text_.size() ? text_.size() : p;
    changed();
}

void TextPane::select(size_t from, size_t to) {
    // Each end is clamped separately and never swapped, so from may exceed to.
    if (from > text_.size()) from = text_.size();
    if (to > text_.size()) to = text_.size();
    sel_from_ = from;
    sel_to_ = to;
    changed();
}

void TextPane::user_edited(std::string_view t) {
    text_ = t;
    if (insertion_ > text_.size()) insertion_ = text_.size();
}

}  // namespace ui
