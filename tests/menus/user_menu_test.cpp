// The User menu from "$HOME/.plexa-menu".
#include "menus/user_menu.h"

#include <optional>

#include "menus_fixture.h"
#include "ui/windows/base_window.h"
#include "ui/windows/text_editor_setup.h"

using menus_test::labels;

namespace {

struct Entry {
    std::string label, command;
    bool operator==(const Entry&) const = default;
};

// The items read from the file, in menu order. The heading, "Edit" and "Update" come first in the
// menu and are skipped, so a menu with nothing from a file gives an empty vector.
std::vector<Entry> file_items(const ui::Menu& m) {
    std::vector<Entry> out;
    for (size_t i = plexa::kUserMenuFixedItems; i < m.items.size(); ++i)
        out.push_back({m.items[i].label, m.items[i].data});
    return out;
}

// One menu file and the state menu_setup must leave. A nullopt file means that none is written.
// The result is 1 for a file read to its end, 0 for a missing file, -1 for a first line without
// _MENU, and 2 for a format error further down, where the items before the bad line stay in the
// menu.
struct MenuCase {
    const char* name;
    std::optional<std::string> file;
    int result;
    std::vector<Entry> items;
    const char* heading;  // label of the first item
    const char* button;
};

class MenuFile : public menus_test::MenusTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuFile, ItemsHeadingAndButton) {
    const MenuCase& c = GetParam();
    const std::string path = home.file(".plexa-menu");
    if (c.file) plexa_test::write_file(path, *c.file);
    ui::Menu& menu = *w().base.user.menu();
    EXPECT_EQ(plexa::menu_setup(menu, path), c.result);
    EXPECT_EQ(file_items(menu), c.items);
    EXPECT_EQ(menu.items[0].label, c.heading);
    // The first item is flagged as a heading only when a title was read; with an empty label the
    // flag must be off.
    EXPECT_EQ(menu.items[0].heading, *c.heading != 0);
    EXPECT_EQ(w().base.user.label(), c.button);
    EXPECT_EQ(labels(menu, 1).at(0), "Edit");
    EXPECT_EQ(labels(menu, 1).at(1), "Update");
}

// 1105 bytes with the "long," prefix, so over the limit of 1023. Its first 1023 bytes are "long,"
// and 1018 x's, the longest line still taken.
const std::string kLong = "long," + std::string(1100, 'x');

// The label ends at the first comma that has text before it: ",,Lead,echo x" gives "Lead" and
// "echo x", while later commas and blanks stay in the command. A "#" starts a comment only in the
// first column. The last title read wins, so "B" replaces "A". The NUL case passes its length, 33,
// because a string built from the bare literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, MenuFile,
    ::testing::Values(
        MenuCase{"Missing", std::nullopt, 0, {}, "", "User"},
        MenuCase{"WrongFirstLine", "MENU\nls,ls\n", -1, {}, "", "User"},
        MenuCase{"KeywordsAnywhere",
                 "my _MENU file\nx $BUTTON_NAME,Tools\n$MENU_TITLE,A\nthe $MENU_TITLE,B\n",
                 1,
                 {},
                 "B",
                 "Tools"},
        MenuCase{"CommasInCommands",
                 "_MENU\nList files,ls -l a,b,c\n,,Lead,echo x\nNo command,\nWords, with blanks \n",
                 1,
                 {{"List files", "ls -l a,b,c"},
                  {"Lead", "echo x"},
                  {"No command", ""},
                  {"Words", " with blanks "}},
                 "",
                 "User"},
        MenuCase{"CommentsAndSpacers",
                 "_MENU\n#skip,me\n #kept\n\nlast\n",
                 1,
                 {{" #kept", ""}, {"", ""}, {"last", ""}},
                 "",
                 "User"},
        MenuCase{"KeywordWithoutTextStops",
                 "_MENU\na,echo a\n$BUTTON_NAME\nb,echo b\n",
                 2,
                 {{"a", "echo a"}},
                 "",
                 "User"},
        MenuCase{"TitleWithNothingAfterTheComma",
                 "_MENU\n$MENU_TITLE,T\na,x\n$MENU_TITLE,\nb,y\n",
                 2,
                 {{"a", "x"}},
                 "T",
                 "User"},
        // A line over 1023 bytes, or with a NUL, would run a cut command: it
        // is a format error, with none of it in the menu; a comment of any
        // length is still only a comment.
        MenuCase{"LongLineIsRefused",
                 "_MENU\n#" + kLong + "\nfirst,f\n" + kLong + "\nnext,n\n",
                 2,
                 {{"first", "f"}},
                 "",
                 "User"},
        MenuCase{"LineOf1023BytesIsTaken",
                 "_MENU\n" + kLong.substr(0, 1023) + "\nnext,n\n",
                 1,
                 {{"long", std::string(1023 - 5, 'x')}, {"next", "n"}},
                 "",
                 "User"},
        MenuCase{"NulInALineIsRefused",
                 std::string("_MENU\na,rm -rf build\0/obj\nnext,n\n", 33),
                 2,
                 {},
                 "",
                 "User"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

using UserMenu = menus_test::MenusTest;

// A plain click chooses "Update"; reading again replaces the file's items.
TEST_F(UserMenu, UpdateIsTheDefaultAndTwiceEqualsOnce) {
    ui::Menu& menu = *w().base.user.menu();
    ASSERT_EQ(menu.items.at(static_cast<size_t>(menu.default_item)).label, "Update");
    EXPECT_EQ(menu.title, "");
    EXPECT_FALSE(menu.pinnable);

    menu.choose(menu.default_item);
    EXPECT_EQ(w().base.left_footer(), ".plexa-menu not found");
    home.write(".plexa-menu", "MENU\n");
    menu.choose(menu.default_item);
    EXPECT_EQ(w().base.left_footer(), "Not a valid menu definition file");
    // The title is applied before the faulty last line stops the reading, which is why "Tools" is
    // still the heading at the end of the test.
    home.write(".plexa-menu", "_MENU\n$MENU_TITLE,Tools\na,echo a\n$BUTTON_NAME\n");
    menu.choose(menu.default_item);
    EXPECT_EQ(w().base.left_footer(), "Illegal file format");

    home.write(".plexa-menu", "_MENU\na,echo a\nb,make all\n");
    menu.choose(menu.default_item);
    // A good reading clears the message that the failed one left in the footer.
    EXPECT_EQ(w().base.left_footer(), "");
    const std::vector<std::string> once = labels(menu);
    menu.choose(menu.default_item);
    // Had the second reading appended its items, the labels would end in "a", "b", "a", "b".
    EXPECT_EQ(labels(menu), once);
    // The heading of an earlier reading stays.
    EXPECT_EQ(once, (std::vector<std::string>{"Tools", "Edit", "Update", "a", "b"}));
}

TEST_F(UserMenu, EditWithoutAUserEditorSaysSo) {
    w().text_editor.text_editor.set(6);
    ui::Menu& menu = *w().base.user.menu();
    menu.choose(menu.find("Edit"));
    EXPECT_EQ(w().base.left_footer(), "User editor not specified");
}

TEST_F(UserMenu, StartupMessagesForTheMenuFile) {
    struct Case {
        const char* file;
        const char* board;
    } cases[] = {
        {nullptr, ".plexa-menu not found\n"},
        {"MENU\n", "Not a valid menu definition file\nFirst line of text must be _MENU\n"},
        {"_MENU\n$BUTTON_NAME,\n", "Illegal file format\n"},
        {"_MENU\na,b\n", ""},
    };
    for (const Case& c : cases) {
        // The board's whole text is compared, so each case needs new windows; messages of the case
        // before would otherwise still be there. The last set is left to the fixture's destructor.
        plexa::destroy_windows();
        g_windows = new Windows;
        // Keeps the case without a file independent of its place in the table. When there is no
        // file yet, remove fails and the result is ignored.
        std::remove(home.file(".plexa-menu").c_str());
        if (c.file) home.write(".plexa-menu", c.file);
        plexa::load_user_menu_at_startup();
        EXPECT_EQ(board(), c.board) << (c.file ? c.file : "no file");
    }
}

}  // namespace
