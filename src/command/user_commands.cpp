#include "command/user_commands.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "core/click.h"
#include "core/editor.h"
#include "core/globals.h"
#include "core/place_holders.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "files/safe_read.h"
#include "settings/list_files.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/function_keys.h"
#include "ui/windows/user_buttons.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

// A command being filled: the inserted file-system names are remembered so
// that later place holders are not looked for inside them.
class Filling {
public:
    explicit Filling(std::string_view templ) : text_(templ) {}

    // The first occurrence of mark outside the inserted names, or npos.
    size_t find(std::string_view mark) const {
        for (size_t at = text_.find(mark); at != std::string::npos; at = text_.find(mark, at + 1)) {
            bool inside = false;
            for (auto [from, to] : names_)
                if (at < to && at + mark.size() > from) inside = true;
            if (!inside) return at;
        }
        return std::string::npos;
    }

    // Replaces the mark at `at` by text as it stands (typed or selected).
    void put_typed(size_t at, size_t mark_len, std::string_view text) {
        replace(at, mark_len, std::string(text));
    }
    // Replaces the mark at `at` by a name from the file system, quoted as
    // keys for the user's shell. False when the name has no safe form there.
    bool put_name(size_t at, size_t mark_len, std::string_view name, bool csh) {
        std::string quoted = typed_keys(quote_in_template(text_, at, name, csh));
        if (quoted.empty()) return false;
        replace(at, mark_len, quoted);
        names_.emplace_back(at, at + quoted.size());
        return true;
    }
    const std::string& text() const { return text_; }

private:
    void replace(size_t at, size_t len, const std::string& with) {
        text_.replace(at, len, with);
        for (auto& [from, to] : names_) {
            if (from >= at + len) {
                from = from + with.size() - len;
                to = to + with.size() - len;
            }
        }
    }
    std::string text_;
    std::vector<std::pair<size_t, size_t>> names_;
};

void type_command(const std::string& command) {
    type_into_shell(command + "\n");
    SetupTimer(500);
}

CommandListManager& clm() {
    return W().command_list;
}

// The loaded commands file, or "" after the footer message.
std::string loaded_commands_file() {
    const std::string& path = W().command_list_setup.commands_file_loaded.value();
    struct stat st;
    if (path.empty()) {
        clm().set_left_footer("No commands file loaded");
        return {};
    }
    if (stat(path.c_str(), &st) != 0) {
        clm().set_left_footer("Commands file not found");
        return {};
    }
    return path;
}

// A button's or a function key's template, its place holders filled, typed
// into the shell; `missing` is the footer for an empty one.
void type_template(const std::string& templ, const std::string& missing) {
    Windows& w = W();
    w.base.clear_footer();
    if (templ.empty()) {
        w.base.set_left_footer(missing);
        return;
    }
    std::string command = fix_command(templ);
    if (command.empty()) {
        w.base.set_left_footer("Selection too long or error in command");
        return;
    }
    type_command(command);
}

}  // namespace

void UserButton(int n) {
    type_template(W().user_buttons.commands[n].value(), "Button command not defined");
}

void FunctionKeyCommand(int n) {
    type_template(W().function_keys.keys[n].value(),
                  "F" + std::to_string(n + 7) + " command not defined: Setup > Function Keys");
}

std::string fill_command_list_row(std::string_view row, bool& no_selection) {
    no_selection = false;
    std::string templ(row);
    if (!templ.empty()) {
        remove_comments1(templ);
        remove_trailing_spaces(templ);
    }
    Filling f(templ);
    if (f.find("$$$") != std::string::npos) {
        std::string line = get_seln();
        remove_nl(line);
        if (line.empty()) {
            no_selection = true;
            return {};
        }
        for (int i = 0; i < 2; ++i)
            if (size_t at = f.find("$$$"); at != std::string::npos) f.put_typed(at, 3, line);
    }
    const Windows& w = W();
    const std::string& dir = w.file_list.directory.value();
    const std::string& file = w.file_list.file_name.value();
    bool csh = shell_is_csh(shell_name);
    struct Mark {
        const char* mark;
        bool typed;
        std::string value;
    };
    // Read once: "???" asks the file tree.
    const Mark marks[] = {
        {"%%%", true, w.command_list.text.value()},
        {"###", false, file},
        {"@@@", false, w.base.cwd.value()},
        {"&&&", false, dir + "/" + file},
        {"???", false, f.find("???") != std::string::npos ? GetFileTreeName() : std::string()},
    };
    for (const Mark& m : marks) {
        for (int i = 0; i < 2; ++i) {
            size_t at = f.find(m.mark);
            if (at == std::string::npos) break;
            // An empty name leaves nothing in its place, not an empty word.
            if (m.typed || m.value.empty())
                f.put_typed(at, 3, m.value);
            else if (!f.put_name(at, 3, m.value, csh))
                return {};
        }
    }
    // A cut command could do something other than the one asked for.
    if (f.text().size() > kMaxLine) return {};
    return f.text();
}

void Command_scrolling_list(int row, const ClickEvent& ev) {
    Windows& w = W();
    if (row < 0 || row >= clm().list.size()) return;
    bool no_selection = false;
    std::string command = fill_command_list_row(clm().list.text(row), no_selection);
    if (no_selection) {
        clm().set_left_footer("Selection too long or no selection made");
        return;
    }
    w.base.command_line.set(command);
    if (!doubleclick(ev, row)) return;
    if (command.empty()) {
        clm().set_left_footer("No command specified");
        return;
    }
    type_command(command);
    w.base.command_line.set("");
}

void Update_commands_list() {
    clm().clear_footer();
    std::string path = loaded_commands_file();
    if (path.empty()) return;
    clm().list.set_shown(false);
    std::string why;
    int r = load_list(clm().list, path, &why);
    clm().list.set_shown(true);
    if (r == 0) clm().set_left_footer("File not found");
    if (r == -1) clm().set_left_footer(with_reason("Not a valid file", why));
}

void Edit_commands_file() {
    clm().clear_footer();
    if (user_editor_missing()) {
        clm().set_left_footer("User editor not specified");
        return;
    }
    std::string path = loaded_commands_file();
    if (path.empty()) return;
    // The file was picked from a directory listing: one literal word for
    // the system shell.
    run_system(editor_command(quote_word(path, false)), true, &clm());
}

void SetupUserButtons() {
    W().base.layout_user_row(W().user_buttons.button_window.value() == 1);
}

void UserButtonsUpdate() {
    for (int n = 0; n < 6; ++n) UserButtonsLabel(n);
}

void UserButtonsLabel(int n) {
    Windows& w = W();
    const std::string& label = w.user_buttons.labels[n].value();
    if (!label.empty()) w.base.user_buttons[n].set_label(label);
}

void size_command_list_manager() {
    Windows& w = W();
    int width = w.command_list_setup.window_width.value();
    bool follow = w.command_list_setup.follow_window_size.value() == 1;
    w.command_list.resize(width, w.command_list.height());
    ui::List& list = w.command_list.list;
    // Following, the list reaches the window's right edge.
    list.geom.w = follow ? -1 : width - 40;
    list.set_width(follow ? width - list.geom.x : width - 40);
}

void CommandListFollowWindow() {
    size_command_list_manager();
}
void CommandListSetupWindowWidth() {
    size_command_list_manager();
}

}  // namespace plexa
