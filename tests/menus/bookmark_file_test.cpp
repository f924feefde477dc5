// The bookmark file on disk: new files, additions in place, refusals that
// leave the file as it was, and reading entries back.
#include "menus/bookmark_file.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

using plexa_test::read_file;
using plexa_test::TempDir;
using plexa_test::write_file;

namespace {

// A new file opens with "$PLEXA_BOOKMARKS"; once an entry has been added the keyword stands there
// without the "$". The fifteen lines are the keyword, seven counts and seven section headers.
const char* const kNewFile =
    "$PLEXA_BOOKMARKS\nDirectory:0\nSource:0\nExecutable:0\nScript:0\nHTML:0\nPDF:0\nOther:0\n"
    "$$DIRECTORY\n$$SOURCE\n$$EXECUTABLE\n$$SCRIPT\n$$HTML\n$$PDF\n$$OTHER\n";

// A file with the given counts line and body.
std::string file_with(const std::string& counts, const std::string& body) {
    // The keyword is written without the "$", as after a rewrite. counts must bring its own line
    // ends, or the body would run into the last count.
    return "PLEXA_BOOKMARKS\n" + counts + body;
}

// The 2 matches the two entries, b and d, in the body it is used with.
const char* const kCounts =
    "Directory:2\nSource:0\nExecutable:0\nScript:0\nHTML:0\nPDF:0\nOther:0\n";

TEST(BookmarkFile, NewFileHasFifteenLinesAndFirstAdditionFollowsTheHeader) {
    TempDir t;
    const std::string path = t.file("bm");
    ASSERT_EQ(plexa::GenerateNewBookmarkFile(path), 1);
    EXPECT_EQ(read_file(path), kNewFile);
    ASSERT_EQ(plexa::AddNewBookmark(path, "src", "/home/u/src", plexa::kDirectoryBookmark), 1);
    // The addition rewrites the whole file: the keyword loses its "$", the Directory count goes
    // from 0 to 1, and the entry follows its header.
    EXPECT_EQ(read_file(path),
              "PLEXA_BOOKMARKS\nDirectory:1\nSource:0\nExecutable:0\nScript:0\nHTML:0\nPDF:0\n"
              "Other:0\n$$DIRECTORY\nsrc,/home/u/src\n$$SOURCE\n$$EXECUTABLE\n$$SCRIPT\n$$HTML\n"
              "$$PDF\n$$OTHER\n");
    // A file that cannot be created gives 0; missing directories are not made.
    EXPECT_EQ(plexa::GenerateNewBookmarkFile(t.file("no/such/dir/bm")), 0);
}

TEST(BookmarkFile, EntriesKeepByteOrderAndNamesAreUniquePerKind) {
    TempDir t;
    const std::string path = t.file("bm");
    write_file(path, file_with(kCounts,
                               "$$DIRECTORY\nb,/b\nd,/d\n$$SOURCE\n$$EXECUTABLE\n"
                               "$$SCRIPT\n$$HTML\n$$PDF\n$$OTHER\n"));
    // The names cover each position around b and d: before both, between them and after them. "B"
    // tests byte order, where capitals sort before "a".
    for (const char* n : {"a", "c", "e", "B"})
        ASSERT_EQ(plexa::AddNewBookmark(path, n, std::string("/") + n, plexa::kDirectoryBookmark),
                  1)
            << n;
    const std::string added = read_file(path);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Two entries and four additions make 6.
    EXPECT_EQ(added.rfind("PLEXA_BOOKMARKS\nDirectory:6\n", 0), 0u) << added;
    EXPECT_NE(added.find("$$DIRECTORY\nB,/B\na,/a\nb,/b\nc,/c\nd,/d\ne,/e\n$$SOURCE\n"),
              std::string::npos)
        << added;

    // A name already taken within its kind gives 3, even with another target, and the old target
    // stays.
    EXPECT_EQ(plexa::AddNewBookmark(path, "b", "/elsewhere", plexa::kDirectoryBookmark), 3);
    EXPECT_EQ(read_file(path), added);
    // The same name as a source bookmark is a different bookmark.
    ASSERT_EQ(plexa::AddNewBookmark(path, "b", "/b.c", plexa::kSourceBookmark), 1);
    EXPECT_NE(read_file(path).find("Source:1\n"), std::string::npos);
    EXPECT_NE(read_file(path).find("$$SOURCE\nb,/b.c\n$$EXECUTABLE\n"), std::string::npos);
}

// Where the count disagrees with the section, it decides where a name that
// sorts after all others goes; one that is too large puts it at the end.
TEST(BookmarkFile, CountsThatDisagreeWithTheirSection) {
    // The section holds a, b and c whatever the count says. With 2, z goes in after two entries;
    // with 0, before a; with 7, at the end. The count is then raised by one from its old value,
    // not recounted: 2 becomes 3 and 7 becomes 8.
    struct Case {
        const char* source_count;
        const char* expected_section;
    } cases[] = {
        {"Source:2",
         "Source:3\n"
         "$$SOURCE\na,/a\nb,/b\nz,/z\nc,/c\n$$EXECUTABLE\n"},
        {"Source:7",
         "Source:8\n"
         "$$SOURCE\na,/a\nb,/b\nc,/c\nz,/z\n$$EXECUTABLE\n"},
        {"Source:0",
         "Source:1\n"
         "$$SOURCE\nz,/z\na,/a\nb,/b\nc,/c\n$$EXECUTABLE\n"},
    };
    for (const Case& c : cases) {
        TempDir t;
        const std::string path = t.file("bm");
        write_file(path, file_with(std::string("Directory:0\n") + c.source_count +
                                       "\nExecutable:0\nScript:0\nHTML:0\nPDF:0\nOther:0\n",
                                   "$$DIRECTORY\n$$SOURCE\na,/a\nb,/b\nc,/c\n$$EXECUTABLE\n"
                                   "$$SCRIPT\n$$HTML\n$$PDF\n$$OTHER\n"));
        ASSERT_EQ(plexa::AddNewBookmark(path, "z", "/z", plexa::kSourceBookmark), 1)
            << c.source_count;
        const std::string got = read_file(path);
        std::string section(c.expected_section);
        // The first line of expected_section is the count and the rest is the section; they stand
        // apart in the file, so each is searched for alone.
        std::string count = section.substr(0, section.find('\n') + 1);
        section = section.substr(count.size());
        EXPECT_NE(got.find(count), std::string::npos) << c.source_count << "\n" << got;
        // The text in front ties the section to its place right after the empty directory section.
        EXPECT_NE(got.find("Other:0\n$$DIRECTORY\n" + section), std::string::npos)
            << c.source_count << "\n"
            << got;
    }
}

TEST(BookmarkFile, ATargetWithCommasIsReadBackWhole) {
    TempDir t;
    const std::string path = t.file("bm");
    ASSERT_EQ(plexa::GenerateNewBookmarkFile(path), 1);
    // The stored line is "odd,/data/a,b/c,,d": only its first comma separates, and the later ones
    // belong to the target.
    ASSERT_EQ(plexa::AddNewBookmark(path, "odd", "/data/a,b/c,,d", plexa::kOtherBookmark), 1);
    std::vector<plexa::Bookmark> entries;
    ASSERT_EQ(plexa::read_bookmarks(path, entries), 1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, plexa::kOtherBookmark);
    EXPECT_EQ(entries[0].name, "odd");
    EXPECT_EQ(entries[0].target, "/data/a,b/c,,d");
}

// A body of 999 lines is the most the file holds.
TEST(BookmarkFile, AFullFileIsRefusedUnchanged) {
    TempDir t;
    const std::string path = t.file("bm");
    // Builds a body of entries + 7 lines, the seven being the section headers, so 991 entries give
    // 998 lines. Zero-padded numbers keep the names in byte order.
    auto body = [](int entries) {
        std::string b = "$$DIRECTORY\n";
        char line[32];
        for (int i = 0; i < entries; ++i) {
            std::snprintf(line, sizeof line, "d%04d,/d\n", i);
            b += line;
        }
        return b + "$$SOURCE\n$$EXECUTABLE\n$$SCRIPT\n$$HTML\n$$PDF\n$$OTHER\n";
    };
    // The counts stay at 0 although hundreds of entries follow, so it is the lines present that
    // fill the file, not the counts.
    const char* counts = "Directory:0\nSource:0\nExecutable:0\nScript:0\nHTML:0\nPDF:0\nOther:0\n";
    write_file(path, file_with(counts, body(991)));  // 998 lines: one more fits
    EXPECT_EQ(plexa::AddNewBookmark(path, "x", "/x", plexa::kOtherBookmark), 1);
    write_file(path, file_with(counts, body(992)));  // 999 lines
    const std::string full = read_file(path);
    // The result 2 stands for a full file, apart from the codes for a bad file or a bad entry.
    EXPECT_EQ(plexa::AddNewBookmark(path, "x", "/x", plexa::kOtherBookmark), 2);
    EXPECT_EQ(read_file(path), full);
}

// Files that are not bookmark files, and entries the file could not give
// back as written, are refused and the file stays as it was.
TEST(BookmarkFile, RefusalsLeaveTheFileUnchanged) {
    const std::string good_counts =
        "Directory:0\nSource:0\nExecutable:0\nScript:0\nHTML:0\nPDF:0\nOther:0\n";
    // The rows cut these strings by length: substr(12) drops the first line of either one, as
    // "Directory:0" and "$$DIRECTORY" with their line ends take 12 bytes each, and substr(21)
    // drops the Source count as well.
    const std::string headers =
        "$$DIRECTORY\n$$SOURCE\n$$EXECUTABLE\n$$SCRIPT\n$$HTML\n$$PDF\n$$OTHER\n";
    struct Case {
        const char* what;
        // A std::string because one row holds a NUL: it is built with an explicit length of 7,
        // where a plain C string would end at the NUL.
        std::string content;
        std::string name, target;
        int kind;
        // -1 is for a file that lacks the expected form, 4 for an entry or an existing line that
        // could not be written and read back the same. An existing line counts even in another
        // section, since an addition rewrites the whole file.
        int result;
    } cases[] = {
        {"keyword", "PLEXA BOOKMARKS\n" + good_counts + headers, "n", "/t", 0, -1},
        {"count label",
         "PLEXA_BOOKMARKS\nDirectory:0\nSauce:0\n" + good_counts.substr(21) + headers, "n", "/t", 0,
         -1},
        {"count without number", "PLEXA_BOOKMARKS\nDirectory:\n" + good_counts.substr(12) + headers,
         "n", "/t", 0, -1},
        {"negative count", "PLEXA_BOOKMARKS\nDirectory:-3\n" + good_counts.substr(12) + headers,
         "n", "/t", 0, -1},
        {"short file", "PLEXA_BOOKMARKS\nDirectory:0\n", "n", "/t", 0, -1},
        {"no section of the kind", "PLEXA_BOOKMARKS\n" + good_counts + "$$DIRECTORY\n$$SOURCE\n",
         "n", "/t", plexa::kPdfBookmark, -1},
        {"name read back as a header", "PLEXA_BOOKMARKS\n" + good_counts + headers, "$$PDFs", "/t",
         0, 4},
        {"line break in the target", "PLEXA_BOOKMARKS\n" + good_counts + headers, "n",
         "/t\n$$OTHER", 0, 4},
        {"line too long", "PLEXA_BOOKMARKS\n" + good_counts + headers, "n",
         "/" + std::string(1021, 'x'), 0, 4},
        // A line of the file that was read cut would be written back cut.
        {"a line of the file too long",
         "PLEXA_BOOKMARKS\n" + good_counts + "$$DIRECTORY\nlong,/" + std::string(1100, 'x') + "\n" +
             headers.substr(12),
         "n", "/t", plexa::kSourceBookmark, 4},
        {"a NUL in a line of the file (found by the fuzzer)",
         "PLEXA_BOOKMARKS\n" + good_counts + "$$DIRECTORY\n" + std::string("n,/a\0b\n", 7) +
             headers.substr(12),
         "m", "/t", 0, 4},
    };
    for (const Case& c : cases) {
        TempDir t;
        const std::string path = t.file("bm");
        write_file(path, c.content);
        EXPECT_EQ(plexa::AddNewBookmark(path, c.name, c.target, c.kind), c.result) << c.what;
        EXPECT_EQ(read_file(path), c.content) << c.what;
    }
    TempDir t;
    // A missing file gives 0, unlike one that is there but malformed.
    EXPECT_EQ(plexa::AddNewBookmark(t.file("missing"), "n", "/t", 0), 0);
    // The longest line the file holds is still taken.
    write_file(t.file("bm"), "PLEXA_BOOKMARKS\n" + good_counts + headers);
    // "n,/" and 1020 more characters make a line of 1023; the row refused above has 1021 and makes
    // 1024.
    EXPECT_EQ(plexa::AddNewBookmark(t.file("bm"), "n", "/" + std::string(1020, 'x'), 0), 1);
}

TEST(BookmarkFile, RewritingDropsLinesBeforeTheDirectorySection) {
    TempDir t;
    const std::string path = t.file("bm");
    write_file(path,
               "$PLEXA_BOOKMARKS\nDirectory:0\nSource:0\nExecutable:0\nScript:0\nHTML:0\n"
               "PDF:0\nOther:0\nstray line\n$$SOURCE\nearly,/e\n$$DIRECTORY\n$$SOURCE\n"
               "$$EXECUTABLE\n$$SCRIPT\n$$HTML\n$$PDF\n$$OTHER\n");
    std::vector<plexa::Bookmark> entries;
    ASSERT_EQ(plexa::read_bookmarks(path, entries), 1);
    // Reading starts at $$DIRECTORY, so "early" is not returned although it stands under a
    // $$SOURCE header.
    EXPECT_TRUE(entries.empty());
    // The addition keeps only what reading sees, so the stray line, the first $$SOURCE and its
    // entry are gone from the file afterwards.
    ASSERT_EQ(plexa::AddNewBookmark(path, "d", "/d", 0), 1);
    EXPECT_EQ(read_file(path),
              "PLEXA_BOOKMARKS\nDirectory:1\nSource:0\nExecutable:0\nScript:0\nHTML:0\nPDF:0\n"
              "Other:0\n$$DIRECTORY\nd,/d\n$$SOURCE\n$$EXECUTABLE\n$$SCRIPT\n$$HTML\n$$PDF\n"
              "$$OTHER\n");
}

// The number is read from after the first colon: leading blanks are skipped, trailing text is
// ignored, and text without a number gives 0, as "b:9" does in the last row. No colon, or nothing
// after it, gives -1, which sets a missing count apart from a count of 0.
TEST(BookmarkFile, GetCount) {
    struct Case {
        const char* line;
        int count;
    } cases[] = {
        {"Directory:12", 12},  {"Directory: 3", 3}, {"Directory:7 entries", 7},
        {"Directory:many", 0}, {"Directory:", -1},  {"Directory", -1},
        {"a:b:9", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plexa::GetCount(c.line), c.count) << c.line;
}

}  // namespace
