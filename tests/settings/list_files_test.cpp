// Commands files into lists, and the e-mail address book.
#include "settings/list_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/globals.h"
#include "support/fixtures.h"
#include "support/program_state.h"
#include "ui/list.h"

using plexa_test::TempDir;

namespace {

// Checks how command files and the e-mail address book are read into list records and how the book
// is written back. Each test writes small files in a temporary directory, runs the loader or saver
// on them, and compares the list's row texts through rows_of() or the bytes left on disk. Lists
// are filled beforehand where a refused file has to be told from one that emptied the list.
std::vector<std::string> rows_of(const ui::List& l) {
    std::vector<std::string> out;
    for (auto& r : l.rows()) out.push_back(r.text);
    return out;
}

// The numbered texts make untouched rows easy to recognise: fill(list, 2) leaves "old 0" and "old
// 1".
void fill(ui::List& l, int n) {
    for (int i = 0; i < n; ++i) l.insert(-1, "old " + std::to_string(i));
}

TEST(LoadList, RowsFollowTheFile) {
    using Rows = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string content;
        int rows_before;
        // 1 means the list was replaced, -1 that the first line lacked the keyword, and 0, checked
        // after the table, that the file could not be opened.
        int result;
        Rows rows;
    };
    // Longer than the 1023 characters a row keeps. The other 977 are dropped and must not turn up
    // as a row of their own.
    const std::string long_line(2000, 'c');
    const Case cases[] = {
        {"three lines into five rows",
         "$PLEXA_COMMANDS\nls\nmake\nmake test\n",
         5,
         1,
         {"ls", "make", "make test"}},
        {"more lines than rows", "_COMMANDS\na\nb\nc\n", 1, 1, {"a", "b", "c"}},
        {"header only empties the list", "$PLEXA_COMMANDS\n", 5, 1, {}},
        {"header holds the keyword after other text", "my _COMMANDS file\nx\n", 0, 1, {"x"}},
        {"nothing trimmed, empty lines kept",
         "_COMMANDS\n  a  \n\nb\t\n",
         0,
         1,
         {"  a  ", "", "b\t"}},
        {"last line without a newline", "_COMMANDS\na\nb", 0, 1, {"a", "b"}},
        {"over-long line is cut, the next row stays",
         "_COMMANDS\n" + long_line + "\nnext\n",
         0,
         1,
         {std::string(1023, 'c'), "next"}},
        {"wrong header leaves the list", "$PLEXA_MENU\nx\n", 2, -1, {"old 0", "old 1"}},
        {"empty file", "", 2, -1, {"old 0", "old 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        d.write("cmds", c.content);
        ui::List list("command list", 20, 360);
        fill(list, c.rows_before);
        EXPECT_EQ(plexa::load_list(list, d.file("cmds")), c.result);
        EXPECT_EQ(rows_of(list), c.rows);
        EXPECT_TRUE(list.shown());
    }
    // A missing file must leave the existing rows in place, just as a wrong header does.
    ui::List list("command list", 20, 360);
    fill(list, 2);
    EXPECT_EQ(plexa::load_list(list, "/nonexistent/cmds"), 0);
    EXPECT_EQ(list.size(), 2);
}

TEST(EmailAddresses, LoadSkipsEmptyLinesAndUsesTheFixedFont) {
    plexa_test::ProgramSnapshot snapshot;
    TempDir d;
    plexa::fixed_font = ui::Font::by_family(ui::Font::Fixed, ui::Font::Normal, 2);
    d.write("book", "$$EMAIL_ADDRESSES\nann@example.org\n\nbob@example.org\nann@example.org\n");
    ui::List list("addresses", 10, 300);
    // With this set the second "ann" is refused, so four address lines, one of them empty, give
    // two rows.
    list.refuse_duplicates = true;
    plexa::LoadEmailAddresses(list, d.file("book"));
    EXPECT_EQ(rows_of(list), (std::vector<std::string>{"ann@example.org", "bob@example.org"}));
    for (auto& r : list.rows()) {
        EXPECT_TRUE(r.has_font);
        EXPECT_EQ(r.font, plexa::fixed_font);
    }

    d.write("other", "MY EMAIL BOOK\ncid@example.org\n");
    // Loading a book adds to the list and does not replace it: two rows and one new one make
    // three.
    plexa::LoadEmailAddresses(list, d.file("other"));
    EXPECT_EQ(list.size(), 3) << "any first line holding EMAIL is accepted";

    d.write("foreign", "_COMMANDS\nls\n");
    // Neither a file without the keyword nor a missing one may change the three rows.
    plexa::LoadEmailAddresses(list, d.file("foreign"));
    plexa::LoadEmailAddresses(list, d.file("missing"));
    EXPECT_EQ(list.size(), 3);
}

TEST(EmailAddresses, SaveWritesNonEmptyRowsAndNeverAnEmptyBook) {
    TempDir d;
    ui::List list("addresses", 10, 300);
    d.write(".email-addresses", "$$EMAIL_ADDRESSES\nkept@example.org\n");
    // The list is still empty here, so saving it must not wipe the address already in the book.
    plexa::SaveEmailAddresses(list, d.file(".email-addresses"));
    EXPECT_EQ(d.read(".email-addresses"), "$$EMAIL_ADDRESSES\nkept@example.org\n");

    // The empty row in the middle is skipped on saving, and the others keep their order without
    // being sorted.
    for (const char* a : {"b@example.org", "", "a@example.org"}) list.insert(-1, a);
    plexa::SaveEmailAddresses(list, d.file(".email-addresses"));
    EXPECT_EQ(d.read(".email-addresses"), "$$EMAIL_ADDRESSES\nb@example.org\na@example.org\n");

    ui::List again("addresses", 10, 300);
    plexa::LoadEmailAddresses(again, d.file(".email-addresses"));
    EXPECT_EQ(rows_of(again), (std::vector<std::string>{"b@example.org", "a@example.org"}));

    d.write("file", "x");
    // A plain file stands where a directory is needed, so opening the path fails whatever the
    // user's rights.
    plexa::SaveEmailAddresses(list, d.file("file") + "/.email-addresses");  // silently skipped
    EXPECT_EQ(d.read("file"), "x");
}

}  // namespace
