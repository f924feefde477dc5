// Recorded sessions (tests/data/term/NAME/{input,screen}, described in the
// README there) replayed into the emulator and compared with the screen a
// terminal shows for them. Every replay runs twice, in one piece and a byte
// at a time, so state that spans reads (escape sequences, UTF-8, pending
// wraps) is covered too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_files.h"
#include "term/emulator.h"

namespace {

// One expected cell. row and col index the grid directly, so they count from 0, unlike the 1-based
// positions inside escape sequences.
struct CellCheck {
    int row = 0, col = 0;
    term::Cell cell;
};

// What a screen file expects. The defaults mark items the file left out: rows of 0 and a
// cursor_row of -1 make parse_screen() fail, while scrollback is compared either way, so a file
// without that item demands a size of 0.
struct Screen {
    int rows = 0, cols = 0;
    int cursor_row = -1, cursor_col = -1;
    int scrollback = 0;
    // Compared only if the file has a "line|" item. One with nothing after the bar still counts
    // and demands an empty string.
    std::optional<std::string> line;    // line_to_cursor()
    std::vector<std::string> top_rows;  // the rest are blank
    std::vector<CellCheck> cells;
};

// Takes "default", "#rrggbb" or a decimal index from 0 to 255; out is left alone when none of them
// fits.
bool parse_color(const std::string& s, term::Color& out) {
    if (s == "default") {
        out = term::kDefaultColor;
        return true;
    }
    unsigned r, g, b, i;
    char end;
    // The trailing %c catches leftovers: a seventh digit would make the count 4. The size test
    // catches short forms, since "#12345" also converts three numbers (12, 34 and 5).
    if (std::sscanf(s.c_str(), "#%2x%2x%2x%c", &r, &g, &b, &end) == 3 && s.size() == 7) {
        out = term::rgb_color(r, g, b);
        return true;
    }
    // A count of 1 means nothing followed the number: "12x" converts two items and is refused, and
    // "300" fails the range test.
    if (std::sscanf(s.c_str(), "%u%c", &i, &end) == 1 && i <= 255) {
        out = term::indexed_color(i);
        return true;
    }
    return false;
}

// The attribute byte's names, and the looks kept in the colours' top bits
// (added to fg_bits and bg_bits).
bool parse_attrs(const std::string& s, unsigned& out, uint32_t& fg_bits, uint32_t& bg_bits) {
    static const std::pair<const char*, unsigned> names[] = {
        {"bold", term::AttrBold},     {"underline", term::AttrUnderline},
        {"italic", term::AttrItalic}, {"reverse", term::AttrReverse},
        {"blink", term::AttrBlink},   {"strike", term::AttrStrike},
    };
    static const std::pair<const char*, uint32_t> fg_names[] = {
        {"faint", term::FgFaint},
        {"concealed", term::FgConceal},
        {"overline", term::FgOverline},
        {"protected", term::FgProtected},
    };
    // These styles are an enum rather than single bits, so the value found here is shifted into
    // its place in the background's bits.
    static const std::pair<const char*, term::Underline> underlines[] = {
        {"double-underline", term::Underline::Double},
        {"curly-underline", term::Underline::Curly},
        {"dotted-underline", term::Underline::Dotted},
        {"dashed-underline", term::Underline::Dashed},
    };
    out = 0;
    fg_bits = bg_bits = 0;
    if (s == "none") return true;
    std::stringstream in(s);
    // Names are matched whole, and one unknown name fails the list. So does an empty name between
    // two commas, as in "bold,,italic".
    for (std::string name; std::getline(in, name, ',');) {
        auto is = [&](auto& n) { return name == n.first; };
        if (auto it = std::find_if(std::begin(names), std::end(names), is); it != std::end(names))
            out |= it->second;
        else if (auto f = std::find_if(std::begin(fg_names), std::end(fg_names), is);
                 f != std::end(fg_names))
            fg_bits |= f->second;
        else if (auto u = std::find_if(std::begin(underlines), std::end(underlines), is);
                 u != std::end(underlines)) {
            // A styled underline sets the plain attribute as well, so "curly-underline" need not
            // be joined by "underline". Plain "underline" leaves the style bits at 0.
            out |= term::AttrUnderline;
            bg_bits |= static_cast<uint32_t>(u->second) << term::kUnderlineShift;
        } else
            return false;
    }
    return true;
}

// "cell ROW COL char=U+XXXX|blank width=N fg=C bg=C attrs=A"
bool parse_cell(const std::string& text, CellCheck& out) {
    std::stringstream in(text);
    std::string word, ch, width, fg, bg, attrs;
    // The fields are split at white space and must come in this order, because each is then tested
    // for its own key.
    if (!(in >> word >> out.row >> out.col >> ch >> width >> fg >> bg >> attrs) || word != "cell")
        return false;
    // Searching backwards from position 0 can match only at the start, which makes rfind() a
    // prefix test; v gets what follows the key.
    auto value = [](const std::string& field, const char* key, std::string& v) {
        if (field.rfind(key, 0) != 0) return false;
        v = field.substr(std::string(key).size());
        return true;
    };
    std::string v;
    unsigned code = 0;
    if (!value(ch, "char=", v)) return false;
    // "blank" leaves code at 0, so a blank cell is expected to hold character 0 and not U+0020.
    if (v != "blank" && std::sscanf(v.c_str(), "U+%x", &code) != 1) return false;
    unsigned w = 0, a = 0;
    uint32_t fg_bits = 0, bg_bits = 0;
    term::Color f = 0, b = 0;
    if (!value(width, "width=", v) || std::sscanf(v.c_str(), "%u", &w) != 1 || w > 2) return false;
    if (!value(fg, "fg=", v) || !parse_color(v, f)) return false;
    if (!value(bg, "bg=", v) || !parse_color(v, b)) return false;
    if (!value(attrs, "attrs=", v) || !parse_attrs(v, a, fg_bits, bg_bits)) return false;
    // The looks are merged into the colours here because check() compares fg and bg as whole
    // values: a look the file does not name fails the test just as a wrong colour does.
    out.cell = term::Cell{code, f | fg_bits, b | bg_bits, w, a};
    return true;
}

// Empty when the file is well formed, else what is wrong with it.
std::string parse_screen(const std::string& text, Screen& s) {
    std::stringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines and remarks are skipped, so the number in a message is the
        // line's place in the file.
        ++number;
        std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty() || line[0] == '#') continue;
        // Rows go by position: the first such line is row 0, and a bare "|" is an empty row in
        // between. The bar also lets a row begin with '#' or with spaces.
        if (line[0] == '|') {
            s.top_rows.push_back(line.substr(1));
            continue;
        }
        if (line.rfind("line|", 0) == 0) {
            // Cut from the raw line, since reading words from a stream would drop the spaces a
            // prompt may end in.
            s.line = line.substr(5);
            continue;
        }
        std::stringstream words(line);
        std::string key;
        words >> key;
        bool ok = true;
        // The items may come in any order. A cell is handed the whole line, not the rest of words,
        // because parse_cell() reads the keyword again.
        if (key == "size")
            ok = static_cast<bool>(words >> s.rows >> s.cols);
        else if (key == "cursor")
            ok = static_cast<bool>(words >> s.cursor_row >> s.cursor_col);
        else if (key == "scrollback")
            ok = static_cast<bool>(words >> s.scrollback);
        else if (key == "cell")
            ok = parse_cell(line, s.cells.emplace_back());
        else
            return where + "unknown item " + key;
        if (!ok) return where + "cannot read " + line;
    }
    // Checks that need the whole file. cursor_col has none of its own: one item reads both numbers
    // and fails if the second is missing.
    if (s.rows <= 0 || s.cols <= 0) return "no size";
    if (s.cursor_row < 0) return "no cursor";
    // check() stops at s.rows, so rows beyond it would never be compared.
    if (static_cast<int>(s.top_rows.size()) > s.rows) return "more rows than the size";
    return {};
}

// Stops at the row's used() column instead of the screen's width. Neither side is trimmed, so
// spaces at the end of an expected row matter.
std::string row_text(const term::Emulator& e, int r) {
    const term::Row& row = e.grid().row(r);
    return row.text(0, row.used());
}

void check(const term::Emulator& e, const Screen& s) {
    for (int r = 0; r < s.rows; ++r) {
        std::string want =
            r < static_cast<int>(s.top_rows.size()) ? s.top_rows[static_cast<size_t>(r)] : "";
        EXPECT_EQ(row_text(e, r), want) << "row " << r;
    }
    EXPECT_EQ(e.cursor_row(), s.cursor_row);
    EXPECT_EQ(e.cursor_col(), s.cursor_col);
    if (s.line) {
        EXPECT_EQ(e.line_to_cursor(), *s.line);
    }
    EXPECT_EQ(e.grid().scrollback_size(), s.scrollback);
    for (const CellCheck& c : s.cells) {
        // Stops before the cell is indexed below. A failed ASSERT returns from check() alone; the
        // test goes on with its next run.
        ASSERT_TRUE(c.row < e.rows() && c.col < e.cols())
            << "cell " << c.row << "," << c.col << " off the screen";
        const term::Cell& x = e.grid().row(c.row).cells[static_cast<size_t>(c.col)];
        std::string at = "cell " + std::to_string(c.row) + "," + std::to_string(c.col);
        EXPECT_EQ(x.ch, c.cell.ch) << at;
        EXPECT_EQ(x.fg, c.cell.fg) << at;
        EXPECT_EQ(x.bg, c.cell.bg) << at;
        EXPECT_EQ(x.attrs, c.cell.attrs) << at;
        EXPECT_EQ(x.width, c.cell.width) << at;
    }
}

TEST(TermReplay, RecordedScreensMatchWholeAndByteByByte) {
    namespace fs = std::filesystem;
    std::vector<fs::path> recordings;
    for (const auto& entry : fs::directory_iterator(std::string(PLEXA_TEST_DATA) + "/term"))
        if (entry.is_directory()) recordings.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of the runs and of their failures
    // the same everywhere.
    std::sort(recordings.begin(), recordings.end());
    // Without this an empty data directory would pass, having compared nothing.
    ASSERT_FALSE(recordings.empty());
    for (const fs::path& dir : recordings) {
        SCOPED_TRACE(dir.filename().string());
        ASSERT_TRUE(fs::exists(dir / "input") && fs::exists(dir / "screen"))
            << "a recording needs input and screen";
        std::string input = plexa_test::read_file((dir / "input").string());
        Screen screen;
        std::string error = parse_screen(plexa_test::read_file((dir / "screen").string()), screen);
        // Comparing the message with "" prints it on failure. An ASSERT here ends the whole test,
        // so later recordings are not replayed.
        ASSERT_EQ(error, "") << "screen";
        ASSERT_FALSE(input.empty());
        {
            SCOPED_TRACE("whole");
            // The size has to be the recorded one, as wrapping and scrolling depend on it. Both
            // runs start from a new emulator, so nothing carries over from the first to the
            // second.
            term::Emulator e(screen.rows, screen.cols);
            e.feed(input.data(), input.size());
            check(e, screen);
        }
        {
            SCOPED_TRACE("byte by byte");
            term::Emulator e(screen.rows, screen.cols);
            for (char c : input) e.feed(&c, 1);
            check(e, screen);
        }
    }
}

}  // namespace
