// The popup windows, all owned by the base window and created hidden. Each
// window with a file of its own is included here; the records below wait for
// theirs. The settings among the controls are the values the setup file
// snapshots.
#pragma once

#include "ui/control.h"
#include "ui/list.h"
#include "ui/textpane.h"
#include "ui/window.h"
#include "ui/windows/bookmarks.h"
#include "ui/windows/checkout_from_repository.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/command_history_setup.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/command_window.h"
#include "ui/windows/copy_to_vob.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/define_label.h"
#include "ui/windows/edit_menu_setup.h"
#include "ui/windows/email_addresses.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/function_keys.h"
#include "ui/windows/generate_file_list.h"
#include "ui/windows/lookup_directories.h"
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

struct ProcessInformation : ui::Window {
    explicit ProcessInformation(ui::Window* owner);
    ui::Number process_id{"Process ID:", 0, 1000000, 0, 10};
};

struct SendEmail : ui::Window {
    explicit SendEmail(ui::Window* owner);
    ui::TextPane pane{"message", 15, 70};
};
