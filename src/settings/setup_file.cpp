/*
 * Carries the settings between the windows' controls and the numbered lines of Plexa.setup. One
 * table, kSettings, ties a line to its control, and loading and saving both walk it, so the two
 * cannot disagree about a line. read_setup_file is the common way in: load_setup applies its lines
 * to the controls, while shell_settings_at_startup picks two values from them and touches no
 * window. Both start-up functions try the start-up directory first and the home directory after a
 * failure.
 */
#include "settings/setup_file.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <memory>

#include "core/globals.h"
#include "core/pane_text.h"
#include "files/safe_file.h"
#include "files/safe_read.h"
#include "settings/setup_format.h"
#include "settings/setup_more.h"
#include "text/strutil.h"
#include "ui/windows/base_window.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/checkout_from_repository.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/copy_to_vob.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/define_label.h"
#include "ui/windows/edit_menu_setup.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/function_keys.h"
#include "ui/windows/generate_file_list.h"
#include "ui/windows/message_board.h"
#include "ui/windows/notebook.h"
#include "ui/windows/plot_setup.h"
#include "ui/windows/remote_copy.h"
#include "ui/windows/remote_file_transfer.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/status_display.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/usb_memory.h"
#include "ui/windows/user_buttons.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

using ui::Kind;

// Named because shell_settings_at_startup reads these two lines by number as well; table and
// reader must mean the same line.
constexpr int kStatusDisplayLine = 49, kClearcaseLine = 84;

// A lambda without captures can stand in a constexpr table. The control is reached when the lambda
// is called with the windows, so the table itself needs none of them to exist.
#define AT(member) [](Windows& w) -> ui::Control& { return w.member; }

constexpr Setting kSettings[] = {
    {2, Kind::Text, AT(environment.work_dir[0])},
    {3, Kind::Text, AT(environment.work_dir[1])},
    {4, Kind::Text, AT(environment.work_dir[2])},
    {5, Kind::Text, AT(environment.work_dir[3])},
    {6, Kind::Text, AT(environment.setup_file)},
    {7, Kind::Text, AT(file_tree.root_dir)},
    {8, Kind::Text, AT(defaults.print_command)},
    {9, Kind::Text, AT(defaults.list_directory_command)},
    {10, Kind::Number, AT(text_editor.x)},
    {11, Kind::Number, AT(text_editor.y)},
    {12, Kind::Number, AT(text_editor.width_px)},
    {13, Kind::Number, AT(text_editor.height_px)},
    {14, Kind::Choice, AT(text_editor.font_size)},
    {15, Kind::Choice, AT(defaults.command_line_editing)},
    {16, Kind::Text, AT(define_label.label)},
    {18, Kind::Toggles, AT(edit_menu_setup.hide)},
    {19, Kind::Text, AT(user_buttons.labels[0])},
    {20, Kind::Text, AT(user_buttons.labels[1])},
    {21, Kind::Text, AT(user_buttons.labels[2])},
    {22, Kind::Text, AT(user_buttons.labels[3])},
    {23, Kind::Text, AT(user_buttons.labels[4])},
    {24, Kind::Text, AT(user_buttons.labels[5])},
    {25, Kind::Text, AT(user_buttons.commands[0])},
    {26, Kind::Text, AT(user_buttons.commands[1])},
    {27, Kind::Text, AT(user_buttons.commands[2])},
    {28, Kind::Text, AT(user_buttons.commands[3])},
    {29, Kind::Text, AT(user_buttons.commands[4])},
    {30, Kind::Text, AT(user_buttons.commands[5])},
    {31, Kind::Choice, AT(user_buttons.button_window)},
    {32, Kind::Text, AT(command_list_setup.commands_dir)},
    {33, Kind::Choice, AT(command_list_setup.follow_window_size)},
    {34, Kind::Number, AT(command_list_setup.window_width)},
    {35, Kind::Number, AT(history_setup.store_longer_than)},
    {36, Kind::Choice, AT(history_setup.insert_duplicates)},
    {37, Kind::Number, AT(history_setup.entries)},
    {38, Kind::Choice, AT(history_setup.menu_action)},
    {39, Kind::Choice, AT(history_setup.save_to_file)},
    {40, Kind::Choice, AT(history_setup.stored)},
    {41, Kind::Number, AT(text_editor.width_chars)},
    {42, Kind::Number, AT(text_editor.height_chars)},
    {43, Kind::Text, AT(function_keys.keys[0])},
    {44, Kind::Text, AT(function_keys.keys[1])},
    {45, Kind::Text, AT(function_keys.keys[2])},
    {46, Kind::Text, AT(clearcase_setup.cleartool_alias)},
    {47, Kind::Text, AT(clearcase_setup.config_spec_dir)},
    {48, Kind::Choice, AT(history_setup.history_list)},
    {kStatusDisplayLine, Kind::Choice, AT(status_display.display)},
    {50, Kind::Toggles, AT(status_display.enable)},
    {51, Kind::Choice, AT(edit_menu_setup.update_directory)},
    {52, Kind::Text, AT(bookmarks.bookmark_file)},
    {54, Kind::Choice, AT(file_tree.font_size)},
    {55, Kind::Check, AT(defaults.look_for_delimiter)},
    {56, Kind::Text, AT(defaults.prompt_delimiter)},
    {57, Kind::Text, AT(environment.notebook_dir)},
    {58, Kind::Text, AT(notebook.file_name)},
    {59, Kind::Text, AT(environment.messageboard_dir)},
    {60, Kind::Text, AT(message_board.file_name)},
    {61, Kind::Check, AT(file_tree.show_dot_files)},
    {62, Kind::Choice, AT(text_editor.text_editor)},
    {63, Kind::Text, AT(text_editor.user_editor)},
    {64, Kind::Number, AT(file_tree.max_files)},
    {65, Kind::Text, AT(remote_hosts.hosts[0])},
    {66, Kind::Text, AT(remote_hosts.hosts[1])},
    {67, Kind::Text, AT(remote_hosts.hosts[2])},
    {68, Kind::Text, AT(remote_transfer.destination)},
    {69, Kind::Text, AT(remote_transfer.source)},
    {70, Kind::Text, AT(remote_transfer.user_name)},
    {71, Kind::Text, AT(remote_hosts.hosts[3])},
    {72, Kind::Text, AT(remote_hosts.hosts[4])},
    {73, Kind::Text, AT(remote_hosts.user_ids[0])},
    {74, Kind::Text, AT(remote_hosts.user_ids[1])},
    {75, Kind::Text, AT(remote_hosts.user_ids[2])},
    {76, Kind::Text, AT(remote_hosts.user_ids[3])},
    {77, Kind::Text, AT(remote_hosts.user_ids[4])},
    {78, Kind::Text, AT(generate_file_list.file_name)},
    {79, Kind::Check, AT(defaults.open_long_command_window)},
    {80, Kind::Text, AT(plot_setup.plot_command)},
    {81, Kind::Text, AT(usb.name)},
    {82, Kind::Text, AT(copy_to_vob.script_file)},
    {83, Kind::Check, AT(defaults.clear_command_line)},
    {kClearcaseLine, Kind::Check, AT(clearcase_setup.enable)},
    {85, Kind::Text, AT(checkout.urls[0])},
    {86, Kind::Text, AT(remote_copy.destination)},
    {87, Kind::Text, AT(remote_copy.user)},
    {88, Kind::Text, AT(remote_copy.host)},
    {89, Kind::Text, AT(checkout.urls[1])},
    {90, Kind::Text, AT(checkout.urls[2])},
};

#undef AT

// Every line from 2 to 90 but the two reserved ones, once and in order.
constexpr bool covers_every_line() {
    // The line number expected next. After the entry for 16 it is 17, which is reserved, so it
    // steps to 18 and matches the following entry.
    int next = 2;
    for (const Setting& s : kSettings) {
        if (next == kSetupEmptyLine || next == kSetupZeroLine) ++next;
        if (s.line != next++) return false;
    }
    // After the last entry, 90, next is 91; this catches entries missing at the end, which the
    // loop cannot see.
    return next == kSetupLineCount + 1;
}
static_assert(std::size(kSettings) == 87);
static_assert(covers_every_line());

// The lines of the setup file at path: 1 when read, 0 when it cannot be
// opened, -1 when refused (why in *why) or without its keyword.
int read_setup_file(const std::string& path, SetupLines& lines, std::string* why) {
    // Its lines can name commands the program runs ("Print Command:").
    SafeRead f(path, FileTrust::Own);
    // Tested before the plain failure to open, so that a refused file is reported with its reason
    // and not as missing.
    if (f.refused()) {
        if (why) *why = f.refusal();
        return -1;
    }
    if (!f) return 0;
    // Whatever else the parser returns becomes -1. *why stays untouched, so an empty reason with
    // -1 means the content was not accepted.
    return read_setup_lines(f.get(), lines) == 1 ? 1 : -1;
}

bool same_directory(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    // Device and inode together identify a directory, so two spellings of one path, or a link to
    // it, count as the same. If either has no status the answer is false, and the home directory
    // is still tried.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const Setting> setup_settings() {
    return kSettings;
}

int load_setup(const std::string& path, std::string* why) {
    // The file is read completely before a control is set, so a file that fails leaves the
    // controls as they were.
    SetupLines lines;
    if (int read = read_setup_file(path, lines, why); read != 1) return read;
    // Reached only when the main file was accepted.
    load_setup_more(path);
    Windows& w = W();
    // A line without a value leaves its control unchanged.
    for (const Setting& s : kSettings)
        if (const auto& line = lines[static_cast<size_t>(s.line)])
            set_from_setup_line(s.control(w), *line);
    return 1;
}

int save_setup(const std::string& path) {
    // Indexed by line number, hence one element more than there are lines; element 0 is not
    // filled. Lines without a setting reach setup_file_text as empty strings.
    std::array<std::string, kSetupLineCount + 1> values;
    Windows& w = W();
    for (const Setting& s : kSettings)
        values[static_cast<size_t>(s.line)] = setup_line_of(s.control(w));
    // The further settings are saved only after this text is written, and their result is
    // returned, so a 1 from here needs both to succeed.
    if (!write_file_safely(path, setup_file_text(values))) return 0;
    return save_setup_more(path);
}

int load_setup_at_startup(const std::string& start_dir, const std::string& home) {
    ui::TextPane& board = W().message_board.pane;
    std::string why;
    int result = load_setup(start_dir + "/Plexa.setup", &why);
    // A refused file in the start-up directory is told, and the home
    // directory's is tried as after any other failure (unless it is the
    // same directory: the same file would be refused again).
    if (result != 1 && !same_directory(start_dir, home)) {
        // Only a refusal has a reason at this point. A file that is missing or lacks its keyword
        // here goes unmentioned, since the home directory's result decides the message.
        if (!why.empty()) display_message(board, with_reason("Not a valid setup file", why) + "\n");
        // Without this, the first file's reason could be shown for a failure of the second.
        why.clear();
        result = load_setup(home + "/Plexa.setup", &why);
    }
    // Speaks of the last file tried: nothing in the start-up directory but a good file at home
    // gives 1 and no message.
    if (result == 0) display_message(board, "Setup file not found\n");
    if (result == -1) display_message(board, with_reason("Not a valid setup file", why) + "\n");
    return result;
}

// Follows the same search order as load_setup_at_startup, but writes no message and passes no
// place for a reason.
ShellSettings shell_settings_at_startup(const std::string& start_dir, const std::string& home) {
    SetupLines lines;
    int result = read_setup_file(start_dir + "/Plexa.setup", lines, nullptr);
    if (result != 1 && !same_directory(start_dir, home)) {
        // Emptied so that nothing read from the rejected first file can mix with the second.
        lines = {};
        result = read_setup_file(home + "/Plexa.setup", lines, nullptr);
    }
    // Its defaults stand when neither file could be read, when a line has no value, or when
    // scan_decimal finds no number in it.
    ShellSettings s;
    if (result != 1) return s;
    // As the choice (held within its two entries) and the check box take them.
    if (const auto& l = lines[kStatusDisplayLine])
        if (std::optional<int> v = scan_decimal(*l)) s.status = *v <= 0;
    // The two tests run in opposite directions: a value of 0 sets status and clears clearcase, a
    // value of 1 does the reverse.
    if (const auto& l = lines[kClearcaseLine])
        if (std::optional<int> v = scan_decimal(*l)) s.clearcase = *v > 0;
    return s;
}

void Setup_menu_save() {
    BaseWindow& base = W().base;
    base.clear_footer();
    // The target is the start-up directory even when the settings in use came from the home
    // directory's file, which is left as it is.
    const std::string path = startup_dir + "/Plexa.setup";
    if (save_setup(path) != 1)
        base.set_left_footer(with_reason("Could not save Plexa.setup", save_refusal(path)));
    else
        base.set_left_footer("Setup saved in " + shown_path(path));
}

}  // namespace plexa
