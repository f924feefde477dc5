/*
 * Moves list rows to and from text files known by a keyword in their first line. Both readers
 * check that keyword before they touch the list; load_list then replaces the rows, while
 * LoadEmailAddresses appends to them. The heading SaveEmailAddresses writes satisfies the check of
 * LoadEmailAddresses.
 */
#include "settings/list_files.h"

#include "core/globals.h"
#include "files/line_file.h"
#include "files/safe_file.h"
#include "files/safe_read.h"
#include "ui/list.h"

namespace plexa {

int load_list(ui::List& list, const std::string& path, std::string* why) {
    SafeRead f(path);
    if (f.refused()) {
        if (why) *why = f.refusal();
        return -1;
    }
    if (!f) return 0;
    std::string line;
    if (!read_line(f.get(), line) || line.find("_COMMANDS") == std::string::npos) return -1;
    list.set_shown(false);
    list.begin_bulk();
    // The next row to fill, and so the number of rows loaded; a refused duplicate does not advance
    // it.
    int k = 0;
    while (read_line(f.get(), line)) {
        if (k < list.size())
            list.set_text(k, line);
        else if (!list.insert(k, line))
            continue;  // a list that refuses duplicates
        list.set_font(k++, ui::Font{});
    }
    // Cuts what is left of a longer old list: 10 old rows and 4 loaded ones remove 6 from row 4
    // on.
    list.remove(k, list.size() - k);
    list.end_bulk();
    list.set_shown(true);
    return 1;
}

void LoadEmailAddresses(ui::List& list, const std::string& path, std::string* why) {
    SafeRead f(path);
    if (f.refused() && why) *why = f.refusal();
    if (!f) return;
    std::string line;
    if (!read_line(f.get(), line) || line.find("EMAIL") == std::string::npos) return;
    list.begin_bulk();
    while (read_line(f.get(), line)) {
        if (line.empty()) continue;
        int before = list.size();
        if (list.insert(-1, line)) list.set_font(before, fixed_font);
    }
    list.end_bulk();
}

void SaveEmailAddresses(const ui::List& list, const std::string& path, std::string* why) {
    if (list.size() == 0) return;
    std::string text = "$$EMAIL_ADDRESSES\n";
    for (const ui::ListRow& r : list.rows())
        if (!r.text.empty()) text += r.text + "\n";
    if (!write_file_safely(path, text) && why) *why = save_refusal(path);
}

}  // namespace plexa
