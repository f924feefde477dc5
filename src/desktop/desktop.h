// How the program asks the desktop to do something: open a document with its
// default application or a named one, open a URL, run a command in a terminal
// window of this program, edit a file, print a file. Handlers call this; it
// knows nothing of them.
//
// The program's commands were first written for a desktop that had the
// `open` command, `shelltool` and `mp`. Each such command is composed here, as
// the Linux equivalent where the old program is missing:
//
//   open FILE                 xdg-open FILE
//   open -a APP FILE          APP FILE when APP is a program, else xdg-open FILE
//   open -a $VAR FILE         $VAR FILE when VAR is set, else xdg-open FILE
//   $VAR FILE                 the same
//   shelltool -c CMD OPTIONS  plexa OPTIONS -e 'CMD': a window of this program
//                             running CMD (by /bin/sh) in its own terminal pane
//   mp -s NAME PATH | lp -c   lp -c -t NAME PATH (CUPS; NAME is the job title)
//
// `open` is the old program only on macOS: on Debian the name belongs to
// openvt (kbd) or xdg-open, neither of which takes "-a". `shelltool` and `mp`
// are used as written whenever they are on PATH.
//
// The composed texts are shell command lines without the trailing " &\n" the
// callers add. Words passed in (FILE, NAME, PATH, CMD) are already written for
// the shell that reads the line (text/quote.h) and go in as they are; what is
// quoted here (this program's own path, an application path) takes `csh` for
// the shell that reads it: true for the user's csh or tcsh, false for /bin/sh.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// --- command texts -------------------------------------------------------------

// "open FILE": the document (or directory) with its default application.
std::string open_command(std::string_view file);

// "open -a APP FILE": APP unquoted, as the user or the setup named it (a path
// or a program name). With an empty FILE, "open APP" of an application.
std::string open_with_command(std::string_view app, std::string_view file, bool csh);

// "open -a $VAR FILE" and "$VAR FILE": the program the environment variable
// VAR names (left for the shell to expand), else the default application.
// The program's own environment decides, as the shell it starts inherits it.
std::string open_with_variable_command(std::string_view var, std::string_view file);

// "shelltool -c CMD OPTIONS": CMD in a new terminal window. OPTIONS are the old
// window options (" -Wp X Y -Ws W H -Wx SIZE -WT FONT", see below), which this
// program's terminal window takes too.
std::string terminal_command(std::string_view command, std::string_view window_options, bool csh);

// "mp -s NAME PATH | lp -c ": NAME and PATH as words. The text keeps the
// trailing blank the old line had.
std::string print_command(std::string_view name, std::string_view path);

// The editors of the Text Editor Setup window, by their stored index.
enum Editor { TextEdit, Smultron, Vi, Nedit, Gedit, Xemacs, UserDef };

struct EditorChoice {
    int editor = Vi;
    std::string user_editor;     // "User Editor:", for UserDef
    std::string window_options;  // the shell-tool options, for Vi
    std::string nedit_options;   // " -geometry WxH+X+Y [-font NAME]", for Nedit
};

// The editor started on FILE: the head the choice names, FILE, its options.
// TextEdit and Smultron open FILE with its default application; Vi runs in a
// terminal window of this program; the others are the programs they name.
std::string editor_command(const EditorChoice& choice, std::string_view file, bool csh);

// --- launching without a shell -------------------------------------------------

// Schemes a desktop opens: http, https, ftp, file, mailto (case-insensitive).
bool url_openable(std::string_view uri);

// Opens the URL with xdg-open, as an argument (no shell sees it). Returns false
// for a scheme url_openable refuses or when nothing could be started; *shown
// gets the command as the Message Board records it.
bool open_url(std::string_view uri, std::string* shown = nullptr);

// The document with its default application, or with app when not empty
// (app run with the path as its one argument when it is a program).
bool open_document(const std::string& path, const std::string& app = {},
                   std::string* shown = nullptr);

// argv[0] with its arguments in a terminal window of this program
// (window_options as for terminal_command).
bool run_in_terminal(const std::vector<std::string>& argv, std::string_view window_options,
                     std::string* shown = nullptr);

// Starts argv detached from the program (a new session, stdin from /dev/null,
// none of the program's descriptors), not waited for and never a zombie.
// argv[0] is looked up on PATH. False when nothing could be started.
bool spawn(const std::vector<std::string>& argv);

// In a child just forked to run a program of its own: a session of its own,
// standard input from /dev/null, none of the program's descriptors (the pty
// master among them) kept, SIGPIPE as a program expects it. Only calls that
// are safe after fork in a program with threads.
void detach_child();

// --- what the desktop has --------------------------------------------------------

// The program is an executable file: a path as given, else a name on PATH.
bool on_path(std::string_view program);

// This program's own executable, which runs the terminal windows. Set from
// /proc/self/exe at first use; tests and start-up may set it.
const std::string& program_path();
void set_program_path(std::string path);

// --- the terminal window's options ----------------------------------------------

// What "plexa [OPTIONS] -e CMD [ARG...]" asks for. One word after -e is a
// command line for /bin/sh; more are a program and its arguments.
struct TerminalOptions {
    bool has_position = false, has_size = false;
    int x = 0, y = 0, width = 0, height = 0;
    int scale = 1;                  // -Wx: 0 small, 1 medium, 2 large, 3 extra_large
    std::string font;               // -Wt / -fn: a font name, empty for the scale's
    std::string title;              // -Wl / -title: empty for the command's text
    std::vector<std::string> argv;  // what runs in the pane
};

// True when argv asks for a terminal window ("-e" among the arguments).
bool wants_terminal(int argc, const char* const* argv);

// Reads the options before "-e" (-Wp X Y, -Ws W H, -Wx SIZE, -Wt FONT, -fn
// FONT, -WT FONT for the old icon font, which is taken and not used, -Wl TEXT,
// -title TEXT) and the command after it. False, with *error saying why, on an
// unknown option, a missing or bad value, or no command.
bool parse_terminal_options(int argc, const char* const* argv, TerminalOptions& out,
                            std::string* error);

}  // namespace desktop
