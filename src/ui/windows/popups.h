// The popup windows, all owned by the base window and created hidden. Each
// record holds the controls its window keeps; the settings among them are the
// values the setup file snapshots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/list.h"
#include "ui/services.h"
#include "ui/textpane.h"
#include "ui/window.h"
#include "ui/windows/file_list_browser.h"

struct StatusDisplay : ui::Window {
    explicit StatusDisplay(ui::Window* owner);
    ui::Choice display{"Display", {"On", "Off"}};
    ui::Toggles enable{"Enable", {"Clear Case View", "Host Name", "Process ID", "User Name"}};
    ui::Text status_file{"Status File:", 55, 1024};
};

struct MessageBoard : ui::Window {
    explicit MessageBoard(ui::Window* owner);
    ui::Button clear{"Clear"}, save{"Save"};
    ui::Text file_name{"File Name:", 30, 80};
    ui::Button system_info{"System Info"};
    ui::TextPane pane{"message pane", 20, 80};
};

struct Notebook : ui::Window {
    explicit Notebook(ui::Window* owner);
    ui::Button clear{"Clear"}, save{"Save"}, print{"Print"};
    ui::Text file_name{"File Name:", 30, 80};
    ui::TextPane pane{"notebook pane", 20, 80};
};

struct DefaultSettings : ui::Window {
    explicit DefaultSettings(ui::Window* owner);
    ui::Text print_command{"Print Command:", 50, 150};
    ui::Text list_directory_command{"List Directory Command:", 50, 80};
    ui::Choice command_line_editing{"Command Line Editing", {"Disabled", "Enabled"}};
    ui::Check look_for_delimiter{"", "Look For Ending Delimiter"};
    ui::Check open_long_command_window{"", "Open Long Command Window"};
    ui::Text prompt_delimiter{"Prompt Ending Delimiter:", 20, 80};
    ui::Check clear_command_line{"", "Clear Command Line"};
    ui::Text prompt{"Prompt:", 50, 80};
    ui::Text last_command{"Last Command:", 50, 1024};
};

struct EnvironmentSetup : ui::Window {
    explicit EnvironmentSetup(ui::Window* owner);
    ui::Text setup_file{"Environment Setup File:", 50, 200};
    ui::Text messageboard_dir{"Messageboard Directory:", 50, 1024};
    ui::Text notebook_dir{"Notebook Directory:", 50, 1026};
    ui::Text startup_dir{"Start-up Directory:", 50, 1024};
    ui::Text precmd{"Precmd:", 50, 1024};
    ui::Text work_dir[4] = {ui::Text("Working Directory 1:", 50, 1024),
                            ui::Text("Working Directory 2:", 50, 1024),
                            ui::Text("Working Directory 3:", 50, 1024),
                            ui::Text("Working Directory 4:", 50, 1024)};
};

struct TextEditorSetup : ui::Window {
    explicit TextEditorSetup(ui::Window* owner);
    ui::Choice text_editor{"Text Editor",
                           {"TextEdit.app", "Smultron.app", "vi", "nedit", "gedit", "xemacs",
                            "user def"}};
    ui::Text user_editor{"User Editor:", 40, 80};
    ui::Label position_label{"Window Position (pixels)"};
    ui::Number x{"X coordinate:", 0, 2000, 200};
    ui::Number y{"Y coordinate:", 0, 2000, 80};
    ui::Label size_label{"Window Size  (pixels)"};
    ui::Number width_px{"Width:", 0, 2000, 750};
    ui::Number height_px{"Height:", 0, 2000, 600};
    ui::Label chars_label{"Window Size (chars)"};
    ui::Number width_chars{"Width:", 0, 1000, 100};
    ui::Number height_chars{"Height:", 0, 1000, 50};
    ui::Choice font_size{"Font Size:", {"Small", "Medium", "Large", "Extra large"}};
    ui::Text font_name{"Font Name:", 40, 80};
};

struct DefineLabel : ui::Window {
    explicit DefineLabel(ui::Window* owner);
    ui::Button set{"Set"};
    ui::Text label{"Label:", 40, 80};
};

struct EditMenuSetup : ui::Window {
    explicit EditMenuSetup(ui::Window* owner);
    ui::Toggles hide{"Hide", {"Dot Files", "Directories"}};
    ui::Choice update_directory{"Update Directory", {"All", "Current"}};
};

struct UserButtons : ui::Window {
    explicit UserButtons(ui::Window* owner);
    ui::Text labels[6] = {ui::Text("Label1:", 12, 12), ui::Text("Label2:", 12, 12),
                          ui::Text("Label3:", 12, 12), ui::Text("Label4:", 12, 12),
                          ui::Text("Label5:", 12, 12), ui::Text("Label6:", 12, 12)};
    ui::Text commands[6] = {ui::Text("Command1:", 40, 256), ui::Text("Command2:", 40, 256),
                            ui::Text("Command3:", 40, 256), ui::Text("Command4:", 40, 256),
                            ui::Text("Command5:", 40, 256), ui::Text("Command6:", 40, 256)};
    ui::Choice button_window{"Button Window", {"Hide", "Show"}};
};

struct CommandListSetup : ui::Window {
    explicit CommandListSetup(ui::Window* owner);
    ui::Text commands_dir{"Commands Directory:", 50, 1024};
    ui::Choice follow_window_size{"Follow Window Size", {"No", "Yes"}};
    ui::Number window_width{"Window Width:", 100, 1000, 400};
};

struct CommandHistorySetup : ui::Window {
    explicit CommandHistorySetup(ui::Window* owner);
    ui::Label heading{"Command History List"};
    ui::Text file_loaded{"History File Loaded:", 55, 512};
    ui::Choice history_list{"History List", {"On", "Off"}};
    ui::Choice stored{"History File Stored", {"Home Directory", "Start-up Directory"}};
    ui::Choice save_to_file{"Save To History File",
                            {"After Every New Command", "When Quitting Plexa", "Never"}};
    ui::Choice insert_duplicates{"Insert Duplicates", {"No", "Yes"}};
    ui::Number store_longer_than{"Store commands longer than", 0, 200, 3};
    ui::Number entries{"Number of entries", 1, 200, 25};
    ui::Choice menu_action{"Menu Action", {"Execute", "Move to command line", "Both"}};
};

struct CommandHistoryManager : ui::Window {
    explicit CommandHistoryManager(ui::Window* owner);
    ui::Number position{"Position", 0, 1000, 0, 8};
    ui::List list{"history list", 24, 350};
};

struct CommandListManager : ui::Window {
    explicit CommandListManager(ui::Window* owner);
    ui::List list{"command list", 20, 360};
};

struct FunctionKeys : ui::Window {
    explicit FunctionKeys(ui::Window* owner);
    ui::Text keys[3] = {ui::Text("Function Key 7 Command:", 40, 80),
                        ui::Text("Function Key 8 Command:", 40, 80),
                        ui::Text("Function Key 9 Command:", 40, 80)};
};

struct ClearCaseSetup : ui::Window {
    explicit ClearCaseSetup(ui::Window* owner);
    ui::Text cleartool_alias{"ClearTool Alias:", 30, 80};
    ui::Text config_spec_dir{"Config Spec Directory:", 50, 1024};
    ui::Check enable{"", "Enable Clearcase Usage"};
};

struct Bookmarks : ui::Window {
    explicit Bookmarks(ui::Window* owner);
    ui::Text bookmark_file{"Bookmark File:", 50, 1024};
};

struct FileTreeBrowser : ui::Window {
    explicit FileTreeBrowser(ui::Window* owner);
    ui::Text root_dir{"Root Directory:", 50, 1024};
    ui::Choice font_size{"Font Size", {"Extra Small", "Small", "Large", "Extra Large"}};
    ui::Check show_dot_files{"", "Show Dot Files   "};
    ui::Number max_files{"Max Files", 1, 500, 100};
    ui::Timer scroll_timer;
};

struct PlotSetup : ui::Window {
    explicit PlotSetup(ui::Window* owner);
    ui::Text file_name{"File Name:", 50, 1024};
    ui::Text plot_command{"Plot Command:", 40, 80};
};

struct LookupDirectories : ui::Window {
    explicit LookupDirectories(ui::Window* owner);
    ui::Text dir{"Dir:", 50, 1024};
};

struct RemoteHosts : ui::Window {
    explicit RemoteHosts(ui::Window* owner);
    ui::Text my_host{"My Host:", 30, 80};
    ui::Text hosts[5] = {ui::Text("Host 1:", 20, 80), ui::Text("Host 2:", 20, 80),
                         ui::Text("Host 3:", 20, 80), ui::Text("Host 4:", 20, 80),
                         ui::Text("Host 5:", 20, 80)};
    ui::Text user_ids[5] = {ui::Text("User ID:", 15, 80), ui::Text("User ID:", 15, 80),
                            ui::Text("User ID:", 15, 80), ui::Text("User ID:", 15, 80),
                            ui::Text("User ID:", 15, 80)};
};

struct RemoteFileTransfer : ui::Window {
    explicit RemoteFileTransfer(ui::Window* owner);
    ui::Text destination{"Destination Directory:", 50, 1024};
    ui::Text source{"Source File(s):", 50, 1024};
    ui::Text user_name{"User Name:", 20, 80};
};

struct GenerateFileList : ui::Window {
    explicit GenerateFileList(ui::Window* owner);
    ui::Text file_name{"File Name:", 50, 1024};
};

struct UsbMemory : ui::Window {
    explicit UsbMemory(ui::Window* owner);
    ui::Text name{"Name:", 30, 80};
};

struct CopyToVob : ui::Window {
    explicit CopyToVob(ui::Window* owner);
    ui::Text script_file{"Script File:", 50, 1024};
};

struct CheckoutFromRepository : ui::Window {
    explicit CheckoutFromRepository(ui::Window* owner);
    ui::Text urls[3] = {ui::Text("Repository 1 URL:", 50, 1024),
                        ui::Text("Repository 2 URL:", 50, 1024),
                        ui::Text("Repository 3 URL:", 50, 1024)};
};

struct RemoteCopy : ui::Window {
    explicit RemoteCopy(ui::Window* owner);
    ui::Text destination{"Remote Destination:", 50, 1024};
    ui::Text user{"Remote User:", 20, 80};
    ui::Text host{"Remote Host:", 20, 80};
};

struct ProcessInformation : ui::Window {
    explicit ProcessInformation(ui::Window* owner);
    ui::Number process_id{"Process ID:", 0, 1000000, 0, 10};
};

struct EmailAddresses : ui::Window {
    explicit EmailAddresses(ui::Window* owner);
    ui::List list{"addresses", 10, 300};
};

struct SendEmail : ui::Window {
    explicit SendEmail(ui::Window* owner);
    ui::TextPane pane{"message", 15, 70};
};
