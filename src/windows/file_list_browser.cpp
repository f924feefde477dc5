#include "ui/windows/file_list_browser.h"

#include "core/click.h"
#include "filelist/browser.h"
#include "filelist/find_filter.h"
#include "filelist/operations.h"
#include "filetree/clearcase.h"
#include "filetree/file_tree.h"
#include "menus/bookmarks.h"
#include "ui/windows/file_list_icons.h"

namespace {

using Op = void (*)(FileListBrowser&);

constexpr int kUpperHeight = 362;
constexpr int kSearchHeight = 78;

}  // namespace

FileListBrowser::FileListBrowser(ui::Window* owner)
    : ui::Window("File List Browser", 567, 653, owner),
      edit(&icons::fl_edit, "Edit the file"),
      open_document(&icons::fl_open_document, "Open the document"),
      print(&icons::fl_print, "Print the file"),
      home(&icons::fl_home, "List the home directory"),
      config_spec_dir(&icons::fl_config_spec, "List the config spec directory"),
      current_dir(&icons::fl_current_dir, "List the shell's current directory"),
      bookmark(&icons::fl_bookmark, "Bookmark the file"),
      file_status(&icons::fl_file_status, "File status"),
      set_tree_root(&icons::fl_tree_root, "Make the directory a root of the file tree"),
      copy_to_working(&icons::fl_copy_to_working, "Copy the file to the working directory"),
      copy_to_tree(&icons::fl_copy_to_tree, "Copy the file to the directory chosen in the tree"),
      head(&icons::fl_head, "Show the first lines of the file"),
      change_directory(&icons::fl_change_dir, "Change the shell's directory to the directory") {
    using namespace plexa;

    add(upper, nullptr, 0, 0, -1, kUpperHeight);
    add(search_panel, nullptr, 0, kUpperHeight, -1, kSearchHeight);
    search_panel.border = true;
    add(filter_panel, nullptr, 0, kUpperHeight + kSearchHeight, -1, -1);

    auto item = [this](ui::Menu& m, const char* label, Op op) {
        m.add(label, [this, op](ui::Menu&, ui::MenuItem&) { op(*this); });
    };
    file_menu = std::make_shared<ui::Menu>("File Operations", true, "File Operations");
    file_menu->owner = this;
    item(*file_menu, "Set Directory", File_menu_set_directory);
    item(*file_menu, "Get Directory", Get_directory);
    item(*file_menu, "Generate File List", FileListFileMenuGenerate);
    item(*file_menu, "Remove", File_menu_remove);
    item(*file_menu, "Select", File_menu_select);
    item(*file_menu, "Copy Remote", File_menu_copy_remote);
    item(*file_menu, "Copy", File_menu_copy);
    item(*file_menu, "Rename", File_menu_rename);
    item(*file_menu, "Open PDF", File_menu_open_pdf);
    item(*file_menu, "Open HTML", File_menu_open_html);
    file.set_menu(file_menu);

    load_menu = std::make_shared<ui::Menu>("Load", true, "Load");
    load_menu->owner = this;
    item(*load_menu, "Command", FileListLoadCommand);
    item(*load_menu, "Setup", FileListLoadSetup);
    load.set_menu(load_menu);

    clearcase_menu = plexa::make_file_list_clearcase_menu(this);
    clearcase.set_menu(clearcase_menu);
    // The directory bookmarks are read again each time the menu opens.
    bm.before_menu = [this] { plexa::refresh_bookmark_menus(*this); };

    add(file, &upper, 10, 8);
    add(execute, &upper, 95, 8);
    add(load, &upper, 185, 8);
    add(bm, &upper, 270, 8);
    add(clearcase, &upper, 350, 8);

    struct Icon {
        ui::Button* button;
        Op op;
    };
    const Icon row[] = {
        {&edit, File_manager_edit},
        {&open_document, Edit_frammaker_doc},
        {&print, File_manger_print},
        {&home, Filemanger_home},
        {&config_spec_dir, FileListConfigSpecDir},
        {&current_dir, FileListBrowserSetCurrent},
        {&bookmark, FileListManagerBookmark},
        {&file_status, FileListManagerPermissions},
        {&set_tree_root, FileListMangerSetRoot},
        {&copy_to_working, FileListCopyToWorking},
        {&copy_to_tree, FileListCopyToTree},
        {&head, FileListBrowserHead},
        {&change_directory, File_manager_set_directory},
    };
    int x = 10;
    for (const Icon& i : row) {
        add(*i.button, &upper, x, 42);
        i.button->notify = [this, op = i.op](ui::Button&) { op(*this); };
        x += 42;
    }
    execute.notify = [this](ui::Button&) { FM_execute(*this); };

    add(list, &upper, 10, 80);
    list.choose_one = true;
    list.notify = [this](ui::List&, int picked, bool) {
        File_manager_list(*this, picked, ClickEvent::press_now());
    };
    add(directory, &upper, 10, 266);
    directory.notify = [this](ui::Text&) { File_manager_directory(*this); };
    add(file_name, &upper, 10, 296);
    add(selected, &upper, 10, 326);

    add(search, &search_panel, 10, 6);
    add(search_case, &search_panel, 330, 6);
    add(find, &search_panel, 10, 42);
    add(next, &search_panel, 95, 42);
    add(text, &search_panel, 185, 42);
    find.notify = [this](ui::Button&) { FileManagerFindButton(*this); };
    next.notify = [this](ui::Button&) { FileManagerFindNext(*this); };

    add(display_files, &filter_panel, 10, 6);
    add(filter_case, &filter_panel, 330, 6);
    add(display_all, &filter_panel, 10, 42);
    add(filter, &filter_panel, 120, 42);
    add(start_string, &filter_panel, 10, 78);
    add(text_string, &filter_panel, 270, 78);
    display_all.notify = [this](ui::Button&) { FileListFilterDisplayAll(*this); };
    filter.notify = [this](ui::Button&) { FileListDisplayFiltered(*this); };
}
