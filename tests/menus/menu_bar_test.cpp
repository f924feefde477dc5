// Every menu of the tool with its title, pin title and items in order, and
// the openers placing windows beside the base window.
#include "menus/menu_bar.h"

#include <algorithm>

#include "menus/bookmarks.h"
#include "menus_fixture.h"
#include "support/desktop_sandbox.h"
#include "ui/window.h"
#include "ui/windows/base_window.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/define_label.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/file_tree_setup.h"
#include "ui/windows/function_keys.h"
#include "ui/windows/help_text_buttons.h"
#include "ui/windows/message_board.h"
#include "ui/windows/notebook.h"
#include "ui/windows/process_information.h"
#include "ui/windows/remote_file_transfer.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/send_email.h"
#include "ui/windows/status_display.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/usb_memory.h"
#include "ui/windows/user_buttons.h"

using menus_test::labels;

namespace {

using MenuBar = menus_test::MenusTest;

// Drives the menus through the ui objects, without a shell. One test holds a table of expected
// menus against the installed ones, another chooses items and compares where windows land with
// where the base window stands, and two follow Help items to the notice, the message board and the
// files opened. The rows of both tables carry functions that pick a member out of the Windows
// passed in, so each is resolved against the fixture's windows when its loop gets there. Items are
// chosen by label: find() gives what choose() takes.
struct MenuRow {
    const char* where;
    ui::MenuButton& (*button)(Windows&);
    const char* title;
    bool pinnable;
    // Compared only when pinnable is true; the "" in the other rows is a filler.
    const char* pin_title;
    // The complete list of labels, in order. An empty list still demands that the menu exists.
    std::vector<std::string> items;
};

// The lambda captures nothing, so it converts to the plain function pointer in MenuRow. The
// spelled-out reference return type matters: without it the return type would be deduced as a
// value and the button copied. The argument may be a path, such as base.help.
#define BUTTON(member) [](Windows& w) -> ui::MenuButton& { return w.member; }

TEST_F(MenuBar, EveryMenuWithItsItemsInOrder) {
    // Just the header line and no bookmarks. That is why the Bookmarks row lists its seven kinds
    // while "Set Dir" and "Set Root" are expected empty.
    home.write("bm", "$PLEXA_BOOKMARKS\n");
    ASSERT_EQ(plexa::SetupBookmarksMenu(home.file("bm")), 1);
    const MenuRow rows[] = {
        {"Help",
         BUTTON(base.help),
         "Help",
         true,
         "Help",
         {"To Get Started", "About", "User Guide", "Buttons"}},
        {"Setup",
         BUTTON(base.setup),
         "Setup",
         true,
         "Setup",
         {"Save Setup", "Bookmarks", "ClearCase", "Command List", "Command History",
          "Default Settings", "Environment", "File Tree Browser", "Function Keys", "Label",
          "Process", "Remote Hosts", "Remote File Transfer", "Status Display", "Text Editor",
          "User Buttons"}},
        {"Browse",
         BUTTON(base.browse),
         "Browse",
         true,
         "Browse",
         {"File Tree", "File Tree Full Size", "File List", "Command History", "Message Board",
          "Notebook", "Send Email", "USB Memory"}},
        {"Bookmarks",
         BUTTON(base.bm),
         "Bookmarks",
         false,
         "",
         {"Directories", "Sources", "Executables", "Scripts", "HTML", "PDF", "Other"}},
        {"Edit", BUTTON(base.edit), "Edit", true, "Edit", {"Setup", "Current", "Home", "Startup"}},
        {"User", BUTTON(base.user), "", false, "", {"", "Edit", "Update"}},
        {"File Operations",
         BUTTON(file_list.file),
         "File Operations",
         true,
         "File Operations",
         {"Set Directory", "Get Directory", "Generate File List", "Remove", "Select", "Copy Remote",
          "Copy", "Rename", "Open PDF", "Open HTML"}},
        {"Load", BUTTON(file_list.load), "Load", true, "Load", {"Command", "Setup"}},
        {"Set Dir", BUTTON(file_list.bm), "Set Dir", false, "", {}},
        {"Set Root", BUTTON(file_tree.bm), "Set Root", false, "", {}},
        {"Select Root",
         BUTTON(file_tree.select),
         "Select Root",
         true,
         "Select Root",
         {"Current", "Parent", "Selected", "Home"}},
    };
    for (const MenuRow& r : rows) {
        ui::Menu* m = r.button(w()).menu();
        // Stops the whole test, since the lines below dereference the menu; the later checks only
        // record a failure and let the remaining rows run.
        ASSERT_NE(m, nullptr) << r.where;
        EXPECT_EQ(m->title, r.title) << r.where;
        EXPECT_EQ(m->pinnable, r.pinnable) << r.where;
        if (r.pinnable) {
            EXPECT_EQ(m->pin_title, r.pin_title) << r.where;
        }
        // Compares whole vectors, so an added, dropped or moved item fails; a new menu item needs
        // its label put at the same place in the table.
        EXPECT_EQ(labels(*m), r.items) << r.where;
    }
    // Kept out of the table because it is checked by item count rather than by labels, and because
    // it is pinnable with an empty pin title.
    ui::Menu* ff = w().file_list.clearcase.menu();
    ASSERT_NE(ff, nullptr);
    EXPECT_TRUE(ff->pinnable);
    EXPECT_EQ(ff->pin_title, "");
    EXPECT_EQ(ff->items.size(), 8u);
}

TEST_F(MenuBar, OpenersFollowTheBaseWindow) {
    struct Opener {
        const char* menu;
        const char* item;
        ui::Window& (*window)(Windows&);
        // Expected offset of the opened window from the base window's corner. With the base at
        // 200,150, an offset of 740,100 means the window must be at 940,250.
        int dx, dy;
    };
// Returning ui::Window& lets windows of different classes share one function pointer type.
#define WIN(member) [](Windows& w) -> ui::Window& { return w.member; }
    const Opener openers[] = {
        {"Help", "Buttons", WIN(help_buttons), 46, 80},
        {"Setup", "Bookmarks", WIN(bookmarks), 740, 100},
        {"Setup", "ClearCase", WIN(clearcase_setup), 740, 100},
        {"Setup", "Command List", WIN(command_list_setup), 740, 100},
        {"Setup", "Command History", WIN(history_setup), 740, 100},
        {"Setup", "Default Settings", WIN(defaults), 740, 100},
        {"Setup", "Environment", WIN(environment), 740, 100},
        {"Setup", "File Tree Browser", WIN(file_tree_setup), 740, 100},
        {"Setup", "Function Keys", WIN(function_keys), 740, 100},
        {"Setup", "Label", WIN(define_label), 740, 100},
        {"Setup", "Process", WIN(process_info), 740, 100},
        {"Setup", "Remote Hosts", WIN(remote_hosts), 740, 100},
        {"Setup", "Remote File Transfer", WIN(remote_transfer), 740, 100},
        {"Setup", "Status Display", WIN(status_display), 740, 100},
        {"Setup", "Text Editor", WIN(text_editor), 740, 100},
        {"Setup", "User Buttons", WIN(user_buttons), 740, 100},
        {"Browse", "File Tree", WIN(file_tree), 740, 0},
        {"Browse", "File List", WIN(file_list), 740, 100},
        {"Browse", "Command History", WIN(history), 740, 100},
        {"Browse", "Message Board", WIN(message_board), 740, 100},
        {"Browse", "Notebook", WIN(notebook), 740, 100},
        {"Browse", "Send Email", WIN(send_email), 740, 100},
        {"Browse", "USB Memory", WIN(usb), 740, 100},
    };
    BaseWindow& base = w().base;
    // A name other than "Help" or "Setup" falls through to Browse, so rows for a further menu need
    // their own branch here.
    auto menu_of = [&](const std::string& m) -> ui::Menu& {
        return *(m == "Help" ? base.help : m == "Setup" ? base.setup : base.browse).menu();
    };
    for (const Opener& o : openers) {
        ui::Menu& m = menu_of(o.menu);
        ui::Window& win = o.window(w());
        // At 0,0 the window's position is the bare offset; at 200,150 it must shift along with the
        // base. Help's "Buttons" goes from 46,80 to 246,230.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{200, 150}}) {
            move_base(x, y);
            // A second opening only moves the window back to its place.
            win.move(5, 5);
            // Comes after move_base, as the position expected below is counted from where the base
            // stands now.
            m.choose(m.find(o.item));
            EXPECT_TRUE(win.shown()) << o.item;
            EXPECT_EQ(win.x(), x + o.dx) << o.menu << " > " << o.item;
            EXPECT_EQ(win.y(), y + o.dy) << o.menu << " > " << o.item;
        }
    }

    // The full size tree sits over the base window; "File Tree" makes it
    // small again.
    ui::Menu& browse = *base.browse.menu();
    // The base window is still at 200,150 from the last round of the loop, hence the coordinates
    // below.
    browse.choose(browse.find("File Tree Full Size"));
    EXPECT_EQ(w().file_tree.x(), 200);
    EXPECT_EQ(w().file_tree.y(), 150);
    EXPECT_EQ(w().file_tree.width(), 1267);
    EXPECT_EQ(w().file_tree.height(), 986);
    browse.choose(browse.find("File Tree"));
    EXPECT_EQ(w().file_tree.width(), 1000);
    EXPECT_EQ(w().file_tree.height(), 650);
}

TEST_F(MenuBar, HelpMenu) {
    ui::Menu& help = *w().base.help.menu();
    help.choose(help.find("About"));
    // Must hold before the first notice is read by index.
    ASSERT_EQ(plexa_test::headless().notices.size(), 1u);
    const auto& about = plexa_test::headless().notices[0];
    EXPECT_EQ(about.lines.at(0), "Plexa Command Tool (Mac OS X) v9.90");
    EXPECT_NE(std::find(about.lines.begin(), about.lines.end(), "Updated: 21 June 2009"),
              about.lines.end());
    EXPECT_EQ(about.yes, "Close");
    EXPECT_EQ(about.no, "");

    // The help files installed in the data directory, with the default
    // applications when the variables name none.
    unsetenv("DEFAULT_EDITOR");
    unsetenv("MANUALS");
    unsetenv("OPENHTML");
    plexa::plexa_home = "/usr/share/plexa";
    help.choose(help.find("To Get Started"));
    EXPECT_EQ(board(), "xdg-open '/usr/share/plexa/help/Plexa.intro'\n");
    // Empties the board, so that the next comparison sees the second command alone.
    w().message_board.pane.reset();
    // The board is expected to show the variable's name, not its value, so "true" does not appear
    // in the text below.
    setenv("OPENHTML", "true", 1);
    help.choose(help.find("User Guide"));
    EXPECT_EQ(board(), "$OPENHTML '/usr/share/plexa/help/guide/index.html'\n");

    const HelpTextButtons& b = w().help_buttons;
    EXPECT_EQ(b.title(), "Help Text Buttons");
    std::vector<std::string> texts;
    for (const ui::Label& l : b.lines) texts.push_back(l.label());
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "Clear screen", "Directory up (cd ..)",
                  "Open selected directory (cd \"selection\")", "Edit selected file",
                  "Execute selected file in foregoround", "Execute selected file in background",
                  "Copy selection to command line", "Save selection as bookmark",
                  "Open floating command line", "Set pre command", "Copy selection to notebook",
                  "Set window size wide", "Set window size normal", "Set window size tall"}));
    // Each line beside the picture of the icon it tells of, top to bottom.
    std::vector<const ui::Control*> column;
    for (const ui::Control* c : w().base.icons.children()) column.push_back(c);
    // Guards the indexing below: one icon for each help line, paired purely by position.
    ASSERT_EQ(column.size(), static_cast<size_t>(HelpTextButtons::kLines));
    for (int i = 0; i < HelpTextButtons::kLines; ++i) {
        const auto* icon = dynamic_cast<const ui::Button*>(column[static_cast<size_t>(i)]);
        ASSERT_NE(icon, nullptr);
        // Two missing images would compare equal on the next line, so a null one is ruled out
        // first.
        EXPECT_NE(b.lines[i].image, nullptr) << texts[static_cast<size_t>(i)];
        // Compares pointers: the line must share the icon's own image, not hold a lookalike.
        EXPECT_EQ(b.lines[i].image, icon->image()) << texts[static_cast<size_t>(i)];
    }
}

// The Help items open the files of the project's data directory, the
// directory make run and the launcher name in PLEXA_HOME, through a real
// xdg-open whose default application records what it gets.
TEST_F(MenuBar, HelpOpensTheDataDirectoryFilesWithTheDefaultApplication) {
    plexa_test::DesktopSandbox desktop;
    desktop.record({"text/plain", "text/html"});
    for (const char* v : {"DEFAULT_EDITOR", "MANUALS", "OPENHTML"}) unsetenv(v);
    // Joined at compile time, so PLEXA_SOURCE_DIR has to be a string literal.
    plexa::plexa_home = PLEXA_SOURCE_DIR "/data";
    ui::Menu& help = *w().base.help.menu();
    help.choose(help.find("To Get Started"));
    help.choose(help.find("User Guide"));
    const std::string intro = plexa::plexa_home + "/help/Plexa.intro";
    const std::string guide = plexa::plexa_home + "/help/guide/index.html";
    // The board has the commands in the order chosen, even though the log may fill in the other
    // order.
    EXPECT_EQ(board(), "xdg-open '" + intro + "'\n" + "xdg-open '" + guide + "'\n");
    // The two open in either order: each is its own background command.
    std::string got;
    ASSERT_TRUE(plexa_test::headless().wait_for(
        [&] {
            got = plexa_test::read_file(desktop.log());
            // Each path is logged with a newline, hence the 2. Waiting for the full length avoids
            // checking a log that has only one of the files.
            return got.size() >= intro.size() + guide.size() + 2;
        },
        20000))
        << got;
    EXPECT_NE(got.find(intro + "\n"), std::string::npos) << got;
    EXPECT_NE(got.find(guide + "\n"), std::string::npos) << got;
}

}  // namespace
