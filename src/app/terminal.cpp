#include "app/terminal.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/globals.h"
#include "ui/services.h"
#include "ui/windows/terminal_window.h"

namespace plexa {
namespace {

// The size of a window the options do not size: as the editor's window.
constexpr int kWidth = 750, kHeight = 600;

int exit_code(int status) {
    if (status < 0) return 1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

std::string shown(const std::vector<std::string>& argv) {
    if (argv.size() == 3 && argv[0] == "/bin/sh" && argv[1] == "-c") return argv[2];
    std::string out;
    for (const std::string& a : argv) {
        if (!out.empty()) out += ' ';
        out += a;
    }
    return out;
}

}  // namespace

int run_terminal_window(const desktop::TerminalOptions& o) {
    TerminalWindow w(o.title.empty() ? shown(o.argv) : o.title, o.has_size ? o.width : kWidth,
                     o.has_size ? o.height : kHeight);
    if (o.has_position) w.move(o.x, o.y);
    w.term.columns_resize_window = true;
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
        if (ended && ev.type == ui::TermEvent::KeyDown) return ui::backend().quit(code);
        pane.next_event(ev);
    });
    w.show();
    if (!w.term.start_program(o.argv)) code = 127;
    if (code == 127) ended = true;
    int status = ui::backend().run();
    w.release_view();
    return ended ? code : status;
}

bool print_info_option(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-e") == 0) return false;
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("plexa (Plexa Command Tool) %.2f\n", kVersion);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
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
