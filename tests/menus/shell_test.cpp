// Menu and bookmark items typing into a real shell in the terminal pane.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/status.h"
#include "menus/bookmark_file.h"
#include "menus/bookmarks.h"
#include "support/program.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"

using plexa_test::headless;
using plexa_test::Program;

namespace {

TEST(MenusInTheShell, BookmarksAndUserItemsTypeTheirCommands) {
    Program p("/bin/bash", {{".bash_profile", "PS1='$ '\n"},
                            {".plexa-menu", "_MENU\nSay,echo made-by-$((6*7))\n"}});
    Windows& w = p.w();
    EXPECT_EQ(p.board().find(".plexa-menu not found"), std::string::npos);
    EXPECT_NE(p.board().find("Illegal commands directory\n"), std::string::npos);
    EXPECT_NE(p.board().find("Bookmarks file not specified\n"), std::string::npos);
    ASSERT_TRUE(p.status_file_has("C:" + p.startup().path())) << w.base.term.screen_text();
    headless().advance(5000);

    plexa_test::TempDir target;
    const std::string dir = target.path() + "/a dir";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::string script = target.path() + "/run it.sh";
    target.write("run it.sh", "#!/bin/sh\necho \"$1\" > " + target.path() + "/ran\n");
    chmod(script.c_str(), 0755);
    const std::string bm = p.home().file("bm");
    ASSERT_EQ(plexa::GenerateNewBookmarkFile(bm), 1);
    ASSERT_EQ(plexa::AddNewBookmark(bm, "there", dir, plexa::kDirectoryBookmark), 1);
    ASSERT_EQ(plexa::AddNewBookmark(bm, "run", script, plexa::kScriptBookmark), 1);
    ASSERT_EQ(plexa::SetupBookmarksMenu(bm), 1);
    ui::Menu& bookmarks = *w.base.bm.menu();

    // A directory: "cd" into it, and "Cwd:" follows once the timer fires.
    bookmarks.items[plexa::kDirectoryBookmark].pullright->choose(0);
    ASSERT_TRUE(p.status_file_has("C:" + dir)) << w.base.term.screen_text();
    headless().advance(500);
    EXPECT_EQ(w.base.cwd.value(), dir);

    // A script: left on the input line for the user to complete.
    bookmarks.items[plexa::kScriptBookmark].pullright->choose(0);
    ASSERT_TRUE(p.screen_shows("$ '" + script + "'")) << w.base.term.screen_text();
    w.base.term.ttysw_input(" completed\n");
    ASSERT_TRUE(headless().wait_for([&] {
        return plexa_test::read_file(target.path() + "/ran") == "completed\n";
    })) << w.base.term.screen_text();

    // A user item: its command as written, run by the shell.
    ui::Menu& user = *w.base.user.menu();
    user.choose(user.find("Say"));
    EXPECT_TRUE(p.screen_shows("made-by-42")) << w.base.term.screen_text();
}

}  // namespace
