/*
 * Defines the process-wide values, a few with working defaults, and shortens paths under the home
 * directory for display.
 */
#include "core/globals.h"

namespace plexa {

std::string host_own, home_dir, startup_dir, user_name, shell_name, plexa_home;
pid_t pid = 0;
long multiclick_timeout = 400000;
int drag_threshold = 5;

ui::Font default_font, fixed_font;
ui::Font DS_font_extra_small, DS_font_small, DS_font_medium, DS_font_large;
ui::Font DS_font_extra_small_bold, DS_font_small_bold, DS_font_medium_bold, DS_font_large_bold;

int home_menu_set, startup_menu_set, current_menu_set;
int work1_menu_set, work2_menu_set, work3_menu_set, work4_menu_set;
int command_menu_set, history_menu_set;

std::string shown_path(const std::string& path) {
    // An empty home would pass the prefix test below and turn /etc into ~/etc.
    if (home_dir.empty() || home_dir == "/") return path;
    if (path == home_dir) return "~";
    // The slash test keeps siblings apart: with home /home/al, /home/al/x becomes ~/x but
    // /home/alan stays whole.
    if (path.size() > home_dir.size() && path.compare(0, home_dir.size(), home_dir) == 0 &&
        path[home_dir.size()] == '/')
        return "~" + path.substr(home_dir.size());
    return path;
}

}  // namespace plexa
