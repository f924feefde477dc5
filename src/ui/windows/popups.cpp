#include "ui/windows/popups.h"

#include "ui/windows/layout.h"

StatusDisplay::StatusDisplay(ui::Window* owner) : ui::Window("Status Display", 551, 137, owner) {
    ui::Column c(*this);
    c.add(display);
    c.add(enable);
    c.add(status_file);
}

MessageBoard::MessageBoard(ui::Window* owner) : ui::Window("Message Board", 600, 400, owner) {
    add(clear, nullptr, 10, 10);
    add(save, nullptr, 80, 10);
    add(file_name, nullptr, 150, 10);
    add(system_info, nullptr, 480, 10);
    add(pane, nullptr, 0, 40, -1, -1);
    pane.read_only = false;
}

Notebook::Notebook(ui::Window* owner) : ui::Window("Notebook", 600, 400, owner) {
    add(clear, nullptr, 10, 10);
    add(save, nullptr, 80, 10);
    add(print, nullptr, 150, 10);
    add(file_name, nullptr, 220, 10);
    add(pane, nullptr, 0, 40, -1, -1);
}

DefaultSettings::DefaultSettings(ui::Window* owner)
    : ui::Window("Default Settings", 600, 330, owner) {
    ui::Column c(*this);
    c.add(print_command);
    c.add(list_directory_command);
    c.add(command_line_editing);
    c.add(look_for_delimiter);
    c.add(open_long_command_window);
    c.add(prompt_delimiter);
    c.add(clear_command_line);
    c.add(prompt);
    c.add(last_command);
    last_command.read_only = true;
    command_line_editing.set(1);
}

EnvironmentSetup::EnvironmentSetup(ui::Window* owner)
    : ui::Window("Environment Setup Window", 640, 330, owner) {
    ui::Column c(*this);
    c.add(setup_file);
    c.add(messageboard_dir);
    c.add(notebook_dir);
    c.add(startup_dir);
    c.add(precmd);
    for (auto& w : work_dir) c.add(w);
}

TextEditorSetup::TextEditorSetup(ui::Window* owner)
    : ui::Window("Text Editor Setup", 600, 420, owner) {
    ui::Column c(*this);
    c.add(text_editor);
    c.add(user_editor);
    c.add(position_label);
    c.add(x);
    c.add(y);
    c.add(size_label);
    c.add(width_px);
    c.add(height_px);
    c.add(chars_label);
    c.add(width_chars);
    c.add(height_chars);
    c.add(font_size);
    c.add(font_name);
    font_size.set(1);
}

DefineLabel::DefineLabel(ui::Window* owner) : ui::Window("Define Label", 500, 100, owner) {
    ui::Column c(*this);
    c.add(set);
    c.add(label);
}

EditMenuSetup::EditMenuSetup(ui::Window* owner) : ui::Window("Edit Menu Setup", 450, 120, owner) {
    ui::Column c(*this);
    c.add(hide);
    c.add(update_directory);
}

UserButtons::UserButtons(ui::Window* owner) : ui::Window("User Buttons", 600, 420, owner) {
    ui::Column c(*this);
    for (int i = 0; i < 6; ++i) {
        c.add(labels[i]);
        c.add(commands[i]);
    }
    c.add(button_window);
}

CommandListSetup::CommandListSetup(ui::Window* owner)
    : ui::Window("Command List Setup", 600, 150, owner) {
    ui::Column c(*this);
    c.add(commands_dir);
    c.add(follow_window_size);
    c.add(window_width);
}

CommandHistorySetup::CommandHistorySetup(ui::Window* owner)
    : ui::Window("Command History Setup", 661, 326, owner) {
    ui::Column c(*this);
    c.add(heading);
    c.add(file_loaded);
    c.add(history_list);
    c.add(stored);
    c.add(save_to_file);
    c.add(insert_duplicates);
    c.add(store_longer_than);
    c.add(entries);
    c.add(menu_action);
}

CommandHistoryManager::CommandHistoryManager(ui::Window* owner)
    : ui::Window("Command History Manager", 447, 664, owner) {
    add(position, nullptr, 10, 10);
    add(list, nullptr, 10, 50);
    list.refuse_duplicates = true;
}

CommandListManager::CommandListManager(ui::Window* owner)
    : ui::Window("Command List Manager", 400, 500, owner) {
    add(list, nullptr, 10, 50);
}

FunctionKeys::FunctionKeys(ui::Window* owner) : ui::Window("Function Keys", 550, 130, owner) {
    ui::Column c(*this);
    for (auto& k : keys) c.add(k);
}

ClearCaseSetup::ClearCaseSetup(ui::Window* owner)
    : ui::Window("ClearCase Setup", 600, 150, owner) {
    ui::Column c(*this);
    c.add(cleartool_alias);
    c.add(config_spec_dir);
    c.add(enable);
}

Bookmarks::Bookmarks(ui::Window* owner) : ui::Window("Bookmarks", 600, 120, owner) {
    ui::Column c(*this);
    c.add(bookmark_file);
}

FileTreeBrowser::FileTreeBrowser(ui::Window* owner)
    : ui::Window("File Tree Browser", 800, 600, owner) {
    ui::Column c(*this);
    c.add(root_dir);
    c.add(font_size);
    c.add(show_dot_files);
    c.add(max_files);
    font_size.set(1);
}

PlotSetup::PlotSetup(ui::Window* owner) : ui::Window("Plot Setup Window", 600, 200, owner) {
    ui::Column c(*this);
    c.add(file_name);
    c.add(plot_command);
}

LookupDirectories::LookupDirectories(ui::Window* owner)
    : ui::Window("Lookup Directories", 500, 400, owner) {
    ui::Column c(*this);
    c.add(dir);
}

RemoteHosts::RemoteHosts(ui::Window* owner) : ui::Window("Remote Hosts", 600, 260, owner) {
    ui::Column c(*this);
    c.add(my_host);
    my_host.read_only = true;
    for (int i = 0; i < 5; ++i) {
        c.add(hosts[i]);
        c.add(user_ids[i]);
    }
}

RemoteFileTransfer::RemoteFileTransfer(ui::Window* owner)
    : ui::Window("Remote File Transfer", 600, 200, owner) {
    ui::Column c(*this);
    c.add(destination);
    c.add(source);
    c.add(user_name);
}

GenerateFileList::GenerateFileList(ui::Window* owner)
    : ui::Window("Generate File List", 600, 150, owner) {
    ui::Column c(*this);
    c.add(file_name);
}

UsbMemory::UsbMemory(ui::Window* owner) : ui::Window("USB Memory", 450, 150, owner) {
    ui::Column c(*this);
    c.add(name);
}

CopyToVob::CopyToVob(ui::Window* owner) : ui::Window("Copy Files to Clearcase Vob", 600, 200, owner) {
    ui::Column c(*this);
    c.add(script_file);
}

CheckoutFromRepository::CheckoutFromRepository(ui::Window* owner)
    : ui::Window("Checkout from Repository", 600, 200, owner) {
    ui::Column c(*this);
    for (auto& u : urls) c.add(u);
}

RemoteCopy::RemoteCopy(ui::Window* owner) : ui::Window("Remote copy", 600, 200, owner) {
    ui::Column c(*this);
    c.add(destination);
    c.add(user);
    c.add(host);
}

ProcessInformation::ProcessInformation(ui::Window* owner)
    : ui::Window("Process Information", 400, 100, owner) {
    ui::Column c(*this);
    c.add(process_id);
}

EmailAddresses::EmailAddresses(ui::Window* owner)
    : ui::Window("Email Addresses", 400, 300, owner) {
    add(list, nullptr, 10, 10);
}

SendEmail::SendEmail(ui::Window* owner) : ui::Window("Send Email", 600, 500, owner) {
    add(pane, nullptr, 0, 100, -1, -1);
}
