// The three fillers on real directories, the sort and the error table.
#include "filelist/listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/quicksort.h"
#include "filelist_fixture.h"
#include "ui/window.h"
#include "ui/windows/icons.h"

using namespace filelist_test;
using plexa::add_dir_to_list;
using plexa::add_filtered_to_list;
using plexa::add_name_to_list;

namespace {

// The fillers read a directory into a ui::List and return a result code, with the number of
// entries passed back through a reference by the full and the filtered one. Rows are replaced on
// kListed and kept on kCantOpen and kTooMany; on kNothing the filtered filler keeps them but the
// directories-only filler empties the list. The tests therefore put known rows or counts in place
// before a call and look at what is left. The byte-order sort and the errno messages are tested on
// their own at the end.
const std::string kUp = plexa::kGoUpRow;

// Counts what the list tells its view.
struct CountingView : ui::ListView {
    // Separate counters let a test demand one reset and no row-by-row notices.
    int resets = 0, changes = 0, inserts = 0, removes = 0;
    void rows_reset() override { ++resets; }
    void rows_changed(int, int) override { ++changes; }
    void rows_inserted(int, int) override { ++inserts; }
    void rows_removed(int, int) override { ++removes; }
};

// Index -1 appends, so the rows read old0, old1 and so on from the top.
void fill_list(ui::List& l, int n, const char* text = "old") {
    for (int i = 0; i < n; ++i) l.insert(-1, text + std::to_string(i));
}

// One directory holding every kind of entry the full listing treats apart.
class Listing : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f : {"a.c", "README", ".login", "Makefile"}) touch(dir.file(f));
        make_dir(dir.file("src"));
        make_dir(dir.file("B"));
        // The target is relative, so it resolves inside the temporary directory and the link
        // counts as a directory.
        ASSERT_EQ(symlink("src", dir.file("lnk").c_str()), 0);
        ASSERT_EQ(symlink("nowhere", dir.file("dead").c_str()), 0);
    }
    plexa_test::TempDir dir;
    ui::List list{"l", 12, 400};
};

TEST_F(Listing, RowsGlyphsOrderAndCount) {
    // Starting at -1 shows that the filler stores the count itself.
    int count = -1;
    ASSERT_EQ(add_name_to_list(list, dir.path(), count), plexa::kListed);
    // Directories (a link to one among them) first, then files, each group in
    // byte order; the dangling link has no row but is counted.
    EXPECT_EQ(texts(list), (std::vector<std::string>{kUp, "B/", "lnk/", "src/", ".login",
                                                     "Makefile", "README", "a.c"}));
    // Four files, two directories and two links make 8. The list also has eight rows, but by
    // another sum: seven entries plus the go-up row.
    EXPECT_EQ(count, 8);
    std::vector<const ui::Image*> glyphs;
    for (const auto& r : list.rows()) glyphs.push_back(r.glyph);
    const ui::Image *a = &icons::arrow, *d = &icons::directory, *f = &icons::document;
    // Glyphs are compared by address, so rows must point at the shared icon objects; an equal copy
    // would fail.
    EXPECT_EQ(glyphs, (std::vector<const ui::Image*>{a, d, d, d, f, f, f, f}));
}

TEST_F(Listing, EmptyDirectoryGivesTheGoUpRowOnly) {
    plexa_test::TempDir empty;
    fill_list(list, 3);
    int count = -1;
    EXPECT_EQ(add_name_to_list(list, empty.path(), count), plexa::kListed);
    EXPECT_EQ(texts(list), std::vector<std::string>{kUp});
    // Neither the go-up row nor "." and ".." are part of this count.
    EXPECT_EQ(count, 0);
}

// A longer listing shrinks in place: one view reset, no row left chosen.
TEST_F(Listing, OverwritesInPlaceAndDeletesTheSurplusOnce) {
    plexa_test::TempDir three;
    for (const char* f : {"x", "y", "z"}) touch(three.file(f));
    fill_list(list, 40);
    // Row 2 still exists after the listing shrinks, as "y", so a selection left behind would now
    // mark the wrong entry.
    list.select(2);
    CountingView view;
    // The view is attached after the 40 inserts, so they are not counted.
    list.view = &view;
    int count = 0;
    EXPECT_EQ(add_name_to_list(list, three.path(), count), plexa::kListed);
    // The list belongs to the fixture and outlives the local view, so the pointer has to be
    // dropped before the test ends.
    list.view = nullptr;
    EXPECT_EQ(texts(list), (std::vector<std::string>{kUp, "x", "y", "z"}));
    EXPECT_EQ(list.first_selected(), -1);
    EXPECT_EQ(view.resets, 1);
    EXPECT_EQ(view.changes + view.inserts + view.removes, 0);
}

TEST_F(Listing, UnreadableDirectoryKeepsTheRows) {
    fill_list(list, 2);
    int count = 7;
    // Three ways to fail: no such entry, an entry that is not a directory, and an empty path.
    for (const std::string& bad : {dir.file("missing"), dir.file("a.c"), std::string()}) {
        EXPECT_EQ(add_name_to_list(list, bad, count), plexa::kCantOpen) << bad;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(add_filtered_to_list(list, bad, "", "", 0, 0, count), plexa::kCantOpen);
        EXPECT_EQ(add_dir_to_list(list, bad), plexa::kCantOpen);
        EXPECT_EQ(texts(list), (std::vector<std::string>{"old0", "old1"}));
    }
}

// 9,999 entries with "." and ".." are listed; the 10,000th gives result 3
// with the list as it was, and counts only what each filler keeps.
TEST(ListingLimit, NineThousandNineHundredNinetyNineEntries) {
    plexa_test::TempDir big;
    // 9,997 files plus "." and ".." come to 9,999 entries, the largest number accepted.
    fill_entries(big.path(), 9997);
    ui::List list{"l", 12, 400};
    int count = 0;
    ASSERT_EQ(add_name_to_list(list, big.path(), count), plexa::kListed);
    EXPECT_EQ(count, 9997);
    // One more than the count, because of the go-up row in front; the first file is therefore row
    // 1.
    EXPECT_EQ(list.size(), 9998);
    EXPECT_EQ(list.text(1), "f00000");

    touch(big.file("one-more"));
    EXPECT_EQ(add_name_to_list(list, big.path(), count), plexa::kTooMany);
    EXPECT_EQ(list.size(), 9998);
    // Mode 0 lets every name through, so the filtered filler meets the same limit.
    EXPECT_EQ(add_filtered_to_list(list, big.path(), "", "", 0, 0, count), plexa::kTooMany);
    EXPECT_EQ(list.size(), 9998);
    // Filtered: only passing names count; directories only: only directories.
    EXPECT_EQ(add_filtered_to_list(list, big.path(), "f0000", "", 1, 0, count), plexa::kListed);
    // The prefix f0000 fits f00000 to f00009, ten names, far below the limit although the
    // directory itself is over it.
    EXPECT_EQ(count, 10);
    // No entry is a directory, so nothing counts towards the limit and the result is kNothing,
    // with the old rows gone.
    EXPECT_EQ(add_dir_to_list(list, big.path()), plexa::kNothing);
    EXPECT_EQ(list.size(), 0);
}

struct FilterCase {
    // 0 applies no filter, 1 tests the start of the name, 2 looks for the text anywhere in it, and
    // 3 requires both.
    int mode;
    const char* start;
    const char* text;
    // 0 ignores case, so "ma" finds Makefile and main.c; 1 respects it and leaves main.c.
    int case_flag;
    int result;
    // Unlike the full listing, "." and ".." count when they pass. Without a filter that is 7
    // entries + 2 = 9, and the start "." gives a count of 2 with no rows.
    int count;
    std::vector<std::string> rows;  // without the go-up row
};

TEST(FilteredListing, Table) {
    plexa_test::TempDir dir;
    for (const char* f : {"Makefile", "main.c", "amain.c", "abc", "bca", "README"})
        touch(dir.file(f));
    make_dir(dir.file("sub"));
    const std::vector<FilterCase> cases = {
        {1, "ma", "", 0, 0, 2, {"Makefile", "main.c"}},
        {1, "ma", "", 1, 0, 1, {"main.c"}},
        {1, "MA", "", 0, 0, 2, {"Makefile", "main.c"}},
        {2, "", "READ", 0, 0, 1, {"README"}},
        {3, "a", "c", 0, 0, 2, {"abc", "amain.c"}},
        {0, "zz", "zz", 0, 0, 9, {"sub/", "Makefile", "README", "abc", "amain.c", "bca", "main.c"}},
        {2, "", "", 0, 0, 9, {"sub/", "Makefile", "README", "abc", "amain.c", "bca", "main.c"}},
        {1, ".", "", 0, 0, 2, {}},
        {1, "s", "", 0, 0, 1, {"sub/"}},
    };
    for (const FilterCase& c : cases) {
        ui::List list{"l", 12, 400};
        int count = -1;
        EXPECT_EQ(
            add_filtered_to_list(list, dir.path(), c.start, c.text, c.mode, c.case_flag, count),
            c.result)
            << c.mode << " " << c.start << " " << c.text;
        // The go-up row is expected even where no other row is, as for the start ".".
        std::vector<std::string> want{kUp};
        want.insert(want.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(texts(list), want) << c.mode << " " << c.start << " " << c.text;
        EXPECT_EQ(count, c.count) << c.mode << " " << c.start << " " << c.text;
    }

    // Nothing passes: 5, the list as it was, no count.
    ui::List list{"l", 12, 400};
    fill_list(list, 2);
    int count = -1;
    EXPECT_EQ(add_filtered_to_list(list, dir.path(), "", "zzz", 2, 0, count), plexa::kNothing);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"old0", "old1"}));
    EXPECT_EQ(count, 0);
}

TEST(DirectoryListing, BareSortedSubdirectoriesOnly) {
    plexa_test::TempDir dir;
    make_dir(dir.file("b"));
    make_dir(dir.file("a"));
    touch(dir.file("f"));
    ASSERT_EQ(symlink("a", dir.file("l").c_str()), 0);
    ui::List list{"l", 12, 400};
    fill_list(list, 5);
    // The list is hidden first to show that filling it brings it back.
    list.set_shown(false);
    EXPECT_EQ(add_dir_to_list(list, dir.path()), plexa::kListed);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"a", "b", "l"}));
    // Rows here are bare names: no glyph, no trailing slash and no go-up row.
    EXPECT_EQ(list.row(0).glyph, nullptr);
    EXPECT_TRUE(list.shown());

    plexa_test::TempDir flat;
    touch(flat.file("only-a-file"));
    // Here the old rows go, whereas the filtered filler keeps them when nothing passes.
    EXPECT_EQ(add_dir_to_list(list, flat.path()), plexa::kNothing);
    EXPECT_EQ(list.size(), 0);
}

TEST(Quicksort, AscendingByteOrder) {
    const std::vector<std::vector<std::string>> inputs = {
        {},
        {"x"},
        {"a.out", "Makefile", ".profile", "README", "a.c", "1st"},
        {"e", "d", "c", "b", "a", "a", "c"},
        {"abc", "ab", "\xc3\xa9t\xc3\xa9", "z", "Z", ""},
    };
    for (auto v : inputs) {
        auto want = v;
        std::sort(want.begin(), want.end());  // std::string compares unsigned bytes
        // Both bounds are inclusive, so an empty vector passes 0 and -1 and must be left alone.
        // The input starting with byte 0xc3 must sort after "z", which a comparison of signed
        // chars would get wrong.
        plexa::quicksort(v, 0, static_cast<int>(v.size()) - 1);
        EXPECT_EQ(v, want);
    }
    std::vector<std::string> part = {"d", "c", "b", "a"};
    // Sorting positions 1 to 2 swaps "c" and "b" and leaves both ends in place.
    plexa::quicksort(part, 1, 2);
    EXPECT_EQ(part, (std::vector<std::string>{"d", "b", "c", "a"}));
}

TEST(DisplayErrorMessage, Table) {
    const std::pair<int, const char*> table[] = {
        {ENOTEMPTY, "Directory not empty"},
        {ENOTDIR, "Not a directory"},
        {ENOENT, "Directory does not exists"},
        {EROFS, "Read only file system"},
        {ENAMETOOLONG, "Path name too long"},
        {EINVAL, "Can not delete current directory"},
        {EBUSY, "Directory used by another process"},
        {EACCES, "No search or write permissions"},
        {EPERM, "unchanged"},
        {0, "unchanged"},
    };
    ui::Window win("w", 100, 100);
    for (auto [number, text] : table) {
        // The footer is set again for each number, so an error without a message, such as EPERM,
        // is seen to leave the text alone.
        win.set_left_footer("unchanged");
        plexa::display_error_message(win, number);
        EXPECT_EQ(win.left_footer(), text) << number;
    }
}

}  // namespace
