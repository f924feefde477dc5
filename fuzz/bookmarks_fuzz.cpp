// libFuzzer target for the bookmark file: any bytes as the bookmark file, read
// into the three "BM" menus and then given one more bookmark. The menus hold
// every entry once, the directories on all three; an addition either leaves
// the file byte for byte as it was or rewrites it with the entry in its own
// section, the counts up by one there, and every other line kept whole.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "menus/bookmark_file.h"
#include "menus/bookmarks.h"
#include "ui/control.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace {

size_t items(const ui::MenuButton& b) {
    return b.menu() ? b.menu()->items.size() : 0;
}

bool same(const plexa::Bookmark& a, const plexa::Bookmark& b) {
    return a.kind == b.kind && a.name == b.name && a.target == b.target;
}

void check_menus(const std::vector<plexa::Bookmark>& entries) {
    Windows& w = W();
    const ui::Menu* kinds = w.base.bm.menu();
    fuzz::check(kinds && kinds->items.size() == plexa::kBookmarkKinds, "not seven kinds");
    size_t all = 0;
    for (const ui::MenuItem& k : kinds->items) all += k.pullright ? k.pullright->items.size() : 0;
    fuzz::check(all == entries.size(), "not one item an entry");
    const size_t dirs = std::count_if(entries.begin(), entries.end(), [](const auto& b) {
        return b.kind == plexa::kDirectoryBookmark;
    });
    fuzz::check(items(w.file_list.bm) == dirs && items(w.file_tree.bm) == dirs,
                "Set Dir and Set Root are not the directories");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Windows& w = fuzz::windows();
    fuzz::AfterInput detach{[&] {
        w.base.bm.set_menu(nullptr);
        w.file_list.bm.set_menu(nullptr);
        w.file_tree.bm.set_menu(nullptr);
    }};
    const std::string path = fuzz::input_file(data, size);
    const std::string_view before = fuzz::text_of(data, size);

    std::vector<plexa::Bookmark> entries;
    const int read = plexa::read_bookmarks(path, entries);
    fuzz::check(read == 1 || read == -1, "read_bookmarks gave another result");
    fuzz::check(plexa::SetupBookmarksMenu(path) == read, "the menus read the file otherwise");
    if (read == 1) check_menus(entries);

    // One addition, its name and kind taken from the input so that every
    // section and every place in it is tried.
    const int kind = static_cast<int>(size % plexa::kBookmarkKinds);
    const std::string name =
        std::string(1, static_cast<char>('a' + size % 26)) + (size > 0 && data[0] % 2 ? "m" : "");
    const std::string target = "/a,b c";
    const int added = plexa::AddNewBookmark(path, name, target, kind);
    const std::string after = fuzz::file_text(path);
    if (added != 1) {
        fuzz::check(added == 0 || added == -1 || (added >= 2 && added <= 4),
                    "AddNewBookmark gave another result");
        fuzz::check(after == before, "a refused addition changed the file");
        return 0;
    }
    fuzz::check(read == 1, "a bookmark was added to a file that is none");

    std::vector<plexa::Bookmark> now;
    fuzz::check(plexa::read_bookmarks(path, now) == 1, "the rewritten file does not read");
    auto added_at = std::find_if(now.begin(), now.end(), [&](const plexa::Bookmark& b) {
        return same(b, {kind, name, target});
    });
    fuzz::check(added_at != now.end(), "the new entry is not in its section");
    now.erase(added_at);
    const auto old_lines = fuzz::lines_of(before);
    const auto new_lines = fuzz::lines_of(after);
    // The menus read a count line such as "$$DIRScript:0" as a header too;
    // the rewritten file has plain count lines.
    bool header_in_counts = false;
    for (size_t i = 1; i <= 7; ++i)
        header_in_counts |= plexa::bookmark_section(fuzz::as_read(old_lines[i])) >= 0;
    if (!header_in_counts)
        fuzz::check(std::equal(now.begin(), now.end(), entries.begin(), entries.end(), same),
                    "the other entries changed");
    fuzz::check(now.size() + 1 <= plexa::kMaxBookmarkBody, "the body passed its limit");

    // Count lines: the kind's one up, each as "Label:%d".
    fuzz::check(new_lines.size() >= 8 && new_lines[0] == "PLEXA_BOOKMARKS", "no keyword line");
    for (int k = 0; k < plexa::kBookmarkKinds; ++k) {
        const long old_count = plexa::GetCount(fuzz::as_read(old_lines[1 + k]));
        const std::string want = std::string(plexa::bookmark_kind(k).count_label) + ":" +
                                 std::to_string(old_count + (k == kind ? 1 : 0));
        fuzz::check(new_lines[1 + k] == want, "a count line is wrong");
    }
    // The body: the old one from its first directory header on, whole, with
    // the one new line.
    size_t first = 8;
    while (first < old_lines.size() &&
           plexa::bookmark_section(fuzz::as_read(old_lines[first])) != plexa::kDirectoryBookmark)
        ++first;
    fuzz::check(new_lines.size() == 8 + (old_lines.size() - first) + 1, "lines were lost");
    size_t j = 8;
    bool skipped = false;
    for (size_t i = first; i < old_lines.size(); ++i, ++j) {
        if (!skipped && new_lines[j] != old_lines[i]) {
            fuzz::check(new_lines[j] == name + "," + target, "a line changed");
            skipped = true;
            ++j;
        }
        fuzz::check(new_lines[j] == old_lines[i], "a line changed");
    }
    if (!skipped) fuzz::check(new_lines[j] == name + "," + target, "the entry is not last");
    return 0;
}
