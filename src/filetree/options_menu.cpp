/*
 * Builds the tree's Options menu from one constant table. Each row becomes a heading, a separator
 * or an item, depending on its operation string, and an item keeps that string as its data.
 * options_item searches by this data, so callers can find an item without relying on its label or
 * position.
 */
#include "filetree/options_menu.h"

#include <cstring>

#include "filetree/tree_operations.h"

namespace plexa {
namespace {

// The operation field decides what a row becomes. Headings and dashed lines leave handler null,
// which is harmless because only rows with a non-empty operation are turned into items that call
// it.
struct Row {
    const char* label;
    const char* operation;  // null: a heading; "" a dashed line
    void (*handler)() = nullptr;
};

// The order here is the order on screen. Labels may repeat, as "Copy to Working" does for
// copy_file_to_work and copy_dir_to_work, but operation strings must stay unique, since
// options_item returns the first match. A new operation needs all three values, or its item would
// call a null handler.
constexpr Row kRows[] = {
    {"File Operations :", nullptr},
    {"Compare", "vcompare_file", vcompare_file},
    {"Concatenate", "concatenate_files", concatenate_files},
    {"Copy", "copy_file", copy_file},
    {"Copy Remote", "copy_file_remote", copy_file_remote},
    {"Copy and Rename", "copy_rename_file", copy_rename_file},
    {"Copy from File List", "copy_file_from_list", copy_file_from_list},
    {"Copy to Selected", "copy_to_selected", copy_to_selected},
    {"Copy to Working", "copy_file_to_work", copy_file_to_work},
    {"Header", "header_file", header_file},
    {"Link (Symbolic)", "add_link_symbolic", add_link_symbolic},
    {"List", "list_file", list_file},
    {"Move", "move_file", move_file},
    {"Move to working", "move_file_to_work", move_file_to_work},
    {"New", "add_file", add_file},
    {"Open HTML File", "open_html", open_html},
    {"Open JPG File", "open_jpg", open_jpg},
    {"Open PDF File", "open_pdf", open_pdf},
    {"Open in Open Office", "open_word", open_word},
    {"Print", "print_file", print_file},
    {"Rename", "rename_file", rename_file},
    {"Remove", "delete_file", delete_file},
    {"Replace", "replace_file", replace_file},
    {"Run Mac Program", "run_fg_file", run_fg_file},
    {"Run Linux Program", "run_bg_file", run_bg_file},
    {"Execute Unix Command", "execute_command", execute_command},
    {"--------------------", ""},
    {"Directory Operations :", nullptr},
    {"Copy to Working", "copy_dir_to_work", copy_dir_to_work},
    {"Move to Working", "move_dir_to_work", move_dir_to_work},
    {"New", "add_directory", add_directory},
    {"Rename", "rename_directory", rename_directory},
    {"Remove", "delete_directory", delete_directory},
    {"--------------------", ""},
    {"Auxiliary Operations :", nullptr},
    {"Bookmark", "add_bookmark", add_bookmark},
    {"Clear Branch", "clear_branch", clear_branch},
    {"File Status", "display_status", display_status},
    {"Pack/Unpack File(s)", "make_tar_file", make_tar_file},
    {"Select Files", "select_files", select_files},
    {"Set New Root", "set_new_root", set_new_root},
};

}  // namespace

std::shared_ptr<ui::Menu> make_options_menu(ui::Window* owner) {
    auto menu = std::make_shared<ui::Menu>("Options", true, "Options");
    menu->owner = owner;
    for (const Row& r : kRows) {
        // The null test has to come first, because the next branch reads the string's first
        // character.
        if (!r.operation) {
            menu->add_heading(r.label);
        } else if (!*r.operation) {
            menu->add_separator().label = r.label;
        } else {
            menu->add(
                r.label, [h = r.handler](ui::Menu&, ui::MenuItem&) { h(); }, r.operation);
        }
    }
    return menu;
}

// Headings and separators are passed over before the data is compared. The result points into
// menu.items, so it is valid only as long as that element stays in place.
ui::MenuItem* options_item(ui::Menu& menu, const char* operation) {
    for (ui::MenuItem& it : menu.items)
        if (!it.heading && !it.separator && it.data == operation) return &it;
    return nullptr;
}

}  // namespace plexa
