/*
 * Holds the pointer to the program's one set of windows, lists the popups and releases the views
 * in order at the end.
 */
#include "ui/windows/windows.h"

// W() dereferences this without a check, so code that uses W() must run after it is set.
Windows* g_windows = nullptr;

Windows::Windows() = default;
Windows::~Windows() {
    // Views refer to their records: they go while every record still exists,
    // popups before the base window that owns their frames.
    for (ui::Window* w : popups()) w->release_view();
    base.release_view();
}

// The destructor releases views through this list, so a popup left out would keep its view until
// the records are destroyed. The base window is released separately. The vector is built anew on
// each call and does not own the windows.
std::vector<ui::Window*> Windows::popups() {
    return {&file_list, &file_tree, &file_tree_setup, &plot_setup, &select_files,
            &copy_to_selected, &add_rename_save, &add_new_directory, &file_status, &lookup,
            &lookup_tree, &generate_file_list, &clearcase_setup, &create_label, &copy_to_vob,
            &checkout, &svn_commit, &svn_branch, &remote_copy, &execute_unix, &copy_and_rename,
            &tar, &concatenate, &usb, &process_info, &history, &history_setup, &command_list,
            &command_list_setup, &user_buttons, &function_keys, &command_window,
            &status_display, &defaults, &environment, &text_editor, &define_label,
            &edit_menu_setup, &bookmarks, &bookmark_definition, &help_buttons, &message_board,
            &notebook, &remote_hosts, &remote_transfer, &send_email, &email_addresses,
            &copy_to_public, &system_info};
}
