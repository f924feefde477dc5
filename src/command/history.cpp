#include "command/history.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "command/command_line.h"
#include "core/globals.h"
#include "core/pane_text.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "files/file_lock.h"
#include "files/line_file.h"
#include "files/safe_file.h"
#include "files/safe_read.h"
#include "text/strutil.h"
#include "ui/list.h"
#include "ui/menu.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace plexa {

bool& history_save_failure_told() {
    static bool told = false;
    return told;
}

namespace {

// A history file's rows as this instance last read or wrote them, and this
// list's rows at that moment: what the list gained since is what this
// instance adds, what the file gained since is what others added. A file
// this instance never read nor wrote (none was there at start-up, or the
// list went to the other directory's file) counts as read empty.
struct FileRows {
    std::vector<std::string> rows, mine;
};
FileRows& last_file_rows(const std::string& path) {
    static std::map<std::string, FileRows> by_path;
    return by_path[path];
}

std::vector<std::string> row_texts(const ui::List& list) {
    std::vector<std::string> out;
    for (const ui::ListRow& r : list.rows()) out.push_back(r.text);
    return out;
}

// The commands of a history file, or nothing when it is missing or not one.
std::optional<std::vector<std::string>> read_history_rows(const std::string& path) {
    SafeRead f(path, FileTrust::Own);
    if (!f) return std::nullopt;
    std::string line;
    if (!read_line(f.get(), line) || line.find("PLEXA_HISTORY") == std::string::npos)
        return std::nullopt;
    std::vector<std::string> rows;
    while (read_line(f.get(), line)) rows.push_back(line);
    return rows;
}

// What this instance saves into a file it read or wrote before. While the
// file holds only what this list held
// when it was last read or written, the list goes as it is (sorted or cut
// down as the user left it). Otherwise (another instance saved since, or
// did before and its rows are in the file but not in this list) the file's
// rows stay and the rows this list gained since follow them in their order;
// with duplicates refused, only those the file lacks.
std::vector<std::string> merged_rows(const ui::List& list, const std::string& path) {
    std::vector<std::string> mine = row_texts(list);
    std::optional<std::vector<std::string>> disk = read_history_rows(path);
    const FileRows& base = last_file_rows(path);
    // No file (or none that holds a history) gets the list.
    if (!disk) return mine;
    if (*disk == base.rows && base.rows == base.mine) return mine;
    std::unordered_map<std::string, int> had;
    for (const std::string& r : base.mine) ++had[r];
    std::unordered_map<std::string, int> on_disk;
    for (const std::string& r : *disk) ++on_disk[r];
    std::vector<std::string> out = *disk;
    for (const std::string& r : mine) {
        auto it = had.find(r);
        if (it != had.end() && it->second > 0) {
            --it->second;
            continue;
        }
        if (list.refuse_duplicates && on_disk.count(r)) continue;
        out.push_back(r);
        ++on_disk[r];
    }
    return out;
}

void board(std::string_view text) {
    display_message(W().message_board.pane, text);
}

void step_history(bool previous, bool select_row) {
    Windows& w = W();
    ui::List& list = w.history.list;
    int n = list.size();
    if (n == 0) {
        w.base.set_left_footer("History list is empty");
        return;
    }
    // "Position" may stand past the rows (a file that held duplicates the list
    // refused, or a value typed in): step from one past the last row then.
    int k = std::min(w.history.position.value(), n);
    if (previous ? k == 0 : k >= n - 1) {
        w.base.set_left_footer(previous ? "At the top of history list"
                                        : "At the bottom of history list");
        w.base.bell();
        return;
    }
    k += previous ? -1 : 1;
    w.history.position.set(k);
    w.base.command_line.set(list.text(k));
    if (select_row) list.select(k);
}

}  // namespace

bool append_history_row(ui::List& list, std::string_view command) {
    if (!list.insert(-1, command)) return false;
    list.set_font(list.size() - 1, fixed_font);
    return true;
}

int load_history(ui::List& list, const std::string& path, std::string* why) {
    // Its rows are run from the history menu.
    SafeRead f(path, FileTrust::Own);
    if (f.refused()) {
        if (why) *why = f.refusal();
        return -1;
    }
    if (!f) return 0;
    std::string line;
    if (!read_line(f.get(), line) || line.find("PLEXA_HISTORY") == std::string::npos) return -1;
    list.set_shown(false);
    list.begin_bulk();
    int lines = 0, row = 0;
    FileRows read;
    while (read_line(f.get(), line)) {
        ++lines;
        read.rows.push_back(line);
        if (list.insert(row, line)) list.set_font(row++, fixed_font);
    }
    read.mine = row_texts(list);
    last_file_rows(path) = std::move(read);
    list.end_bulk();
    list.set_shown(true);
    W().history.position.set(lines);
    return 1;
}

int save_history(const ui::List& list, const std::string& path, std::string* why) {
    // Instances sharing the file save one at a time, each merging what the
    // others saved since it last read the file. A name that is no file of
    // the user's to save into is left as it is.
    FileLock lock(path, FileTrust::Own);
    if (lock.refused()) {
        if (why) *why = lock.refusal();
        return 0;
    }
    std::vector<std::string> rows = merged_rows(list, path);
    std::string text = "$PLEXA_HISTORY\n";
    for (const std::string& r : rows) text += r + "\n";
    // An older file is made private before the new content replaces it, so
    // the commands are never readable by others, not even for a moment.
    if (lock.locked()) (void)!fchmod(lock.fd(), 0600);
    if (!write_file_safely(path, text, 0600, true)) return 0;
    chmod(path.c_str(), 0600);
    last_file_rows(path) = {std::move(rows), row_texts(list)};
    history_save_failure_told() = false;
    return 1;
}

void clear_history(ui::List& list) {
    list.set_shown(false);
    list.clear();
    list.set_shown(true);
}

std::shared_ptr<ui::Menu> add_history_to_menu(const ui::List& list, int n) {
    if (list.size() == 0) return nullptr;
    auto menu = std::make_shared<ui::Menu>();
    menu->owner = &W().base;
    menu->add("", my_action_proc3);
    int count = std::min(n, list.size());
    for (int i = list.size() - 1; i >= list.size() - count; --i)
        menu->add(list.text(i), my_action_proc3);
    return menu;
}

void my_action_proc3(ui::Menu&, ui::MenuItem& item) {
    const std::string text = item.label;
    if (text.empty()) return;
    int action = W().history_setup.menu_action.value();
    if (action == 0 || action == 2) {
        type_into_shell(text + "\n");
        SetupTimer(500);
    }
    if (action == 1 || action == 2) W().base.command_line.set(text);
}

bool rebuild_history_menu() {
    Windows& w = W();
    if (w.history_setup.entries.value() < 1) return true;
    w.base.history.set_menu(nullptr);
    std::shared_ptr<ui::Menu> menu =
        add_history_to_menu(w.history.list, w.history_setup.entries.value());
    history_menu_set = menu ? 1 : 0;
    if (!menu) return false;
    w.base.history.set_menu(std::move(menu));
    return true;
}

void history_previous(bool select_row) {
    step_history(true, select_row);
}
void history_next(bool select_row) {
    step_history(false, select_row);
}

void load_history_at_startup() {
    Windows& w = W();
    w.history.list.refuse_duplicates = w.history_setup.insert_duplicates.value() == 0;
    std::string path = history_file_path();
    std::string why;
    int r = load_history(w.history.list, path, &why);
    if (r == 0) board("History file not found\n");
    if (r == -1) board(with_reason("Not a valid history file", why) + "\n");
    if (r == 1) w.history_setup.file_loaded.set(path);
}

void build_history_menu_at_startup() {
    if (!rebuild_history_menu()) board("Couldn't generate history menu\n");
}

void save_history_after_command() {
    std::string why;
    if (save_history(W().history.list, history_file_path(), &why)) return;
    if (!history_save_failure_told())
        W().base.set_left_footer(with_reason("Can't save history file", why));
    history_save_failure_told() = true;
}

void save_history_at_quit() {
    Windows& w = W();
    if (w.history_setup.save_to_file.value() != 1) return;
    const std::string path = history_file_path();
    std::string why;
    if (!save_history(w.history.list, path, &why))
        std::fprintf(stderr, "%s\n", with_reason("Can't save history file " + path, why).c_str());
}

}  // namespace plexa
