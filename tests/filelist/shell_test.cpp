// The commands the File List Browser and the lookup window type, run by a real
// shell in the terminal pane of the whole program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filelist/browser.h"
#include "filelist/file_status.h"
#include "filelist/lookup.h"
#include "filelist/operations.h"
#include "support/program.h"
#include "ui/windows/base_window.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_status.h"
#include "ui/windows/lookup_directories.h"

using plexa_test::file_exists;
using plexa_test::headless;
using plexa_test::Program;

namespace {

// Each test builds a Program round a real shell, fills the fields of a window and calls the
// function behind one of its buttons. What the shell made of the typed command is then read from
// outside: a file it wrote, a "C:" line in the status file or text on the screen. start() has to
// come first, since it checks that the shell has reported its starting directory before a command
// is typed. Typed runs once with bash and once with tcsh, while the other tests use bash alone.
struct ShellCase {
    const char* shell;
    std::vector<std::pair<std::string, std::string>> home_files;
};

// The caller owns the returned Program. A failed check is recorded but does not stop the test,
// because a fatal gtest assertion cannot be used in a function that returns a value.
Program* start(const ShellCase& c) {
    auto* p = new Program(c.shell, c.home_files);
    EXPECT_TRUE(p->status_file_has("C:" + p->startup().path())) << p->w().base.term.screen_text();
    return p;
}

class Typed : public ::testing::TestWithParam<ShellCase> {};

// A name with a blank, quotes, "$", a backquote and "!" reaches the shell as
// one literal word.
TEST_P(Typed, ExecuteRunsTheNameAsOneWord) {
    // This comes before start(), so a machine without one of the shells skips that instance
    // instead of failing it.
    if (access(GetParam().shell, X_OK) != 0) GTEST_SKIP() << GetParam().shell;
    std::unique_ptr<Program> p(start(GetParam()));
    plexa_test::TempDir dir;
    const std::string name = "it's a $HOME `x` \"q\"! run";
    // The script names its output after $0, the path it was run by, so the awaited file appears
    // only if the whole name arrived unsplit and unexpanded.
    plexa_test::write_file(dir.file(name), "#!/bin/sh\necho ran > \"$0.out\"\n");
    ASSERT_EQ(chmod(dir.file(name).c_str(), 0755), 0);
    FileListBrowser& fl = p->w().file_list;
    fl.directory.set(dir.path());
    fl.file_name.set(name);
    plexa::FM_execute(fl);
    EXPECT_TRUE(headless().wait_for([&] { return file_exists(dir.file(name + ".out")); }))
        << p->w().base.term.screen_text();
}

INSTANTIATE_TEST_SUITE_P(
    Shells, Typed,
    ::testing::Values(ShellCase{"/bin/bash", {{".bash_profile", "PS1='bash$ '\n"}}},
                      ShellCase{"/usr/bin/tcsh", {{".tcshrc", "set prompt='tcsh% '\n"}}}),
    [](const auto& param_info) {
        // "/usr/bin/tcsh" becomes "tcsh", as gtest does not accept a slash in the name of an
        // instance.
        std::string s = param_info.param.shell;
        return s.substr(s.rfind('/') + 1);
    });

const ShellCase kBash{"/bin/bash", {{".bash_profile", "PS1='$ '\n"}}};

// Change Directory moves the shell; its status refresh fills "Cwd:", which
// Current Directory then lists.
TEST(TypedBash, ChangeDirectoryThenCurrentDirectory) {
    std::unique_ptr<Program> p(start(kBash));
    Windows& w = p->w();
    plexa_test::TempDir dir;
    const std::string sub = "d ir'$x";
    ASSERT_EQ(mkdir(dir.file(sub).c_str(), 0755), 0);
    plexa_test::write_file(dir.file(sub + "/inside"), "");
    FileListBrowser& fl = w.file_list;
    fl.directory.set(dir.path());
    fl.file_name.set(sub + "/");
    plexa::File_manager_set_directory(fl);
    ASSERT_TRUE(p->status_file_has("C:" + dir.file(sub))) << w.base.term.screen_text();
    // The call itself does not fill the field; time has to pass for the refresh to run.
    headless().advance(500);
    EXPECT_EQ(w.base.cwd.value(), dir.file(sub));

    plexa::FileListBrowserSetCurrent(fl);
    EXPECT_EQ(fl.left_footer(), "");
    EXPECT_EQ(fl.directory.value(), dir.file(sub));
    EXPECT_EQ(fl.list.find("inside"), 1);
}

// "cd" of the lookup window leaves a typed "~" for the shell to expand.
TEST(TypedBash, LookupCdKeepsTheTilde) {
    std::unique_ptr<Program> p(start(kBash));
    ASSERT_EQ(mkdir(p->home().file("src").c_str(), 0755), 0);
    p->w().lookup.dir.set("~/src");
    plexa::BaseWindowLookupDirCd(p->w().lookup);
    EXPECT_TRUE(p->status_file_has("C:" + p->home().file("src"))) << p->w().base.term.screen_text();
}

TEST(TypedBash, ClearCaseVobTypesProtect) {
    std::unique_ptr<Program> p(start(kBash));
    FileStatus& st = p->w().file_status;
    st.file_system.set(1);
    st.file_name.set("/no/such dir/f");
    st.owner_row.set(7);
    st.group_row.set(5);
    st.world_row.set(5);
    // The rows 7, 5 and 5 become the octal digits of 755. The path does not exist, so only the
    // typed text matters and no real file is touched.
    plexa::Set_permissions(st);
    EXPECT_EQ(st.left_footer(), "");
    EXPECT_TRUE(p->screen_shows("cleartool protect -chmod 755 '/no/such dir/f'"))
        << p->w().base.term.screen_text();
}

}  // namespace
