// The bookmark file: a keyword line holding "_BOOKMARK", seven count lines
// ("Directory:%d" ... "Other:%d"), then the seven sections in kind order, each
// a header ("$$DIRECTORY" ...) followed by "name,target" lines. Names hold no
// comma, targets may. Within a section the names are unique and kept in byte
// order; the counts decide where an addition goes when no name sorts after
// the new one. No window code here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plexa {

enum BookmarkKind {
    kDirectoryBookmark,
    kSourceBookmark,
    kExecutableBookmark,
    kScriptBookmark,
    kHtmlBookmark,
    kPdfBookmark,
    kOtherBookmark
};
inline constexpr int kBookmarkKinds = 7;

struct BookmarkKindInfo {
    const char* count_label;  // "Directory"
    const char* header;       // "$$DIRECTORY"
    const char* prefix;       // what a header line starts with: "$$DIR"
    const char* submenu;      // its submenu of the "Bookmarks" menu: "Directories"
};
const BookmarkKindInfo& bookmark_kind(int kind);

// The kind a header line opens, or -1 for any other line.
int bookmark_section(std::string_view line);

// A new file: "$PLEXA_BOOKMARKS", the seven counts at 0 and the seven
// headers, replacing whatever had the name. 1, or 0 when it cannot be written.
int GenerateNewBookmarkFile(const std::string& path);

// The number after the first colon (text that is no number reads as 0);
// -1 when there is no colon or nothing after it.
int GetCount(std::string_view line);

// The file is rewritten (keyword "PLEXA_BOOKMARKS") with the entry placed in
// its section: before the first name that sorts after it, else after the
// entry the section's count names as its last, else at the section's end.
// Results: 1 added; 0 the file cannot be read or written; -1 not a bookmark
// file (keyword, a count line, or no section of that kind); 2 the body would
// reach 1000 lines; 3 the section has that name; 4 the entry cannot be held
// by the file (a line break or NUL in it, a name read back as a section
// header, or a line past 1023 bytes), or a line of the body the file has
// already cannot be written back whole (past 1023 bytes, or a NUL in it). On
// every result but 1 the file is as it was. A path that is no regular file
// is -1, with why (naming it) in *why.
int AddNewBookmark(const std::string& path, const std::string& name, const std::string& target,
                   int kind, std::string* why = nullptr);
inline constexpr int kMaxBookmarkBody = 999;

struct Bookmark {
    int kind;
    std::string name, target;
};
// Every entry after the first directory header, in file order. 1, 0 when the
// file cannot be opened, -1 when its first line lacks "_BOOKMARK" or it is
// no regular file (why, naming it, in *why).
int read_bookmarks(const std::string& path, std::vector<Bookmark>& out, std::string* why = nullptr);

}  // namespace plexa
