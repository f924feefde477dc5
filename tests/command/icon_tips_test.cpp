// An icon button's tooltip says what a click on it does: each button is
// pressed, its effect checked, and its tooltip must name that effect.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/default_settings.h"

namespace {

class IconTips : public plexa_test::CommandTest {};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST_F(IconTips, BaseWindowTipsNameWhatTheButtonDoes) {
    BaseWindow& b = w().base;
    ui::TermPane& term = b.term;
    const int width = b.width();
    const struct {
        ui::Button& button;
        std::vector<const char*> words;  // each must be in the tooltip
        std::function<void()> before;
        std::function<void()> check;
        std::function<void()> act = {};  // what the user does; a click by default
    } cases[] = {
        {b.large_font,
         {"clear", "terminal", "scrollback"},
         [&] {
             for (int i = 0; i < 60; ++i) term.ttysw_output("line " + std::to_string(i) + "\r\n");
             ASSERT_GT(term.scrollback_lines(), 0);
         },
         [&] {
             EXPECT_EQ(term.scrollback_lines(), 0);
             EXPECT_EQ(term.screen_text().find("line"), std::string::npos);
         }},
        {b.small_font,
         {"window", "tall"},
         [] {},
         [&] {
             EXPECT_EQ(b.height(), 840);
             EXPECT_EQ(b.width(), width);
         }},
        {b.move_button,
         {"move", "half-typed", "shell line", "command line"},
         [&] {
             w().defaults.look_for_delimiter.set(0);
             w().defaults.prompt.set("$");
             term.ttysw_output("\r\n$ make all");
         },
         [&] { EXPECT_EQ(b.command_line.value(), "make all"); }},
        // The history icon's job is its menu, the history as it is now.
        {b.history,
         {"history", "menu", "newest"},
         [&] {
             w().history.list.insert(-1, "ls");
             w().history.list.insert(-1, "make all");
         },
         [&] {
             ui::Menu* m = b.history.open_menu();
             ASSERT_NE(m, nullptr);
             ASSERT_EQ(m->items.size(), 3u);
             EXPECT_EQ(m->items[1].label, "make all");
         },
         [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button.tip());
        c.before();
        if (c.act)
            c.act();
        else
            c.button.press();
        c.check();
        for (const char* word : c.words)
            EXPECT_NE(lower(c.button.tip()).find(word), std::string::npos) << word;
    }
}

}  // namespace
