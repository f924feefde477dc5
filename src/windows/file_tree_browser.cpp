#include "ui/windows/file_tree_browser.h"

#include "filetree/browser.h"
#include "filetree/clearcase.h"
#include "filetree/construction.h"
#include "filetree/interaction.h"
#include "filetree/options_menu.h"
#include "menus/bookmarks.h"
#include "subversion/subversion_menu.h"
#include "ui/windows/file_tree_icons.h"

namespace {

constexpr int kPanelHeight = 124;
constexpr int kColumnWidth = 43;

}  // namespace

FileTreeBrowser::FileTreeBrowser(ui::Window* owner)
    : ui::Window("File Tree Browser", 1050, 650, owner),
      back(&icons::ft_back, "Back to the parent"),
      forward(&icons::ft_forward, "Forward along the trace"),
      find_selection(&icons::ft_find_selection, "Find the selection"),
      find_root(&icons::ft_find_root, "Find the root"),
      trace_back(&icons::ft_trace_back, "Select the path to the root"),
      select_all(&icons::ft_select_all, "Select all children"),
      top_left(&icons::ft_top_left, "Top left"),
      top_right(&icons::ft_top_right, "Top right"),
      bottom_left(&icons::ft_bottom_left, "Bottom left"),
      bottom_right(&icons::ft_bottom_right, "Bottom right"),
      scroll_right(&icons::ft_scroll_right, "Scroll right"),
      scroll_left(&icons::ft_scroll_left, "Scroll left"),
      scroll_up(&icons::ft_scroll_up, "Scroll up"),
      scroll_down(&icons::ft_scroll_down, "Scroll down"),
      refresh(&icons::ft_refresh, "Refresh"),
      full_size(&icons::ft_full_size, "Full size"),
      normal_size(&icons::ft_normal_size, "Normal size"),
      iconify(&icons::ft_iconify, "Iconify the base window") {
    using namespace plexa;
    add(top, nullptr, 0, 0, -1, kPanelHeight);
    add(select, &top, 10, 20);
    add(set_root, &top, 90, 20);
    add(clear_tree, &top, 170, 20);
    add(clear_all, &top, 260, 20);
    add(bm, &top, 340, 20);
    add(plot, &top, 400, 20);
    add(subversion, &top, 450, 20);
    add(clearcase, &top, 560, 20);
    add(show_dot_files, &top, 690, 10);
    add(directories_only, &top, 690, 34);
    add(max_files, &top, 860, 10);
    // The second row holds the root field, Lookup, Up and Font Size, the
    // choice as a drop-down list: its four labels in a row would run past the
    // window's edge at 1000 pixels.
    add(root_dir, &top, 10, 60);
    add(lookup, &top, 620, 60);
    add(up, &top, 705, 60);
    add(font_size, &top, 790, 60);
    font_size.drop_down = true;
    add(current_file, &top, 10, 90);
    add(set_directory, &top, 690, 90);
    add(set_root_from_file, &top, 800, 90);

    add(icon_column, nullptr, 0, kPanelHeight, kColumnWidth, -1);
    struct Icon {
        ui::Button* button;
        void (*op)();
    };
    const Icon column[] = {
        {&back, FileTreeGoBack},
        {&forward, FileTreeGoForward},
        {&find_selection, FileTreeFindSelection},
        {&find_root, FileTreeFindRoot},
        {&trace_back, FileTreeTraceBack},
        {&select_all, FileTreeSelectAll},
        {&top_left, FileTreeTopLeft},
        {&top_right, FileTreeTopRight},
        {&bottom_left, FileTreeBottomLeft},
        {&bottom_right, FileTreeBottomRight},
        {&scroll_right, FileTreeScrollRight},
        {&scroll_left, FileTreeScrollLeft},
        {&scroll_up, FileTreeScrollUp},
        {&scroll_down, FileTreeScrollDown},
        {&refresh, FileTreeRefresh},
        {&full_size, FileTreeFullSize},
        {&normal_size, FileTreeNormalSize},
        {&iconify, FileTreeIconify},
    };
    int y = 10;
    for (const Icon& i : column) {
        add(*i.button, &icon_column, 10, y);
        i.button->notify = [op = i.op](ui::Button&) { op(); };
        y += 30;
    }

    add(canvas, nullptr, kColumnWidth + 2, kPanelHeight, -1, -1);
    // What the area shows before a view reports its real size.
    canvas.viewport_resized(width() - kColumnWidth - 2, height() - kPanelHeight - 24);
    canvas.on_click = [](ui::TreeCanvas& c, ui::TreeNode& n) { single_click_proc(c, n); };
    canvas.on_double_click = [](ui::TreeCanvas& c, ui::TreeNode& n) { dbl_click_proc(c, n); };
    canvas.on_resize = [](ui::TreeCanvas& c, int w, int h) { plexa::resize(c, w, h); };

    auto item = [](ui::Menu& m, const char* label, void (*op)()) {
        m.add(label, [op](ui::Menu&, ui::MenuItem&) { op(); });
    };
    select_root_menu = std::make_shared<ui::Menu>("Select Root", true, "Select Root");
    select_root_menu->owner = this;
    item(*select_root_menu, "Current", FileTreeSelectCurrent);
    item(*select_root_menu, "Parent", FileTreeSelectParent);
    item(*select_root_menu, "Selected", FileTreeSelectSelected);
    item(*select_root_menu, "Home", FileTreeSelectHome);
    select.set_menu(select_root_menu);
    // The directory bookmarks are read again each time the menu opens.
    bm.before_menu = [this] { plexa::refresh_bookmark_menus(*this); };

    options_menu = make_options_menu(this);
    clearcase.set_menu(make_clearcase_menu(this));
    canvas.menu = options_menu;
    subversion.set_menu(plexa::make_subversion_menu(this));

    set_root.notify = [](ui::Button&) { FileTreeSetRoot(); };
    root_dir.notify = [](ui::Text&) { FileTreeSetRoot(); };
    set_root_from_file.notify = [](ui::Button&) { FileTreeSetRootFromFile(); };
    clear_tree.notify = [](ui::Button&) { FileTreeClearTree(); };
    clear_all.notify = [](ui::Button&) { FileTreeClearAll(); };
    plot.notify = [](ui::Button&) { FileTreePlot(); };
    lookup.notify = [](ui::Button&) { FileTreeLookup(); };
    up.notify = [](ui::Button&) { FileTreeUp(); };
    set_directory.notify = [](ui::Button&) { FileTreeSetDirectory(); };
}
