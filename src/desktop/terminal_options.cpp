/*
 * Turns a terminal command line into a TerminalOptions: window options first, then -e, then the
 * command and its arguments. wants_terminal is a plain scan for -e, while parse_terminal_options
 * makes one pass from left to right, reading options up to -e and taking everything after it as it
 * stands. It stops at the first bad option, returns false and stores the reason when the caller
 * passed an error string.
 */
#include <charconv>
#include <cstring>

#include "desktop/desktop.h"

namespace desktop {
namespace {

// from_chars accepts no leading blank or plus sign, and p == end refuses trailing text, so "" and
// "80x" both fail. The range is tested last, so out may hold a refused value such as -5.
bool number(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && out >= 0 && out <= 100000;
}

}  // namespace

bool wants_terminal(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-e") == 0) return true;
    return false;
}

bool parse_terminal_options(int argc, const char* const* argv, TerminalOptions& out,
                            std::string* error) {
    out = TerminalOptions{};
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    int i = 1;
    for (; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "-e") break;
        // True when n more arguments follow position i: with argc 4 and i 1, values(2) holds
        // because 3 < 4.
        auto values = [&](int n) { return i + n < argc; };
        if (opt == "-Wp" || opt == "-position" || opt == "-Ws" || opt == "-size") {
            if (!values(2)) return fail("option " + opt + " needs two numbers");
            int a = 0, b = 0;
            if (!number(argv[i + 1], a) || !number(argv[i + 2], b))
                return fail("option " + opt + " needs two numbers, not \"" + argv[i + 1] + " " +
                            argv[i + 2] + "\"");
            if (opt == "-Wp" || opt == "-position") {
                out.has_position = true;
                out.x = a;
                out.y = b;
            } else {
                out.has_size = true;
                out.width = a;
                out.height = b;
            }
            i += 2;
        } else if (opt == "-Wx" || opt == "-scale") {
            if (!values(1)) return fail("option " + opt + " needs a size");
            static const char* const sizes[] = {"small", "medium", "large", "extra_large"};
            // The index in sizes is what scale stores, so "large" gives 2.
            int found = -1;
            for (int s = 0; s < 4; ++s)
                if (std::strcmp(argv[i + 1], sizes[s]) == 0) found = s;
            if (found < 0)
                return fail(std::string("unknown size \"") + argv[i + 1] +
                            "\" (small, medium, large or extra_large)");
            out.scale = found;
            ++i;
        } else if (opt == "-Wt" || opt == "-fn" || opt == "-font" || opt == "-WT" || opt == "-Wl" ||
                   opt == "-title") {
            if (!values(1)) return fail("option " + opt + " needs a value");
            if (opt == "-Wl" || opt == "-title")
                out.title = argv[i + 1];
            else if (opt != "-WT")  // the icon's font: this window has no icon text
                out.font = argv[i + 1];
            ++i;
        } else {
            return fail("unknown option \"" + opt + "\" before -e");
        }
    }
    if (i >= argc) return fail("no -e COMMAND given");
    for (++i; i < argc; ++i) out.argv.emplace_back(argv[i]);
    if (out.argv.empty() || (out.argv.size() == 1 && out.argv[0].empty()))
        return fail("-e needs a command");
    // A single argument is a whole command line and is left to the shell to split: "ls -l" becomes
    // /bin/sh -c "ls -l". Two or more stay separate words and no shell is added. The braces copy
    // argv[0] before the assignment replaces the vector.
    if (out.argv.size() == 1) out.argv = {"/bin/sh", "-c", out.argv[0]};
    return true;
}

}  // namespace desktop
