// Every data file the program reads or writes, with something that is no
// regular file in its place (a FIFO, a link to one, a directory, a device, a
// link to nothing): each reader and saver comes back at once, refuses, says
// so where it has a place to say it, and leaves every file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "command/command_fixture.h"
#include "command/command_line.h"
#include "command/history.h"
#include "command/history_status.h"
#include "core/status.h"
#include "menus/bookmark_file.h"
#include "menus/bookmarks.h"
#include "menus/user_menu.h"
#include "settings/list_files.h"
#include "settings/setup_file.h"
#include "support/child_process.h"
#include "tools/send_email.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/bookmark_definition.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/email_addresses.h"
#include "ui/windows/message_board.h"

using plexa_test::TempDir;

namespace {

// The tests put something unwelcome at a data file's path, snapshot the directories, run one
// reader or saver in a child process, and compare both the answer it gives and a second snapshot.
// The first test crosses a table of actions with the kinds of special file. The second crosses
// files of a wrong owner or mode with the readers of lines the program runs. Memory changed in the
// child is gone with it, so each turn starts from the same windows and history. The disk is
// shared, so every turn must remove what it made before the next.
enum class Kind { Fifo, LinkToFifo, Directory, Device, DanglingLink };

const char* kind_name(Kind k) {
    switch (k) {
        case Kind::Fifo:
            return "FIFO";
        case Kind::LinkToFifo:
            return "link to a FIFO";
        case Kind::Directory:
            return "directory";
        case Kind::Device:
            return "device";
        case Kind::DanglingLink:
            return "link to nothing";
    }
    return "";
}

// Puts the kind at path; false when this machine cannot make it.
bool make_special(Kind k, const std::string& path) {
    // Only the two link kinds use this second name: for "/h/commands" the link points at
    // "/h/commands.target". For the dangling link nothing is ever made there.
    const std::string aside = path + ".target";
    switch (k) {
        case Kind::Fifo:
            // A plain open of a FIFO for reading blocks until a writer comes, and none does here,
            // so a reader that opens without care hangs.
            return mkfifo(path.c_str(), 0600) == 0;
        case Kind::LinkToFifo:
            // The link is made only once the FIFO exists. To stat this path is a FIFO and to lstat
            // a link.
            return mkfifo(aside.c_str(), 0600) == 0 && symlink(aside.c_str(), path.c_str()) == 0;
        case Kind::Directory:
            // The comma operator drops the result of write_file and makes the expression true. The
            // file inside lets the snapshot show a directory that was emptied or replaced.
            return mkdir(path.c_str(), 0755) == 0 &&
                   (plexa_test::write_file(path + "/inside", "kept\n"), true);
        case Kind::Device:  // a null device of our own, where a save could do no harm
            // Writes to such a device succeed and vanish, so a saver that took it would report
            // success with nothing stored.
            return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
        case Kind::DanglingLink:
            // A saver that creates its file through the link would make the target, which then
            // shows up as a new entry in the second snapshot.
            return symlink(aside.c_str(), path.c_str()) == 0;
    }
    return false;
}

// Every entry under the directories: its kind, mode, inode, size, link.
std::map<std::string, std::string> snapshot(const std::vector<std::string>& dirs) {
    // Keyed by path, so two snapshots compare equal whatever order the directory listing came in.
    std::map<std::string, std::string> out;
    for (const std::string& dir : dirs) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            struct stat st;
            // With lstat a link is recorded as itself and not as what it points to, and a dangling
            // one still gets an entry. An entry that can't be examined is left out.
            if (lstat(e.path().c_str(), &st) != 0) continue;
            // The inode shows a file replaced by another of the same content and mode, as a write
            // to a temporary name and a rename would do.
            std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                               std::to_string(st.st_size);
            if (S_ISLNK(st.st_mode))
                what += " -> " + std::filesystem::read_symlink(e.path()).string();
            // Contents are read from regular files only, since opening a FIFO here would block the
            // test itself.
            if (S_ISREG(st.st_mode)) what += " " + plexa_test::read_file(e.path());
            out[e.path()] = what;
        }
        struct stat st;
        // The iterator doesn't yield the directory it starts from, so its mode is added here. Its
        // size is left out of the comparison.
        if (stat(dir.c_str(), &st) == 0) out[dir] = std::to_string(st.st_mode);
    }
    return out;
}

class SpecialFiles : public plexa_test::CommandTest {};

TEST_F(SpecialFiles, NeverWaitedOnNorChanged) {
    Windows& w = W();
    // Each row: the path it uses, what it does, and whether what it says
    // must name the file as no regular file. An action answers "" when it
    // took the file, else what it said or returned.
    struct Row {
        const char* name;
        // Called afresh on each turn, with the fixture's directories known by then.
        std::function<std::string()> path;
        // Gets the path just made. Rows that ignore the argument call code that works out the same
        // path from the home or start-up directory.
        std::function<std::string(const std::string&)> run;
        bool names_file;
    };
    // The inner lambda outlives this call, so it copies the name pointer, which points at a string
    // literal.
    auto in_home = [&](const char* name) { return [this, name] { return home.file(name); }; };
    auto board = [&w] { return w.message_board.pane.text(); };
    // The number in front keeps a refusal from looking like success when no reason was given: 0
    // with an empty reason becomes "0 ", which is not "".
    auto code = [](int r, const std::string& why) {
        return r == 1 ? std::string() : std::to_string(r) + " " + why;
    };
    const Row rows[] = {
        {"setup file at start-up", [this] { return startup.file("Plexa.setup"); },
         [&](const std::string&) {
             int r = plexa::load_setup_at_startup(startup.path(), home.path());
             return r == 1 ? std::string() : board();
         },
         true},
        {"setup file loaded by name", in_home("other.setup"),
         [&](const std::string& p) {
             std::string why;
             int r = plexa::load_setup(p, &why);
             return code(r, why);
         },
         true},
        {"setup file saved", [this] { return startup.file("Plexa.setup"); },
         [&](const std::string&) {
             plexa::Setup_menu_save();
             return w.base.left_footer();
         },
         true},
        {"history file at start-up", in_home(".plexa-history"),
         [&](const std::string&) {
             plexa::load_history_at_startup();
             // An empty file_loaded means no history was taken, and the board's text is then the
             // answer. If the board is silent as well, the row fails.
             return w.history_setup.file_loaded.empty() ? board() : std::string();
         },
         true},
        {"history saved after a command", in_home(".plexa-history"),
         [&](const std::string&) {
             plexa::record_command("make all");
             return w.base.left_footer();
         },
         true},
        {"history saved", in_home(".plexa-history"),
         [&](const std::string& p) {
             // The history gets a row first, so that the save has something to write.
             plexa::append_history_row(history(), "ls -l");
             std::string why;
             return plexa::save_history(history(), p, &why) ? std::string() : "0 " + why;
         },
         true},
        {"history side file read", in_home(".plexa-history.status"),
         [](const std::string& p) {
             // There is no message to return here, so a fixed word stands for the refusal and
             // names_file is false.
             return plexa::read_history_status(p).empty() ? "nothing" : "";
         },
         false},
        {"history side file appended", in_home(".plexa-history.status"),
         [](const std::string& p) {
             return plexa::append_history_status(p, 0, "/", "ls -l") ? "" : "refused";
         },
         false},
        {"menu file", in_home(".plexa-menu"),
         [&](const std::string& p) {
             ui::Menu menu;
             std::string why;
             int r = plexa::menu_setup(menu, p, &why);
             return code(r, why);
         },
         true},
        {"bookmarks read", in_home("bookmarks"),
         [&](const std::string& p) {
             w.bookmarks.bookmark_file.set(p);
             plexa::BookmarksWindowUpdate();
             // Success is known only by this exact footer. Any other text counts as the refusal
             // and must name the file.
             return w.bookmarks.left_footer() == "Bookmark menu updated"
                        ? std::string()
                        : w.bookmarks.left_footer();
         },
         true},
        {"bookmark added", in_home("bookmarks"),
         [&](const std::string& p) {
             w.bookmarks.bookmark_file.set(p);
             w.bookmark_definition.bookmark_name.set("tmp");
             w.bookmark_definition.bookmarked_file.set("/tmp");
             plexa::BookmarkDefinitionAdd();
             return w.bookmark_definition.left_footer();
         },
         true},
        {"bookmark file made", in_home("bookmarks"),
         [](const std::string& p) { return plexa::GenerateNewBookmarkFile(p) == 1 ? "" : "0"; },
         false},
        {"commands file", in_home("commands"),
         [&](const std::string& p) {
             std::string why;
             int r = plexa::load_list(w.command_list.list, p, &why);
             return code(r, why);
         },
         true},
        {"address book loaded", in_home(".email-addresses"),
         [&](const std::string&) {
             plexa::EmailAddressesLoad(w.email_addresses);
             const std::string& footer = w.email_addresses.left_footer();
             // An empty footer with an empty list answers "nothing", which passes only for the
             // dangling link, where the file need not be named. An empty footer with rows in the
             // list answers "", which means taken.
             return footer.empty() && w.email_addresses.list.size() == 0 ? "nothing" : footer;
         },
         true},
        {"address book saved", in_home(".email-addresses"),
         [&](const std::string&) {
             // Gives the save a row to lose if it were to write through the special file.
             w.email_addresses.list.insert(-1, "someone@localhost");
             plexa::EmailAddressesSave(w.email_addresses);
             return w.email_addresses.left_footer();
         },
         true},
        {"status file", in_home(".plexa-status0"),
         [](const std::string& p) {
             plexa::ShellStatus s;
             return plexa::read_status_file(p, s) ? "" : "unread";
         },
         false},
        {"text pane stored", in_home("notes"),
         [](const std::string& p) {
             ui::TextPane pane("notes", 4, 20);
             pane.set_text("notes\n");
             return pane.store(p) ? "" : "refused";
         },
         false},
    };
    const Kind kinds[] = {Kind::Fifo, Kind::LinkToFifo, Kind::Directory, Kind::Device,
                          Kind::DanglingLink};
    for (Kind k : kinds) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind_name(k)) + " at the " + row.name);
            const std::string path = row.path();
            if (!make_special(k, path)) {
                EXPECT_EQ(k, Kind::Device) << "cannot make it";
                continue;  // a device needs root on a file system that allows one
            }
            // Taken after the special file is made, so the file itself is among the things that
            // must not change.
            const auto before = snapshot({home.path(), startup.path()});
            // A reader that waits is ended after a while: "child died".
            const std::string said = plexa_test::run_in_child([&] {
                // The alarm's signal ends the child alone, and the parent goes on to report the
                // failure.
                alarm(20);
                // The prefix tells an empty answer from no answer at all: "said:" alone means the
                // file was taken, and text without the prefix means the child didn't finish.
                return "said:" + row.run(path);
            });
            ASSERT_TRUE(said.starts_with("said:")) << said;
            const std::string what = said.substr(5);
            EXPECT_NE(what, "") << "taken as a file";
            // A dangling link need only be refused. The others must give the full path, as in
            // "/h/commands is not a regular file".
            if (row.names_file && k != Kind::DanglingLink) {
                EXPECT_NE(what.find(path + " is not a regular file"), std::string::npos) << what;
            }
            EXPECT_EQ(snapshot({home.path(), startup.path()}), before);
            // remove_all takes the directory with its content but removes a link without following
            // it, so the target goes separately. Removing a target that isn't there is no error.
            std::filesystem::remove_all(path);
            std::filesystem::remove(path + ".target");
        }
    }
}

// The files whose lines the program runs, put there by another user or
// open to others' writes: refused with the file and the reason on the
// Message Board or in the footer, not read, not rewritten.
TEST_F(SpecialFiles, PlantedFilesAreNotObeyed) {
    // Root can read these files whatever their mode, so a refusal has to come from the program's
    // own check and not from a failed open.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
    Windows& w = W();
    const uid_t other = plexa_test::unprivileged_uid();
    // Each plant breaks one rule: the first has a harmless mode but a foreign owner, the other two
    // belong to the running user but have a write bit too many.
    const struct {
        const char* name;
        uid_t owner;
        mode_t mode;
        const char* reason;
    } plants[] = {
        {"another user's", other, 0644, " is owned by another user"},
        {"writable by all", 0, 0666, " is writable by group or others"},
        {"writable by another group", 0, 0664, " is writable by group or others"},
    };
    const struct {
        const char* name;
        const char* file;
        const char* content;
        std::function<std::string()> run;
        const char* message;
        const char* kept;  // what the child ends its answer with: the rows it holds
    } readers[] = {
        {"history at start-up", ".plexa-history", "$PLEXA_HISTORY\nrm -rf ~\n",
         [&] {
             plexa::load_history_at_startup();
             return w.message_board.pane.text();
         },
         "Not a valid history file: ", "|0"},
        {"history saved", ".plexa-history", "$PLEXA_HISTORY\nrm -rf ~\n",
         [&] {
             // The command joins the history in memory although the save is refused, hence one row
             // in the expected ending.
             plexa::record_command("make all");
             return w.base.left_footer();
         },
         "Can't save history file: ", "|1"},
        {"menu at start-up", ".plexa-menu", "_MENU\nclean,rm -rf ~\n",
         [&] {
             w.base.user.set_menu(plexa::make_user_menu(&w.base));
             plexa::load_user_menu_at_startup();
             // The count is put last in the answer, so three items and an empty history make it
             // end in "3|0".
             const size_t items = w.base.user.menu()->items.size();
             return w.message_board.pane.text() + std::to_string(items);
         },
         "Not a valid menu definition file: ", "3|0"},
    };
    for (const auto& plant : plants) {
        for (const auto& reader : readers) {
            SCOPED_TRACE(std::string(plant.name) + " " + reader.name);
            const std::string path = home.file(reader.file);
            plexa_test::write_file(path, reader.content);
            ASSERT_EQ(chown(path.c_str(), plant.owner, plexa_test::unprivileged_gid()), 0);
            // Set explicitly because the umask may strip write bits from a newly created file.
            ASSERT_EQ(chmod(path.c_str(), plant.mode), 0);
            const auto before = snapshot({home.path()});
            const std::string said = plexa_test::run_in_child([&] {
                const std::string out = reader.run();
                // Counted inside the child, as the parent's history never sees what was loaded
                // there.
                return out + "|" + std::to_string(history().size());
            });
            // For example "Can't save history file: /h/.plexa-history is writable by group or
            // others".
            const std::string told = reader.message + path + plant.reason;
            EXPECT_NE(said.find(told), std::string::npos) << said;
            // Nothing of the file was taken: no history row but the new
            // command, no menu item but the menu's own three.
            EXPECT_TRUE(said.ends_with(reader.kept)) << said;
            // The refusal must not echo the file's lines either.
            EXPECT_EQ(said.find("rm -rf"), std::string::npos) << said;
            EXPECT_EQ(snapshot({home.path()}), before);
            unlink(path.c_str());
        }
    }
}

}  // namespace
