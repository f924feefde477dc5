/*
 * Runs one command in a terminal window of its own and prints the answers to --version and --help.
 * The command can be started before the window exists: EarlyCommand parses the options and starts
 * it on a pty, and run_terminal_window later takes that pty over, or starts the command itself
 * when there is none. The early start needs a terminal size, so run_terminal_window stores the
 * pane's size in a small cache file, under a key made from the display and the options, and
 * EarlyCommand looks it up there. Both must therefore build the key from the same options.
 */
#include "app/terminal.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "core/globals.h"
#include "term/pty.h"
#include "ui/services.h"
#include "ui/windows/terminal_window.h"

namespace plexa {
namespace {

// The size of a window the options do not size: as the editor's window.
constexpr int kWidth = 750, kHeight = 600;

// Turns a wait status into an exit status as shells do: exit(3) gives 3, death by signal 9 gives
// 137. A negative status, or one that is neither an exit nor a signal death, gives 1.
int exit_code(int status) {
    if (status < 0) return 1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

// The default window title. A three-word "/bin/sh -c LINE" shows just LINE; other words are joined
// by spaces without quoting, so the result is for display and must not be run.
std::string shown(const std::vector<std::string>& argv) {
    if (argv.size() == 3 && argv[0] == "/bin/sh" && argv[1] == "-c") return argv[2];
    std::string out;
    for (const std::string& a : argv) {
        if (!out.empty()) out += ' ';
        out += a;
    }
    return out;
}

// The pane's size once its window was laid out, kept for the next start
// with the same display, window size and font: the command started before
// the window exists gets it, and a program that reads its terminal's size
// once at start reads the right one. A size not known yet (the first start,
// another display) is the pane's first, which the pane corrects once it is
// laid out. One line per start: "KEY<tab>ROWS COLS", the latest first.
constexpr size_t kKeptSizes = 16;

// A variable that is set but empty counts as unset. With neither usable the result is "":
// kept_sizes() then finds nothing to read and remember_size() writes nothing.
std::string sizes_file() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string dir = cache && *cache ? cache : home && *home ? std::string(home) + "/.cache" : "";
    return dir.empty() ? dir : dir + "/plexa/terminal-sizes";
}

// With DISPLAY ":0", no Wayland display, no size, scale 1 and no font, the key is ":0  750x600 1
// ". Missing parts leave their spaces in place.
std::string size_key(const desktop::TerminalOptions& o) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::ostringstream key;
    key << (display ? display : "") << ' ' << (wayland ? wayland : "") << ' '
        << (o.has_size ? o.width : kWidth) << 'x' << (o.has_size ? o.height : kHeight) << ' '
        << o.scale << ' ' << o.font;
    // A tab ends the key in the file and a newline ends the entry, so neither may stand inside a
    // key. Replacing them here keeps stored and looked-up keys equal.
    std::string k = key.str();
    for (char& c : k)
        if (c == '\t' || c == '\n') c = ' ';
    return k;
}

// Splits each line at its first tab and skips lines without one. A file that can't be opened gives
// an empty list; the values are left for known_size() to check.
std::vector<std::pair<std::string, std::string>> kept_sizes() {
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream in(sizes_file());
    for (std::string line; std::getline(in, line) && out.size() < kKeptSizes;) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos) out.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return out;
}

// Writes rows and cols only when it returns true, so the caller's defaults survive a miss. The
// first entry with the key decides: if its numbers don't parse or lie outside 1 to 1000, no later
// one is tried.
bool known_size(const std::string& key, int& rows, int& cols) {
    for (const auto& [k, v] : kept_sizes()) {
        if (k != key) continue;
        int r = 0, c = 0;
        if (std::sscanf(v.c_str(), "%d %d", &r, &c) != 2 || r < 1 || c < 1 || r > 1000 || c > 1000)
            return false;
        rows = r;
        cols = c;
        return true;
    }
    return false;
}

void remember_size(const std::string& key, int rows, int cols) {
    const std::string file = sizes_file();
    if (file.empty()) return;
    const std::string value = std::to_string(rows) + " " + std::to_string(cols);
    auto kept = kept_sizes();
    // The usual repeat start changes nothing, so the file is not rewritten.
    if (!kept.empty() && kept.front().first == key && kept.front().second == value) return;
    // Dropping the old entry before inserting keeps a key from standing twice; with 16 others
    // kept, the last one falls off.
    std::erase_if(kept, [&](const auto& e) { return e.first == key; });
    kept.insert(kept.begin(), {key, value});
    if (kept.size() > kKeptSizes) kept.resize(kKeptSizes);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Written beside the real file and renamed over it, so a failed write leaves the old list in
    // place. The inner block closes the stream before the rename.
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        for (const auto& [k, v] : kept) out << k << '\t' << v << '\n';
        if (!out.flush()) return;
    }
    std::filesystem::rename(part, file, ec);
}

// The options the toolkit takes out of the command line wherever they stand
// ("-style fusion", "--style=fusion"), its display's among them.
bool toolkit_option(std::string_view arg) {
    static constexpr std::string_view kNames[] = {"platform",      "platformpluginpath",
                                                  "platformtheme", "plugin",
                                                  "qmljsdebugger", "qwindowgeometry",
                                                  "qwindowicon",   "qwindowtitle",
                                                  "reverse",       "session",
                                                  "display",       "geometry",
                                                  "name",          "title",
                                                  "visual",        "ncols",
                                                  "cmap",          "style",
                                                  "stylesheet",    "widgetcount",
                                                  "nograb",        "dograb",
                                                  "testability"};
    if (!arg.starts_with('-')) return false;
    // "--style=fusion" is cut to "style=fusion", then to "style". The whole name must match, so
    // "-styles" is not taken for an option.
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    arg = arg.substr(0, arg.find('='));
    for (std::string_view n : kNames)
        if (arg == n) return true;
    return false;
}

}  // namespace

// Each early return leaves pty_ empty, and run_terminal_window() then starts the command itself.
EarlyCommand::EarlyCommand(int argc, const char* const* argv) {
    // Without a display to go to, the toolkit stops the program before it
    // would start the command: nothing may run then.
    if (!display_named()) return;
    desktop::TerminalOptions o;
    if (!desktop::parse_terminal_options(argc, argv, o, nullptr) || o.argv.empty()) return;
    // The toolkit has not yet taken its options out of argv. A command word it would remove makes
    // this command differ from the one run later, so the early start is given up.
    for (const std::string& a : o.argv)
        if (toolkit_option(a)) return;
    int rows = ui::TermPane::kFirstRows, cols = ui::TermPane::kFirstCols;
    // The result can be ignored: on a miss, rows and cols keep the pane's first size.
    known_size(size_key(o), rows, cols);
    auto pty = std::make_unique<term::Pty>();
    if (!pty->start_program(o.argv, rows, cols, nullptr)) return;
    // Moved only after start_program() has used the words; run_terminal_window() needs the first
    // of them when it adopts the pty.
    argv_ = std::move(o.argv);
    pty_ = std::move(pty);
}

EarlyCommand::~EarlyCommand() = default;

// Hands over ownership; a second call returns null.
std::unique_ptr<term::Pty> EarlyCommand::take() {
    return std::move(pty_);
}

// The callbacks set below refer to locals of this function, so they must not run after it returns.
// `early` may be null.
int run_terminal_window(const desktop::TerminalOptions& o, EarlyCommand* early) {
    TerminalWindow w(o.title.empty() ? shown(o.argv) : o.title, o.has_size ? o.width : kWidth,
                     o.has_size ? o.height : kHeight);
    if (o.has_position) w.move(o.x, o.y);
    w.term.columns_resize_window = true;
    // A named font wins over the scale.
    w.term.font = o.font.empty() ? ui::Font::by_family(ui::Font::Fixed, ui::Font::Normal, o.scale)
                                 : ui::Font::by_name(o.font);
    int code = 0;
    bool ended = false;
    w.on_close = [] { ui::backend().quit(0); };
    // The application's title (OSC 0 and 2) is the window's; an empty one
    // gives back the title the options chose.
    const std::string first_title = w.title();
    w.term.title_tip = false;
    w.term.on_title = [&](const std::string& t) { w.set_title(t.empty() ? first_title : t); };
    // Success closes the window at once. Any other status keeps it open with a message, so the
    // command's last output can still be read.
    w.term.on_ended = [&](int status) {
        ended = true;
        code = exit_code(status);
        if (code == 0) return ui::backend().quit(0);
        char line[96];
        std::snprintf(line, sizeof line,
                      "\r\n[The command ended with status %d. Press a key to close.]\r\n", code);
        w.term.ttysw_output(line);
    };
    w.term.interpose([&](ui::TermPane& pane, const ui::TermEvent& ev) {
        // Once the command has ended, the first key press ends the loop with its code; until then,
        // and for other events, the pane handles the event as usual.
        if (ended && ev.type == ui::TermEvent::KeyDown) return ui::backend().quit(code);
        pane.next_event(ev);
    });
    w.show();
    // Has to follow show(), as the pane's size before layout is not the one to keep.
    remember_size(size_key(o), w.term.rows(), w.term.cols());
    if (early && early->started()) {
        std::unique_ptr<term::Pty> pty = early->take();
        // 127 is the shell's status for a command that was not found.
        if (!w.term.adopt_program(std::move(*pty), early->argv()[0])) code = 127;
    } else if (!w.term.start_program(o.argv)) {
        code = 127;
    }
    // Counts a failed start as ended, so a key press closes the window and 127 is returned.
    if (code == 127) ended = true;
    int status = ui::backend().run();
    w.release_view();
    // The command's own code wins over the loop's: closing the window after a command ended with 3
    // quits the loop with 0, yet 3 is returned.
    return ended ? code : status;
}

// Returns true when it printed something. The search stops at -e because the words after it belong
// to the command: in "plexa -e ls --help" the option is for ls.
bool print_info_option(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-e") == 0) return false;
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("plexa (Plexa Command Tool) %.2f\n", kVersion);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            // This text is a printf format without arguments, so a percent sign added to it must
            // be doubled.
            std::printf(
                "Usage: plexa [-closed | -opened] [-work DIR] [-ilabel TEXT | -l TEXT]"
                " [-host HOST]\n"
                "       plexa [-Wp X Y] [-Ws W H] [-Wx SIZE] [-Wt FONT] [-Wl TITLE] -e COMMAND"
                " [ARG...]\n"
                "A desktop front end to the Unix shell: your login shell in a terminal pane,\n"
                "with menus, buttons, bookmarks, a history and file browsers that compose\n"
                "commands and type them into it.\n\n"
                "  -closed          start with the window iconified (-opened cancels it)\n"
                "  -work DIR        working directory 1; the shell changes to it\n"
                "  -ilabel TEXT, -l TEXT  the window's title\n"
                "  -host HOST       log in to HOST with rlogin at start\n"
                "  -e COMMAND       only a terminal window running COMMAND (one word: a\n"
                "                   command line for /bin/sh), placed with -Wp, sized with\n"
                "                   -Ws (pixels), its font by -Wx small|medium|large|extra_large\n"
                "                   or -Wt NAME\n"
                "  --help           this text\n"
                "  --version        the version\n\n"
                "The tool needs HOME, LOGNAME, SHELL and PLEXA_HOME (its data directory) in\n"
                "the environment; the plexa launcher sets PLEXA_HOME when it is not set.\n"
                "See plexa(1) and Help > User Guide.\n");
            return true;
        }
    }
    return false;
}

}  // namespace plexa
