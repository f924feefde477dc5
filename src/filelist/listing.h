// Reading one directory into a list record: the entry names are collected,
// sorted in byte order and written as rows. No window code here: the callers
// hide the list, mark their window busy and choose the footer messages.
//
// Full and filtered listings write, in this order: row 0, the go-up row
// (glyph arrow); one row per subdirectory, "name/" (glyph directory); one row
// per other entry, the bare name (glyph document). "." and ".." get no row,
// nor does an entry whose status (following links) cannot be read. Rows are
// overwritten in place and left unchosen; the surplus of an earlier, longer
// listing is deleted in one step. On results 1 and 3 (and 5) the list keeps its
// rows.
#pragma once

#include <string>

namespace ui {
class List;
class Window;
}  // namespace ui

namespace plexa {

enum ListResult {
    kListed = 0,
    kCantOpen = 1,     // the directory cannot be opened or has no status
    kTooMany = 3,      // the name table filled up
    kCloseFailed = 4,  // listed, but closing the directory failed
    kNothing = 5,      // no subdirectory, or no entry passed the filter
};

// A call holds at most this many names, "." and ".." included: a directory of
// 9,999 entries is listed, one of 10,000 gives kTooMany.
inline constexpr int kNameSlots = 10000;

inline constexpr const char* kGoUpRow = "../ (Go up 1 directory level)";

// count: entries read minus the two of "." and "..", unreadable ones included.
int add_name_to_list(ui::List& list, const std::string& dir, int& count);

// mode bit 1: the name begins with start; bit 2: it contains text; 0: every
// entry passes. case_flag 0 compares lower-case forms. count: the entries
// that passed, "." and ".." included when they do.
int add_filtered_to_list(ui::List& list, const std::string& dir, const std::string& start,
                         const std::string& text, int mode, int case_flag, int& count);

// The bare names of the subdirectories, no glyph, no go-up row. Hides the list
// while it writes; kNothing (with an emptied list) when there is none.
int add_dir_to_list(ui::List& list, const std::string& dir);

void delete_all(ui::List& list);

// The left footer for an errno from a failed directory operation; a number
// outside the table leaves the footer as it is.
void display_error_message(ui::Window& w, int error_number);

}  // namespace plexa
