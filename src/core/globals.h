// Process-wide values, set once by start-up and read by the rest of the program.
#pragma once

#include <sys/types.h>

#include <string>
#include <tuple>

#include "ui/font.h"

namespace plexa {

inline constexpr double kVersion = 9.9;

extern std::string host_own;     // host name (at most 79 bytes)
extern std::string home_dir;     // $HOME
extern std::string startup_dir;  // working directory at start (at most 1023 bytes)
extern std::string user_name;    // $LOGNAME
extern std::string shell_name;   // $SHELL
extern std::string plexa_home;   // $PLEXA_HOME
extern pid_t pid;
extern long multiclick_timeout;  // microseconds
extern int drag_threshold;       // pixels

extern ui::Font default_font, fixed_font;
extern ui::Font DS_font_extra_small, DS_font_small, DS_font_medium, DS_font_large;
extern ui::Font DS_font_extra_small_bold, DS_font_small_bold, DS_font_medium_bold,
    DS_font_large_bold;

extern int home_menu_set, startup_menu_set, current_menu_set;
extern int work1_menu_set, work2_menu_set, work3_menu_set, work4_menu_set;
extern int command_menu_set, history_menu_set;

// A path as the user reads it: the home directory shown as "~".
std::string shown_path(const std::string& path);

// Every value above, in the order declared: what the tests put back after
// each test. A value declared above and missing here fails the test that
// reads this header.
inline auto program_values() {
    return std::tie(host_own, home_dir, startup_dir, user_name, shell_name, plexa_home, pid,
                    multiclick_timeout, drag_threshold, default_font, fixed_font,
                    DS_font_extra_small, DS_font_small, DS_font_medium, DS_font_large,
                    DS_font_extra_small_bold, DS_font_small_bold, DS_font_medium_bold,
                    DS_font_large_bold, home_menu_set, startup_menu_set, current_menu_set,
                    work1_menu_set, work2_menu_set, work3_menu_set, work4_menu_set,
                    command_menu_set, history_menu_set);
}

}  // namespace plexa
