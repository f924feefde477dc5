/*
 * Creates and owns the program's windows from one list, window_list.h. That list is included
 * several times with its two macros defined differently, which turns the same entries into
 * records, initialisers and pointers, so an entry added there reaches all three. The base window
 * is written out by hand because the others take it as their owner.
 */
#include "ui/windows/windows.h"

// The header of every window of the table.
#include "ui/windows/add_new_directory.h"
#include "ui/windows/add_rename_save.h"
#include "ui/windows/base_window.h"
#include "ui/windows/bookmark_definition.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/checkout_from_repository.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/command_window.h"
#include "ui/windows/concatenate_files.h"
#include "ui/windows/copy_and_rename.h"
#include "ui/windows/copy_to_public.h"
#include "ui/windows/copy_to_selected_directory.h"
#include "ui/windows/copy_to_vob.h"
#include "ui/windows/create_label.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/define_label.h"
#include "ui/windows/edit_menu_setup.h"
#include "ui/windows/email_addresses.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/execute_unix_command.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_status.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/file_tree_setup.h"
#include "ui/windows/function_keys.h"
#include "ui/windows/generate_file_list.h"
#include "ui/windows/help_text_buttons.h"
#include "ui/windows/lookup_directories.h"
#include "ui/windows/message_board.h"
#include "ui/windows/notebook.h"
#include "ui/windows/pack_unpack_tar.h"
#include "ui/windows/plot_setup.h"
#include "ui/windows/process_information.h"
#include "ui/windows/remote_copy.h"
#include "ui/windows/remote_file_transfer.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/select_files.h"
#include "ui/windows/send_email.h"
#include "ui/windows/status_display.h"
#include "ui/windows/subversion_branch_tag.h"
#include "ui/windows/subversion_commit.h"
#include "ui/windows/system_information.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/usb_memory.h"
#include "ui/windows/user_buttons.h"

// Stays null until the code that creates a Windows stores it here; the constructor does not.
Windows* g_windows = nullptr;

struct Windows::Records {
    // Must come first: the windows below take its address, and as members are destroyed in reverse
    // order, it outlives them.
    BaseWindow base;
// An entry (Notebook, notebook) becomes Notebook notebook{&base}; the plain form makes a bare
// ui::Window from a title and a size.
#define PLEXA_WINDOW(Type, member) Type member{&base};
#define PLEXA_PLAIN_WINDOW(member, title, width, height) \
    ui::Window member{title, width, height, &base};
#include "ui/windows/window_list.h"
#undef PLEXA_WINDOW
#undef PLEXA_PLAIN_WINDOW
};

// The other members are initialised from the records, so records_ must be declared before them in
// the class: that order counts, not the order written here. Each macro brings its own leading
// comma to continue the list.
Windows::Windows()
    : records_(std::make_unique<Records>()),
      base(records_->base)
#define PLEXA_WINDOW(Type, member) , member(records_->member)
#define PLEXA_PLAIN_WINDOW(member, title, width, height) , member(records_->member)
#include "ui/windows/window_list.h"
#undef PLEXA_WINDOW
#undef PLEXA_PLAIN_WINDOW
{
}

// Defined where Records is complete, as the unique_ptr needs that to delete it. The records go
// after this body has ended.
Windows::~Windows() {
    // Views refer to their records: they go while every record still exists,
    // popups before the base window that owns their frames.
    for (ui::Window* w : popups()) w->release_view();
    base.release_view();
}

// Leaves out base, which the destructor releases separately. The pointers do not own the windows
// and hold only as long as the records do.
std::vector<ui::Window*> Windows::popups() {
    return {
#define PLEXA_WINDOW(Type, member) &member,
#define PLEXA_PLAIN_WINDOW(member, title, width, height) &member,
#include "ui/windows/window_list.h"
#undef PLEXA_WINDOW
#undef PLEXA_PLAIN_WINDOW
    };
}
