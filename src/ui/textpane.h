// Editable multi-line text pane record.
#pragma once

#include <string>
#include <string_view>

#include "ui/control.h"

namespace ui {

class TextPane : public Control {
public:
    TextPane(std::string label = {}, int rows = 10, int cols = 80);
    Kind kind() const override { return Kind::TextPane; }

    const std::string& text() const { return text_; }
    size_t length() const { return text_.size(); }
    void set_text(std::string_view t);
    void append(std::string_view t);  // insert at the end, end scrolled into view
    void reset() { set_text({}); }    // discard without asking
    // Write the whole text to a file (the safe way: temporary file, then rename).
    bool store(const std::string& path) const;
    // Position of the next occurrence of what at or after from, or npos.
    size_t find(std::string_view what, size_t from = 0) const;

    size_t insertion_point() const { return insertion_; }
    void set_insertion_point(size_t p);
    void show_end();  // caret to the end and scrolled to it
    void select(size_t from, size_t to);
    size_t selection_start() const { return sel_from_; }
    size_t selection_end() const { return sel_to_; }

    Font font;
    int rows, cols;
    bool read_only = false;
    // Set by the view when the user edits the text.
    void user_edited(std::string_view t);
    // Incremented each time the end should be scrolled into view.
    unsigned scroll_serial = 0;

private:
    std::string text_;
    size_t insertion_ = 0;
    size_t sel_from_ = 0, sel_to_ = 0;
};

}  // namespace ui
