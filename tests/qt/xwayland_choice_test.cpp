// Which platform the program asks Qt for: Xwayland's X display on a Wayland
// session, unless the user named a platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/env_guard.h"
#include "ui/qt/qt_backend.h"

namespace {

// Puts a table of sessions through runs_through_xwayland and compares its answer with the expected
// one. Each case sets three environment variables by guards that live for one turn of the loop,
// then builds a command line. The answer is true when both display variables are given and no
// platform is named, be it by a non-empty QT_QPA_PLATFORM or by -platform.
TEST(XwaylandChoice, AWaylandSessionRunsThroughXwaylandUnlessAPlatformIsNamed) {
    struct Case {
        const char* what;
        const char* wayland_display;
        const char* display;
        const char* platform;
        std::vector<std::string> args;
        bool xwayland;
    };
    const std::vector<Case> cases = {
        {"Wayland session with Xwayland", "wayland-0", ":1", nullptr, {}, true},
        {"an empty platform is no choice", "wayland-0", ":1", "", {}, true},
        {"X session", nullptr, ":0", nullptr, {}, false},
        {"Wayland without an X display", "wayland-0", nullptr, nullptr, {}, false},
        {"the user's platform", "wayland-0", ":1", "wayland", {}, false},
        {"the user's xcb", "wayland-0", ":1", "xcb", {}, false},
        {"-platform on the command line",
         "wayland-0",
         ":1",
         nullptr,
         {"-platform", "wayland"},
         false},
        {"program options only", "wayland-0", ":1", nullptr, {"-l", "Work"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plexa_test::EnvGuard w("WAYLAND_DISPLAY", c.wayland_display);
        plexa_test::EnvGuard d("DISPLAY", c.display);
        plexa_test::EnvGuard p("QT_QPA_PLATFORM", c.platform);
        // The program name takes argv[0], so {"-platform", "wayland"} gives a count of 3. The
        // pointers are taken once words is complete, because a later insert could move the
        // strings.
        std::vector<std::string> words{"plexa"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& s : words) argv.push_back(s.data());
        EXPECT_EQ(ui::qt::runs_through_xwayland(static_cast<int>(argv.size()), argv.data()),
                  c.xwayland);
    }
}

}  // namespace
