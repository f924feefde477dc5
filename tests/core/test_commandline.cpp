/*
 * Runs process_commandline over a table of argument lists, with the program name put in front of
 * each, and compares the returned error code and the fields of the filled CommandLine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/startup.h"

namespace {

struct Case {
    std::vector<const char*> args;  // after the program name
    int error;
    plexa::CommandLine want;
};

TEST(CommandLine, OptionsTable) {
    const std::string long_arg(300, 'a');
    // The wanted values are the flags work, closed, label and host, then directory, label text and
    // host name. The last of -closed and -opened wins. An option standing where a value is due
    // gives error 1 with the flag already set, and is not obeyed itself. Unknown words are passed
    // over, and a value of 300 bytes is cut to 199.
    const Case cases[] = {
        {{}, 0, {}},
        {{"-closed"}, 0, {0, 1, 0, 0, "", "", ""}},
        {{"-closed", "-opened"}, 0, {0, 0, 0, 0, "", "", ""}},
        {{"-work", "/src"}, 0, {1, 0, 0, 0, "/src", "", ""}},
        {{"-work"}, 0, {1, 0, 0, 0, "", "", ""}},  // last argument: flag set, value empty
        {{"-work", "-closed"}, 1, {1, 0, 0, 0, "", "", ""}},
        {{"-l", "Mine", "-host", "far"}, 0, {0, 0, 1, 1, "", "Mine", "far"}},
        {{"-ilabel", "Lab"}, 0, {0, 0, 1, 0, "", "Lab", ""}},
        {{"stray", "-work", "d", "-x"}, 0, {1, 0, 0, 0, "d", "", ""}},
        {{"-work", long_arg.c_str()}, 0, {1, 0, 0, 0, std::string(199, 'a'), "", ""}},
        {{"-Work", "d"}, 0, {}},  // an option matches only exactly
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"plexa"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        plexa::CommandLine got;
        int err = plexa::process_commandline(static_cast<int>(argv.size()), argv.data(), got);
        std::string what;
        for (auto* a : c.args) what += std::string(a).substr(0, 20) + " ";
        EXPECT_EQ(err, c.error) << what;
        EXPECT_EQ(got.work, c.want.work) << what;
        EXPECT_EQ(got.closed, c.want.closed) << what;
        EXPECT_EQ(got.label, c.want.label) << what;
        EXPECT_EQ(got.host, c.want.host) << what;
        EXPECT_EQ(got.directory, c.want.directory) << what;
        EXPECT_EQ(got.label_text, c.want.label_text) << what;
        EXPECT_EQ(got.host_name, c.want.host_name) << what;
    }
}

}  // namespace
