/*
 * Lists a directory in a window and turns clicks and buttons there into a new listing, an editor
 * run, a cd in the user's shell or a look at a file's first lines. After start-up, listings go
 * through relist(), which fills the rows and answers with a result code; its callers then pick the
 * footer message and, on success, write the directory field. Three things have to agree: the rows,
 * the directory field their names are joined to, and listed_dir, which tells whether a picked file
 * name still belongs to the rows.
 */
#include "filelist/browser.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/editor.h"
#include "core/globals.h"
#include "core/openers.h"
#include "core/pane_text.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "filelist/file_status.h"
#include "filelist/listing.h"
#include "filelist/shell_words.h"
#include "files/safe_read.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/windows/base_window.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_status.h"
#include "ui/windows/message_board.h"
#include "ui/windows/plot_setup.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// Going up or down by double click.
void enter(FileListBrowser& w, const std::string& path) {
    int count = 0;
    switch (relist(w, path, count)) {
        case kListed:
        case kCloseFailed:
            // Written after the listing succeeded: when the directory can't be opened, the field
            // still names the previous one, and row names go on being joined to that.
            w.directory.set(path);
            w.file_name.set("");
            show_count(w, count);
            break;
        case kCantOpen:
            w.set_left_footer("Can't open directory");
            break;
        case kTooMany:
            w.set_left_footer("Too many files to sort");
            delete_all(w.list);
            break;
    }
}

// Home, Config Spec Directory and Current Directory: success only on 0, and
// the list keeps its rows otherwise.
void list_source(FileListBrowser& w, const std::string& path, const char* failure) {
    int count = 0;
    if (relist(w, path, count) == kListed) {
        w.directory.set(path);
        w.file_name.set("");
        show_count(w, count);
    } else {
        w.set_left_footer(failure);
    }
}

// The path is quoted with sh_word() because run_system() hands the line to /bin/sh, whatever shell
// the user has. Passing w sends the report of a failed editor to this window's footer.
void edit_file(FileListBrowser& w, const std::string& name) {
    run_system(editor_command(sh_word(join_path(w.directory.value(), name))), true, &w);
}

}  // namespace

// An empty answer means failure with the footer already set, so a caller just returns. stat()
// follows symbolic links, so a link to a directory is accepted.
std::string picked_directory(FileListBrowser& w) {
    std::string path = join_path(w.directory.value(), w.file_name.value());
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        w.set_left_footer("Illegal directory");
        return {};
    }
    if (!S_ISDIR(st.st_mode)) {
        w.set_left_footer("Not a directory");
        return {};
    }
    return path;
}

// Refills the rows and hands back the result code of add_name_to_list(), leaving messages and the
// directory field to the caller. The list is hidden while it fills and shown again whatever the
// result.
int relist(FileListBrowser& w, const std::string& path, int& count) {
    int result;
    {
        ui::BusyWhile busy(w);
        w.list.set_shown(false);
        result = add_name_to_list(w.list, path, count);
        w.list.set_shown(true);
    }
    if (result == kListed || result == kCloseFailed) {
        // A file picked in the directory listed before is not in this one.
        if (path != w.listed_dir) w.file_name.set("");
        // Kept apart from the directory field, which can hold text not listed yet. The comparison
        // above is of plain text, so "/a" and "/a/" count as different directories.
        w.listed_dir = path;
    }
    w.list.select(0, false);
    return result;
}

void show_count(FileListBrowser& w, int count) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Number of files displayed: %d", count);
    w.set_right_footer(buf);
}

// A single click fills the name fields and the file status; a double click goes on to enter a
// directory or start the editor. Without a user editor even a single click stops at the message.
void File_manager_list(FileListBrowser& w, int row, const ClickEvent& ev) {
    w.clear_footer();
    W().file_status.file_name.set("");
    if (user_editor_missing()) {
        w.set_left_footer("User editor not specified");
        return;
    }
    if (row < 0 || row >= w.list.size()) return;
    const std::string text = w.list.text(row);
    if (row != 0) {
        w.file_name.set(text);
        const std::string path = join_path(w.directory.value(), text);
        W().file_status.file_name.set(path);
        GetFilePermissions(w, path);
        GetFileStatus(w, path, text);
    } else {
        w.file_name.set("..");
    }
    if (!doubleclick(ev, row)) return;

    ui::BusyWhile busy(w);
    const std::string& dir = w.directory.value();
    if (row == 0) {
        // Only the go-up row goes up: a file may be named "..x".
        std::string up = getdirname(dir);
        // When getdirname() leaves nothing, the root is listed, so enter() does not get an empty
        // path.
        enter(w, up.empty() ? "/" : up);
    } else if (size_t slash = text.rfind('/'); slash != std::string::npos) {
        // A file name can't contain a slash, so one in the row marks a directory. For "src/" the
        // slash is at 3 and substr(0, 3) gives "src", which is joined to the current directory.
        enter(w, join_path(dir, text.substr(0, slash)));
    } else {
        edit_file(w, text);
    }
}

void File_manager_directory(FileListBrowser& w) {
    w.clear_footer();
    if (w.directory.empty()) {
        w.set_left_footer("Directory not defined");
        return;
    }
    std::string path = w.directory.value();
    if (path.find_first_of("~$") != std::string::npos) {
        path = expand_path(path);
        if (path.empty()) {
            w.set_left_footer("Illegal file name");
            return;
        }
    }
    int count = 0;
    switch (relist(w, path, count)) {
        case kListed:
        case kCloseFailed:
            // The field now shows the expanded path, while a failure leaves what was typed. The
            // picked file name is not cleared here: relist() drops it when the directory changed,
            // so listing the same one again keeps it.
            w.directory.set(path);
            show_count(w, count);
            break;
        case kCantOpen:
            w.set_left_footer("Can't open directory");
            break;
        case kTooMany:
            w.set_left_footer("To many files");
            delete_all(w.list);
            break;
    }
}

void Filemanger_home(FileListBrowser& w) {
    w.clear_footer();
    if (home_dir.empty()) {
        w.set_left_footer("Home directory not specified");
        return;
    }
    list_source(w, home_dir, "Can't set home directory");
}

// Lists the directory a field names, with the field's own messages.
static void list_field(FileListBrowser& w, const ui::Text& field, const char* unset,
                       const char* cant) {
    w.clear_footer();
    if (field.empty()) {
        w.set_left_footer(unset);
        return;
    }
    list_source(w, expand_path(field.value()), cant);
}

void FileListConfigSpecDir(FileListBrowser& w) {
    list_field(w, W().clearcase_setup.config_spec_dir, "Config spec directory not specified",
               "Can't set config spec directory");
}

// Goes by the "Cwd:" field, which holds what the shell last reported; while another program has
// the pane, that may not be where this program is.
void FileListBrowserSetCurrent(FileListBrowser& w) {
    list_field(w, W().base.cwd, "Current directory not specified", "Can't set current directory");
}

void File_manager_set_directory(FileListBrowser& w) {
    w.clear_footer();
    if (w.directory.empty() || w.file_name.empty()) {
        w.set_left_footer("Directory name not defined");
        return;
    }
    std::string path = picked_directory(w);
    if (path.empty()) return;
    // Quoted with shell_word(), not sh_word(), since the user's own shell reads this line; the
    // newline makes it run. The timer then reads the status file after 500 ms, giving the prompt
    // hook time to rewrite it with the new directory.
    type_into_shell("cd " + shell_word(path) + "\n");
    SetupTimer(500);
}

void FileListBrowserHead(FileListBrowser& w) {
    w.clear_footer();
    if (w.directory.empty()) {
        w.set_left_footer("Directory name not defined");
        return;
    }
    if (w.file_name.empty()) {
        w.set_left_footer("File name not defined");
        return;
    }
    const std::string path = join_path(w.directory.value(), w.file_name.value());
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        w.set_left_footer("Illegal file");
        return;
    }
    // Opening a FIFO or a terminal would wait for a writer: only regular
    // files are read (looked at again once open).
    SafeRead in(path);
    if (!S_ISREG(st.st_mode) || in.refused()) {
        w.set_left_footer("Not a regular file");
        return;
    }
    if (!in) {
        w.set_left_footer("Can't open file for read");
        return;
    }
    std::FILE* f = in.get();
    std::string out = " \n\n" + path + " \n\n";
    char line[1024];
    // Ten reads, not always ten lines: fgets() takes at most 1023 bytes, so a line of 3000 bytes
    // uses up three of them (1023, 1023 and 954).
    for (int i = 0; i < 10 && std::fgets(line, sizeof line, f); ++i) out += line;
    MessageBoard& board = W().message_board;
    display_message(board.pane, out);
    if (!board.shown()) show_popup(board);
}

// Start-up listing: the first work directory when a setup was loaded or a work directory given,
// else the home directory. An empty field or a failed listing returns without a message and leaves
// the fields as they were.
void fill_file_list_at_startup(bool setup_loaded, bool work_given) {
    Windows& all = W();
    FileListBrowser& w = all.file_list;
    std::string path;
    if (setup_loaded || work_given) {
        const ui::Text& work = all.environment.work_dir[0];
        if (work.empty()) return;
        path = expand_path(work.value());
    } else {
        path = home_dir;
    }
    int count = 0;
    int result = add_name_to_list(w.list, path, count);
    if (result != kListed && result != kCloseFailed) return;
    show_count(w, count);
    w.list.select(0, false);
    w.directory.set(path);
    // Set by hand because relist() is not used here; without it, listing this same directory again
    // would clear the picked file name.
    w.listed_dir = path;
    all.plot_setup.file_name.set(path);
}

}  // namespace plexa
