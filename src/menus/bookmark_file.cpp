#include "menus/bookmark_file.h"

#include <climits>
#include <cstdlib>

#include "files/line_file.h"
#include "files/safe_file.h"
#include "files/safe_read.h"

namespace plexa {
namespace {

constexpr BookmarkKindInfo kKinds[kBookmarkKinds] = {
    {"Directory", "$$DIRECTORY", "$$DIR", "Directories"},
    {"Source", "$$SOURCE", "$$SOURCE", "Sources"},
    {"Executable", "$$EXECUTABLE", "$$EXEC", "Executables"},
    {"Script", "$$SCRIPT", "$$SCRIPT", "Scripts"},
    {"HTML", "$$HTML", "$$HT", "HTML"},
    {"PDF", "$$PDF", "$$PDF", "PDF"},
    {"Other", "$$OTHER", "$$OTHER", "Other"},
};

bool holds(std::string_view s, std::string_view part) {
    return s.find(part) != s.npos;
}

std::string name_of(const std::string& entry) {
    return entry.substr(0, entry.find(','));
}

}  // namespace

const BookmarkKindInfo& bookmark_kind(int kind) {
    return kKinds[kind];
}

int bookmark_section(std::string_view line) {
    for (int k = 0; k < kBookmarkKinds; ++k)
        if (line.starts_with(kKinds[k].prefix)) return k;
    return -1;
}

int GenerateNewBookmarkFile(const std::string& path) {
    std::string text = "$PLEXA_BOOKMARKS\n";
    for (const auto& k : kKinds) text += std::string(k.count_label) + ":0\n";
    for (const auto& k : kKinds) text += std::string(k.header) + "\n";
    return write_file_safely(path, text) ? 1 : 0;
}

int GetCount(std::string_view line) {
    size_t colon = line.find(':');
    if (colon == line.npos || colon + 1 == line.size()) return -1;
    std::string rest(line.substr(colon + 1));
    long n = std::strtol(rest.c_str(), nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

int AddNewBookmark(const std::string& path, const std::string& name, const std::string& target,
                   int kind, std::string* why) {
    if (kind < 0 || kind >= kBookmarkKinds) return -1;
    const std::string entry = name + "," + target;
    // An entry the file could not give back as it was written: a line break
    // would split it, a name such as "$$PDFs" would read back as a header and
    // move every later entry to another kind, and a longer line would be cut.
    if (entry.find_first_of(std::string_view("\n\0", 2)) != entry.npos ||
        bookmark_section(entry) >= 0 || entry.size() > kMaxFileLine)
        return 4;

    SafeRead in(path);
    if (in.refused()) {
        if (why) *why = in.refusal();
        return -1;
    }
    if (!in) return 0;
    std::string line;
    if (!read_line(in.get(), line) || !holds(line, "_BOOKMARK")) return -1;
    long counts[kBookmarkKinds];  // long: a count read as INT_MAX still takes one more
    for (int k = 0; k < kBookmarkKinds; ++k) {
        // A negative count would never name a last entry, and the addition
        // would be dropped while reported as made.
        if (!read_line(in.get(), line) || !holds(line, kKinds[k].count_label) ||
            (counts[k] = GetCount(line)) < 0)
            return -1;
    }
    const long last_by_count = counts[kind];

    std::vector<std::string> body;
    bool seen_directory = false, placed = false;
    int current = -1, index = 0;
    auto place = [&] {
        body.push_back(entry);
        ++counts[kind];
        placed = true;
    };
    LineCut cut;
    while (read_line(in.get(), line, cut)) {
        int section = bookmark_section(line);
        if (section == kDirectoryBookmark) seen_directory = true;
        if (!seen_directory) continue;
        // Writing back the part that was read would lose the rest of it.
        if (cut.any()) return 4;
        if (section >= 0) {
            // A count above the section's real size never names its last
            // entry: the new one then closes the section.
            if (current == kind && !placed) place();
            current = section;
            index = 0;
            body.push_back(line);
            if (section == kind && last_by_count == 0 && !placed) place();
        } else if (current != kind) {
            body.push_back(line);
        } else {
            ++index;
            const std::string entry_name = name_of(line);
            if (entry_name == name) return 3;
            if (!placed && name < entry_name) {
                place();
                body.push_back(line);
            } else {
                body.push_back(line);
                if (!placed && index == last_by_count) place();
            }
        }
        if (body.size() > kMaxBookmarkBody) return 2;
    }
    if (current == kind && !placed) place();
    if (!placed) return -1;
    if (body.size() > kMaxBookmarkBody) return 2;

    std::string text = "PLEXA_BOOKMARKS\n";
    for (int k = 0; k < kBookmarkKinds; ++k)
        text += std::string(kKinds[k].count_label) + ":" + std::to_string(counts[k]) + "\n";
    for (const std::string& l : body) text += l + "\n";
    return write_file_safely(path, text) ? 1 : 0;
}

int read_bookmarks(const std::string& path, std::vector<Bookmark>& out, std::string* why) {
    SafeRead in(path);
    if (in.refused()) {
        if (why) *why = in.refusal();
        return -1;
    }
    if (!in) return 0;
    std::string line;
    if (!read_line(in.get(), line) || !holds(line, "_BOOKMARK")) return -1;
    out.clear();
    bool seen_directory = false;
    int current = -1;
    while (read_line(in.get(), line)) {
        int section = bookmark_section(line);
        if (section >= 0) {
            current = section;
            if (section == kDirectoryBookmark) seen_directory = true;
            continue;
        }
        if (!seen_directory) continue;
        size_t comma = line.find(',');
        out.push_back({current, line.substr(0, comma),
                       comma == line.npos ? std::string() : line.substr(comma + 1)});
    }
    return 1;
}

}  // namespace plexa
