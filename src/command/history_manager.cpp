/*
 * Carries out what the Command History Manager's controls ask of the list: choosing, searching,
 * sorting, saving and reloading its rows. The handlers share the one window reached through W(),
 * and the two finds share a remembered row as well. Saving and editing both go through
 * save_and_show, so the editor starts only after the file has been written. How a command last
 * ended comes from the status file beside the history file, read again for each valid click and
 * each filtered search.
 */
#include "command/history_manager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "command/command_line.h"
#include "command/history.h"
#include "command/history_status.h"
#include "core/click.h"
#include "core/editor.h"
#include "core/quicksort.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "files/safe_read.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/windows.h"

namespace plexa {

// One past the row of the last match. find_from moves it only on a match, so after "Text not
// found" the next search starts from the same row again.
int& history_search_start() {
    static int next_search = 0;
    return next_search;
}

namespace {

// Exclusive: a list of 8195 rows is still sorted, one of 8196 is refused.
constexpr int kSortLimit = 8196;

CommandHistoryManager& manager() {
    return W().history;
}

void choose(int row) {
    manager().list.select(row);
    manager().position.set(row);
}

// "Find In:": every row, the rows whose last run failed, or the rows run
// in the shell's current directory ("Cwd:").
std::function<bool(const std::string&)> row_filter() {
    int in = manager().find_in.value();
    if (in == 0) return [](const std::string&) { return true; };
    // Read once per search, not once per row. The map sits behind a shared_ptr because copying a
    // std::function copies what its lambda holds, and the copies then share one map.
    auto status = std::make_shared<std::unordered_map<std::string, CommandStatus>>(
        read_history_status(history_status_path(history_file_path())));
    std::string cwd = W().base.cwd.value();
    return [status, in, cwd](const std::string& row) {
        auto it = status->find(row);
        if (it == status->end()) return false;
        if (in == 1) return it->second.last_exit != 0;
        const auto& dirs = it->second.directories;
        return std::find(dirs.begin(), dirs.end(), cwd) != dirs.end();
    };
}

void find_from(int start) {
    CommandHistoryManager& m = manager();
    const std::string& what = m.find_text.value();
    if (what.empty() && m.find_in.value() == 0) {
        m.set_left_footer("Nothing to search for");
        return;
    }
    if (m.list.size() == 0) {
        m.set_left_footer("List is empty");
        return;
    }
    // A start equal to the size is let through: with 5 rows and a match in row 4 the next start is
    // 5, the loop does not run and the footer says "Text not found". Only a list that has shrunk
    // since the match, say to 3 rows, is caught here.
    if (start > m.list.size()) {
        m.set_left_footer("Use find first");
        return;
    }
    auto wanted = row_filter();
    for (int i = start; i < m.list.size(); ++i) {
        // An empty text is found in every row, so then the filter alone decides.
        if (m.list.text(i).find(what) != std::string::npos && wanted(m.list.text(i))) {
            choose(i);
            history_search_start() = i + 1;
            return;
        }
    }
    m.set_left_footer("Text not found");
}

bool save_and_show() {
    std::string path = history_file_path();
    std::string why;
    if (!save_history(manager().list, path, &why)) {
        manager().set_left_footer(with_reason("Can't save history file", why));
        return false;
    }
    W().history_setup.file_loaded.set(path);
    return true;
}

}  // namespace

void CommandHistoryList(int row, const ClickEvent& ev) {
    Windows& w = W();
    w.history.clear_footer();
    w.base.clear_footer();
    if (row < 0 || row >= w.history.list.size()) return;
    std::string text = w.history.list.text(row);
    w.base.command_line.set(text);
    // How it last ended and where it ran, when the prompt marks said.
    auto status = read_history_status(history_status_path(history_file_path()));
    if (auto it = status.find(text); it != status.end() && !it->second.directories.empty())
        w.history.set_right_footer("Exit status " + std::to_string(it->second.last_exit) + " in " +
                                   it->second.directories.back());
    else
        w.history.set_right_footer("");
    // A single click ends here with the text left in "Command:". A double click goes on to run it,
    // and the field is emptied once the text has gone to the shell.
    if (!doubleclick(ev, row)) return;
    if (text.empty()) {
        w.history.set_left_footer("No command specified");
        return;
    }
    type_into_shell(text + "\n");
    SetupTimer(500);
    w.base.command_line.set("");
}

void CommandHistoryPosition() {
    CommandHistoryManager& m = manager();
    int k = m.position.value();
    if (k < m.list.size()) m.list.select(k);
}

void CommandHistoryBegin() {
    manager().clear_footer();
    if (manager().list.size() > 0) choose(0);
}

void CommandHistoryEnd() {
    manager().clear_footer();
    if (manager().list.size() > 0) choose(manager().list.size() - 1);
}

void CommandHistorySave() {
    manager().clear_footer();
    save_and_show();
}

void CommandHistoryEdit() {
    manager().clear_footer();
    if (user_editor_missing()) {
        manager().set_left_footer("User editor not specified");
        return;
    }
    if (!save_and_show()) return;
    // The program's own file, formed from the home or start-up directory,
    // goes in as it is.
    run_system(editor_command(history_file_path()), true, &manager());
}

void CommandHistoryUpdate() {
    CommandHistoryManager& m = manager();
    m.clear_footer();
    // Emptied first because load_history fills the list from row 0 on.
    clear_history(m.list);
    std::string path = history_file_path();
    std::string why;
    int r = load_history(m.list, path, &why);
    if (r == 0) m.set_left_footer("History file not found");
    if (r == -1) m.set_left_footer(with_reason("Not a valid history file", why));
    if (r == 1) W().history_setup.file_loaded.set(path);
}

void CommandHistorySort() {
    CommandHistoryManager& m = manager();
    m.clear_footer();
    int n = m.list.size();
    if (n < 2) {
        m.set_left_footer("Nothing to sort");
        return;
    }
    if (n >= kSortLimit) {
        m.set_left_footer("Too many commands to sort");
        return;
    }
    // The texts are sorted in a copy and written back by index, so the list keeps its n rows
    // throughout.
    std::vector<std::string> table;
    table.reserve(static_cast<size_t>(n));
    for (const ui::ListRow& r : m.list.rows()) table.push_back(r.text);
    quicksort(table, 0, n - 1);
    // Row by row in place: a list that refuses duplicates keeps the ones it
    // already holds.
    m.list.set_shown(false);
    // Undone below in reverse order; a return in between would leave the list hidden.
    m.list.begin_bulk();
    for (int i = 0; i < n; ++i) m.list.set_text(i, table[static_cast<size_t>(i)]);
    m.list.end_bulk();
    m.list.set_shown(true);
}

void CommandHistoryFindFirst() {
    manager().clear_footer();
    find_from(0);
}

void CommandHistoryFindNext() {
    manager().clear_footer();
    find_from(history_search_start());
}

void CommandHistorySetupDuplicates() {
    // Choice 0 turns refusal on. Only the rule changes: rows already in the list are not touched
    // here.
    manager().list.refuse_duplicates = W().history_setup.insert_duplicates.value() == 0;
}

}  // namespace plexa
