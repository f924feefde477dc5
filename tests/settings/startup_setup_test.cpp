// The whole program: settings saved with "Save Setup" come back at the next
// start, and start-up applies what it derives from them.
#include <gtest/gtest.h>

#include <vector>

#include "core/globals.h"
#include "core/shell_hook.h"
#include "settings/setup_file.h"
#include "setup_values.h"
#include "support/program.h"
#include "ui/windows/base_window.h"
#include "ui/windows/define_label.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/status_display.h"
#include "ui/windows/user_buttons.h"

using plexa::setup_settings;
using plexa_test::Program;

namespace {

const std::pair<std::string, std::string> kProfile{".bash_profile", "PS1='$ '\n"};

// Two starts in turn: the first changes each control, notes its value as the setup file writes it
// and saves; the second gets only the saved file and must show the same values.
TEST(StartupSetup, SavedSettingsComeBackAfterARestart) {
    std::string saved_file;
    std::vector<std::string> saved;
    {
        // The inner block ends this Program before the second one is made, so only the strings
        // declared outside it carry over.
        Program p("/bin/bash", {kProfile});
        for (const auto& s : setup_settings())
            plexa_test::set_non_default(s.control(p.w()), s.line);
        for (const auto& s : setup_settings())
            saved.push_back(plexa_test::value_of(s.control(p.w())));
        plexa::Setup_menu_save();
        EXPECT_EQ(p.w().base.left_footer(),
                  "Setup saved in " + plexa::shown_path(p.startup().file("Plexa.setup")));
        saved_file = p.startup().read("Plexa.setup");
    }
    // The next start finds the file in the home directory.
    Program p("/bin/bash", {kProfile, {"Plexa.setup", saved_file}});
    Windows& w = p.w();
    size_t i = 0;
    // The index i pairs values by position, which holds because the saving loop walked
    // setup_settings() in the same order.
    for (const auto& s : setup_settings())
        EXPECT_EQ(plexa_test::value_of(s.control(w)), saved[i++]) << "line " << s.line;
    EXPECT_EQ(p.board().find("Setup file not found"), std::string::npos);
    EXPECT_EQ(p.board().find("First start"), std::string::npos);
    // The loop above has matched the controls with the saved values, so comparing against them
    // here checks that start-up passed them on to the base window.
    EXPECT_EQ(w.base.title(), w.define_label.label.value());
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(w.base.user_buttons[b].label(), w.user_buttons.labels[b].value());
    EXPECT_TRUE(w.base.user_row_shown());
    // The hook the "Hook" button installs writes the view the setup enabled.
    w.status_display.display.set(0);
    w.base.set_alias.press();
    EXPECT_NE(plexa_test::read_file(plexa::shell_files_dir() + "/hook.sh").find("CLEARCASE_ROOT"),
              std::string::npos);
}

TEST(StartupSetup, CommandLineOverridesAndMessages) {
    const std::string file = "$PLEXA_SETUP\n/from/setup\n" + std::string(13, '\n') +
                             "Loaded Title\n" + std::string(74, '\n');
    {
        Program p("/bin/bash", {kProfile, {"Plexa.setup", file}},
                  {"-l", "Given Title", "-work", "/given"});
        EXPECT_EQ(p.w().base.title(), "Given Title");
        EXPECT_EQ(p.w().environment.work_dir[0].value(), "/given");
    }
    {
        // The same file without options shows that it does supply both values, so the results
        // above come from the command line winning.
        Program p("/bin/bash", {kProfile, {"Plexa.setup", file}});
        EXPECT_EQ(p.w().base.title(), "Loaded Title");
        EXPECT_EQ(p.w().environment.work_dir[0].value(), "/from/setup");
    }
    {
        // The first line differs from the "$PLEXA_SETUP" header used above, and start-up reports
        // it on the board.
        Program p("/bin/bash", {kProfile, {"Plexa.setup", "PLEXA_HISTORY\n"}});
        EXPECT_NE(p.board().find("Not a valid setup file\n"), std::string::npos);
    }
    Program p("/bin/bash", {kProfile});
    EXPECT_NE(p.board().find("Setup file not found\n"), std::string::npos);
}

}  // namespace
