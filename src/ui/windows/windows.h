// Every window of the program, created once at start-up and kept until exit.
#pragma once

#include <memory>

#include "ui/windows/base_window.h"
#include "ui/windows/bookmark_definition.h"
#include "ui/windows/file_status.h"
#include "ui/windows/file_tree_setup.h"
#include "ui/windows/help_text_buttons.h"
#include "ui/windows/popups.h"

struct Windows {
    Windows();
    ~Windows();

    BaseWindow base;
    FileListBrowser file_list{&base};
    FileTreeBrowser file_tree{&base};
    FileTreeSetup file_tree_setup{&base};
    PlotSetup plot_setup{&base};
    ui::Window select_files{"Select Files", 500, 300, &base};
    ui::Window copy_to_selected{"Copy To Selected Directory", 500, 300, &base};
    ui::Window add_rename_save{"Add / Rename / Save", 500, 200, &base};
    ui::Window add_new_directory{"Add New Directory", 500, 200, &base};
    FileStatus file_status{&base};
    LookupDirectories lookup{&base};
    LookupTree lookup_tree{&base};
    GenerateFileList generate_file_list{&base};
    ClearCaseSetup clearcase_setup{&base};
    ui::Window create_label{"Create and Attach Label", 500, 300, &base};
    CopyToVob copy_to_vob{&base};
    CheckoutFromRepository checkout{&base};
    ui::Window svn_commit{"Subversion Commit", 500, 300, &base};
    ui::Window svn_branch{"Subversion Branch/Tag", 500, 300, &base};
    RemoteCopy remote_copy{&base};
    ui::Window execute_unix{"Execute Unix Command", 500, 200, &base};
    ui::Window copy_and_rename{"Copy and Rename", 500, 200, &base};
    ui::Window tar{"Pack / Unpack Using Tar", 500, 300, &base};
    ui::Window concatenate{"Concatenate Files", 500, 300, &base};
    UsbMemory usb{&base};
    ProcessInformation process_info{&base};
    CommandHistoryManager history{&base};
    CommandHistorySetup history_setup{&base};
    CommandListManager command_list{&base};
    CommandListSetup command_list_setup{&base};
    UserButtons user_buttons{&base};
    FunctionKeys function_keys{&base};
    CommandWindow command_window{&base};
    StatusDisplay status_display{&base};
    DefaultSettings defaults{&base};
    EnvironmentSetup environment{&base};
    TextEditorSetup text_editor{&base};
    DefineLabel define_label{&base};
    EditMenuSetup edit_menu_setup{&base};
    Bookmarks bookmarks{&base};
    BookmarkDefinition bookmark_definition{&base};
    HelpTextButtons help_buttons{&base};
    MessageBoard message_board{&base};
    Notebook notebook{&base};
    RemoteHosts remote_hosts{&base};
    RemoteFileTransfer remote_transfer{&base};
    SendEmail send_email{&base};
    EmailAddresses email_addresses{&base};
    ui::Window copy_to_public{"Copy to Public", 500, 250, &base};
    ui::Window system_info{"System Information", 500, 300, &base};

    // Every popup, for code that walks them all (views, tests).
    std::vector<ui::Window*> popups() ;
};

// The program's windows; null before start-up created them.
extern Windows* g_windows;
inline Windows& W() { return *g_windows; }
