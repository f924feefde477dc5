/*
 * Offers two ways to narrow the file list: a search picks one of the rows already shown, while a
 * filter reads the directory again and replaces the rows. Find and Next share the checks in
 * search_ready and the scan in search_from, and differ in the row they start from. Filter and
 * Display All read the directory under a Busy guard, then pass the result code to show_result,
 * which sets the fields and footers once the list is visible again.
 */
#include "filelist/find_filter.h"

#include "filelist/browser.h"
#include "filelist/listing.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/windows/file_list_browser.h"

namespace plexa {
namespace {

// Rows from first on; the first match is chosen and picked.
void search_from(FileListBrowser& w, int first) {
    const std::string& text = w.text.value();
    for (int i = first; i < w.list.size(); ++i) {
        if (row_matches(w.list.text(i), text, w.search.value(), w.search_case.value())) {
            // The list may allow several chosen rows. Clearing them all leaves the match as the
            // only one, and that is the row Next continues from.
            for (int r : w.list.selected_rows()) w.list.select(r, false);
            w.list.select(i);
            w.list.show_row(i);
            w.file_name.set(w.list.text(i));
            return;
        }
    }
    // The selection stays, so Next can be tried again from the same row with another text.
    w.set_left_footer("Search unsuccessful");
    w.file_name.set("");
}

// The common start of Find and Next; false when a message stopped it.
bool search_ready(FileListBrowser& w) {
    w.clear_footer();
    w.set_right_footer("");
    if (w.text.empty()) {
        w.set_left_footer("Search text not specified");
        return false;
    }
    // A listing has the go-up row at the top, so one row means there is no entry to search; no
    // rows at all is what delete_all leaves.
    if (w.list.size() <= 1) {
        w.set_left_footer("Directory empty");
        return false;
    }
    return true;
}

// Filter and Display All after their checks.
void show_result(FileListBrowser& w, int result, int count, const std::string& dir) {
    switch (result) {
        case kListed:
            w.list.select(0, false);
            // dir is the expanded path, so the field changes from what was typed only when the
            // listing worked.
            w.directory.set(dir);
            show_count(w, count);
            break;
        case kCantOpen:
            w.set_left_footer("Can't open directory");
            break;
        case kTooMany:
            w.set_left_footer("To many files");
            delete_all(w.list);
            break;
        // Here a failed close counts as a failure and the new rows are thrown away, while enter()
        // in the browser keeps them.
        case kCloseFailed:
            w.set_left_footer("Directory close error");
            delete_all(w.list);
            break;
        // Nothing was written to the list, so the rows still shown come from the previous listing.
        // They are deleted, and the old count goes with them.
        case kNothing:
            w.set_left_footer("No matching files found");
            w.set_right_footer("");
            delete_all(w.list);
            break;
    }
}

// Marks the window busy and hides the list for one block. The destructor undoes both in reverse
// order, also when an exception leaves the block. The callers close the block before show_result
// runs.
struct Busy {
    explicit Busy(FileListBrowser& w) : w_(w) {
        w_.set_busy(true);
        w_.list.set_shown(false);
    }
    ~Busy() {
        w_.list.set_shown(true);
        w_.set_busy(false);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    FileListBrowser& w_;
};

}  // namespace

bool row_matches(const std::string& row, const std::string& text, int search, int case_yes) {
    const std::string r = case_yes ? row : convert_tolower(row);
    const std::string t = case_yes ? text : convert_tolower(text);
    switch (search) {
        case 0:
            // compare clips the range to the row's length, so a row shorter than the text is
            // simply unequal.
            return r.compare(0, t.size(), t) == 0;
        case 1:
            return r.find(t) != std::string::npos;
        default:
            // The size test must come first: without it the subtraction would wrap around and
            // compare would throw. For "main.cpp" and ".cpp" the comparison starts at 8 - 4 = 4.
            // Directory rows end in a slash, so "src" doesn't match the end of "src/".
            return r.size() >= t.size() && r.compare(r.size() - t.size(), t.size(), t) == 0;
    }
}

void FileManagerFindButton(FileListBrowser& w) {
    if (!search_ready(w)) return;
    search_from(w, 0);
}

void FileManagerFindNext(FileListBrowser& w) {
    if (!search_ready(w)) return;
    int start = w.list.first_selected();
    if (start < 0) {
        w.set_left_footer("No row selected. Select a start row or use Find button.");
        return;
    }
    // Stopping here keeps the picked file name; a scan from beyond the last row would find nothing
    // and clear it.
    if (start == w.list.size() - 1) {
        w.set_left_footer("End of list");
        return;
    }
    search_from(w, start + 1);
}

void FileListDisplayFiltered(FileListBrowser& w) {
    w.clear_footer();
    if (w.directory.empty()) {
        w.set_left_footer("Directory not defined");
        return;
    }
    // Bit 0 asks for the start string and bit 1 for the text string, so mode 3 needs both and a
    // name must pass both tests. Mode 0 isn't an error: its message is set and the listing goes on
    // with no test.
    const unsigned mode = w.display_files.value();
    if (mode == 0) w.set_left_footer("No filter set. All files will be displayed");
    if ((mode & 1) && w.start_string.empty()) {
        w.set_left_footer("Start string not defined");
        return;
    }
    if ((mode & 2) && w.text_string.empty()) {
        w.set_left_footer("Text string not defined");
        return;
    }
    const std::string dir = expand_path(w.directory.value());
    int count = 0, result;
    {
        Busy busy(w);
        result = add_filtered_to_list(w.list, dir, w.start_string.value(), w.text_string.value(),
                                      static_cast<int>(mode), w.filter_case.value(), count);
    }
    show_result(w, result, count, dir);
}

void FileListFilterDisplayAll(FileListBrowser& w) {
    w.clear_footer();
    if (w.directory.empty()) {
        w.set_left_footer("Directory not defined");
        return;
    }
    const std::string dir = expand_path(w.directory.value());
    int count = 0, result;
    {
        Busy busy(w);
        result = add_name_to_list(w.list, dir, count);
    }
    show_result(w, result, count, dir);
}

}  // namespace plexa
