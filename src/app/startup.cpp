#include "app/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "command/history.h"
#include "command/quit.h"
#include "command/user_commands.h"
#include "core/globals.h"
#include "core/pane_text.h"
#include "core/shell_hook.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "filelist/browser.h"
#include "filetree/file_tree.h"
#include "menus/bookmarks.h"
#include "menus/directory_menu.h"
#include "menus/user_menu.h"
#include "settings/setup_file.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/services.h"
#include "ui/windows/base_window.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/define_label.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/lookup_directories.h"
#include "ui/windows/message_board.h"
#include "ui/windows/notebook.h"
#include "ui/windows/process_information.h"
#include "ui/windows/remote_hosts.h"
#include "ui/windows/send_email.h"
#include "ui/windows/status_display.h"
#include "ui/windows/text_editor_setup.h"
#include "ui/windows/user_buttons.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

std::string cut(std::string_view s, size_t max) {
    return std::string(s.substr(0, std::min(s.size(), max)));
}

void board(std::string_view text) {
    display_message(W().message_board.pane, text);
}

bool env_value(const char* name, std::string& out, const char* message) {
    const char* v = std::getenv(name);
    if (!v) {
        errno = errno ? errno : ENOENT;
        std::perror(message);
        return false;
    }
    out = v;
    return true;
}

// The status file this instance holds: an exclusive flock on it for as long
// as the program runs tells the others that the name is taken.
int& status_file_fd() {
    static int fd = -1;
    return fd;
}

void release_status_file() {
    if (status_file_fd() >= 0) close(status_file_fd());
    status_file_fd() = -1;
}

// SIGTERM, SIGHUP and SIGINT end the program as Quit does, without asking:
// the history is saved and the status file and the shell's start-up files go.
// The handler only writes the signal's number down a pipe the event loop
// watches; the program ends by the same signal once everything is torn down.
int g_signal_pipe[2] = {-1, -1};
int g_signal_watch = -1;
int g_ending_signal = 0;
constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

void on_quit_signal(int sig) {
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(sig);
    ssize_t n = write(g_signal_pipe[1], &byte, 1);
    (void)n;
    errno = saved;
}

void quit_by_signal() {
    unsigned char byte = 0;
    if (read(g_signal_pipe[0], &byte, 1) != 1 || g_ending_signal != 0) return;
    g_ending_signal = byte;
    quit_cleanup();
    ui::backend().quit(128 + byte);
}

void quit_on_signals() {
    if (g_signal_pipe[0] >= 0 || pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_ending_signal = 0;
    g_signal_watch = ui::backend().watch_fd(g_signal_pipe[0], quit_by_signal);
    struct sigaction sa {};
    sa.sa_handler = on_quit_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kQuitSignals) sigaction(sig, &sa, nullptr);
}

void stop_quitting_on_signals() {
    if (g_signal_pipe[0] < 0) return;
    for (int sig : kQuitSignals) std::signal(sig, SIG_DFL);
    ui::backend().unwatch_fd(g_signal_watch);
    close(g_signal_pipe[0]);
    close(g_signal_pipe[1]);
    g_signal_pipe[0] = g_signal_pipe[1] = -1;
    g_signal_watch = -1;
}

// The first free status file name among .plexa-status0 to .plexa-status199,
// "" when none is. A name is ours once we hold the lock on its file; a file
// nobody holds was left by an instance that ended without cleaning up, and
// is taken again (emptied) instead of using up the names. The shell's hook
// rewrites the file in place, so the lock stays on the file it writes.
std::string take_status_file() {
    release_status_file();
    for (int counter = 0; counter <= 199; ++counter) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "$HOME/.plexa-status%d", counter);
        std::string name = expand_path(buf);
        if (name.empty()) return {};
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            continue;
        }
        if (ftruncate(fd, 0) != 0) {
            close(fd);
            continue;
        }
        status_file_fd() = fd;
        return name;
    }
    return {};
}

// The shell reads our start-up files, which install the hook (bash, zsh,
// ksh, csh, dash); any other shell, or files that cannot be written, start it
// plainly and the hook is typed.
bool& hook_in_files() {
    static bool in_files = false;
    return in_files;
}

void start_user_shell(EarlyShell* early) {
    Windows& w = W();
    const bool status = w.status_display.display.value() == 0;
    const bool clearcase = w.clearcase_setup.enable.value() == 1;
    if (early && early->started_with(status, clearcase, w.status_display.status_file.value())) {
        hook_in_files() = early->in_files();
        std::unique_ptr<term::Pty> pty = early->take();
        w.base.term.adopt_shell(std::move(*pty), shell_name,
                                hook_in_files() ? early->how() : term::ShellLaunch{});
        return;
    }
    // Started otherwise than the setup now asks (the file changed, or it
    // could not start): it goes before its start-up files are written anew.
    if (early) early->discard();
    term::ShellLaunch how;
    hook_in_files() = prepare_shell_start(shell_name, status, clearcase,
                                          w.status_display.status_file.value(), how);
    // A shell we have no start-up files for (fish, an sh that is no dash), or files that
    // could not be written, starts as a login shell of its own; the hook is
    // typed into it once it runs.
    if (hook_in_files())
        w.base.term.start_shell(shell_name, how);
    else
        w.base.term.start_shell(shell_name);
}

void fonts_from_resources() {
    Windows& w = W();
    std::string size = ui::resource_string("plexa.fontSize", "Plexa.FontSize", "notset");
    fixed_font = ui::Font::by_family(ui::Font::Fixed);
    default_font = fixed_font;
    const char* words[] = {"small", "medium", "large", "extralarge"};
    for (int scale = 0; scale < 4; ++scale) {
        if (size.find(words[scale]) != std::string::npos) {
            fixed_font = ui::Font::by_family(ui::Font::Fixed, ui::Font::Normal, scale);
            default_font = fixed_font;
        }
    }
    std::string name = ui::resource_string("plexa.fontName", "Plexa.FontName", "fixed");
    default_font = ui::Font::by_name(name);
    w.base.term.font = default_font;
    w.message_board.pane.font = default_font;
    w.notebook.pane.font = default_font;
    w.send_email.pane.font = default_font;
    w.text_editor.font_name.set(name);

    multiclick_timeout = 100000L * ui::resource_int("openwindows.multiclicktimeout",
                                                    "OpenWindows.MultiClickTimeout", 4);
    drag_threshold = ui::resource_int("openwindows.dragthreshold", "OpenWindows.DragThreshold", 5);
}

void create_tree_fonts() {
    using F = ui::Font;
    DS_font_extra_small = F::by_points(F::Default, F::Normal, 8);
    DS_font_small = F::by_family(F::Default, F::Normal, 0);
    DS_font_medium = F::by_family(F::Default, F::Normal, 1);
    DS_font_large = F::by_family(F::Default, F::Normal, 2);
    DS_font_extra_small_bold = F::by_points(F::Default, F::Bold, 8);
    DS_font_small_bold = F::by_family(F::Default, F::Bold, 0);
    DS_font_medium_bold = F::by_family(F::Default, F::Bold, 1);
    DS_font_large_bold = F::by_family(F::Default, F::Bold, 2);
    fixed_font = F::by_family(F::Fixed);
}

}  // namespace

int process_commandline(int argc, const char* const* argv, CommandLine& out) {
    out = CommandLine{};
    enum Expect { None, Dir, Label, Host } expect = None;
    int error = 0;
    for (int i = 1; i < argc && !error; ++i) {
        std::string arg = cut(argv[i], 199);
        expect = None;
        if (arg == "-closed") out.closed = 1;
        if (arg == "-opened") out.closed = 0;
        if (arg == "-work") {
            out.work = 1;
            expect = Dir;
        }
        if (arg == "-ilabel" || arg == "-l") {
            out.label = 1;
            expect = Label;
        }
        if (arg == "-host") {
            out.host = 1;
            expect = Host;
        }
        if (expect != None && i + 1 < argc) {
            std::string value = cut(argv[++i], 199);
            if (!value.empty() && value[0] == '-') {
                error = 1;
                break;
            }
            (expect == Dir     ? out.directory
             : expect == Label ? out.label_text
                               : out.host_name) = value;
        }
    }
    return error;
}

bool read_environment() {
    home_menu_set = startup_menu_set = current_menu_set = 0;
    work1_menu_set = work2_menu_set = work3_menu_set = work4_menu_set = 0;
    command_menu_set = history_menu_set = 0;

    char host[80];
    if (gethostname(host, sizeof host) != 0) {
        std::perror("Can't read host name");
        return false;
    }
    host[sizeof host - 1] = 0;
    host_own = host;
    if (!env_value("HOME", home_dir, "Can't read home directory")) return false;
    char cwd[1024];
    if (!getcwd(cwd, sizeof cwd)) {
        std::perror("Can't read current directory");
        return false;
    }
    startup_dir = cwd;
    if (!env_value("LOGNAME", user_name, "Can't get login user name")) return false;
    if (!env_value("SHELL", shell_name, "Can't get shell name")) return false;
    if (!env_value("PLEXA_HOME", plexa_home, "Can't get PLEXA_HOME enviroment variable"))
        return false;
    pid = getpid();
    return true;
}

void install_shell_hook() {
    Windows& w = W();
    const std::string& file = w.status_display.status_file.value();
    bool clearcase = w.clearcase_setup.enable.value() == 1;
    auto install = [&](bool csh) {
        std::string hook = shell_hook_text(csh, clearcase, file);
        if (w.status_display.display.value() != 0) return;
        if (hook_in_files()) {
            // The shell's start-up files hold the hook: nothing to type.
            SetupTimer(999);
            return;
        }
        hook += "\n";
        SetupTimer(999);
        type_into_shell(hook);
        if (!csh) type_into_shell(ksh_prompt_discipline());
        SetupTimer(999);
        if (!csh) {
            // Written straight to the screen, where a line break needs its
            // carriage return too.
            w.base.term.ttysw_output(
                "\r\n\r\n!!!!!!!!!!!!!! Type ctrl-C to enable terminal screen"
                "!!!!!!!!!!!!!!!!!!!!!!!!\r\n\r\n");
            SetupTimer(999);
        }
    };
    if (shell_name.find("csh") != std::string::npos) install(true);
    if (shell_name.find("bash") != std::string::npos || shell_name.find("ksh") != std::string::npos)
        install(false);
    // zsh and dash have no hook text of their own; their start-up files
    // write the status.
    const ShellKind kind = shell_kind(shell_name);
    if ((kind == ShellKind::Zsh || kind == ShellKind::Dash) && hook_in_files() &&
        w.status_display.display.value() == 0)
        SetupTimer(999);
}

bool display_named() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

EarlyShell::EarlyShell() {
    const ShellSettings s = shell_settings_at_startup(startup_dir, home_dir);
    status_ = s.status;
    clearcase_ = s.clearcase;
    status_file_ = take_status_file();
    in_files_ = prepare_shell_start(shell_name, status_, clearcase_, status_file_, how_);
    auto pty = std::make_unique<term::Pty>();
    if (pty->start(shell_name, ui::TermPane::kFirstRows, ui::TermPane::kFirstCols, nullptr,
                   in_files_ ? how_ : term::ShellLaunch{}))
        pty_ = std::move(pty);
}

EarlyShell::~EarlyShell() = default;

void start(int argc, const char* const* argv, EarlyShell* early) {
    g_windows = new Windows;
    Windows& w = *g_windows;

    create_tree_fonts();
    create_file_tree();
    {
        char title[80];
        std::snprintf(title, sizeof title, "Plexa Command Tool (Mac OS X) %.2f", kVersion);
        w.base.set_title(title);
    }

    w.process_info.process_id.set(static_cast<int>(pid));
    w.remote_hosts.my_host.set(host_own);
    w.text_editor.font_size.set(1);
    w.environment.startup_dir.set(startup_dir);
    w.lookup.dir.set(startup_dir);
    w.defaults.command_line_editing.set(1);
    w.file_tree.font_size.set(1);

    // The status file an early shell's hook writes stays the one.
    w.status_display.status_file.set(early ? early->status_file() : take_status_file());
    fonts_from_resources();

    CommandLine cl;
    if (process_commandline(argc, argv, cl)) {
        board("Error in command string\n");
        cl.work = cl.closed = cl.label = cl.host = 0;
    }

    // A first start says what the messages after it mean: no fault, the
    // defaults in use until a setup file is saved.
    {
        struct stat st;
        if (stat((startup_dir + "/Plexa.setup").c_str(), &st) != 0 &&
            stat((home_dir + "/Plexa.setup").c_str(), &st) != 0)
            board("First start: no setup file yet, using the defaults; Setup > Save Setup writes " +
                  shown_path(startup_dir + "/Plexa.setup") + "\n");
    }

    // The loaders of history, menus and bookmarks join here as they land.
    bool setup_loaded = load_setup_at_startup(startup_dir, home_dir) == 1;

    if (cl.work) w.environment.work_dir[0].set(cl.directory);
    if (cl.label) w.define_label.label.set(cl.label_text);

    w.base.layout_user_row(w.user_buttons.button_window.value() == 1);
    for (int i = 0; i < 6; ++i)
        if (!w.user_buttons.labels[i].empty())
            w.base.user_buttons[i].set_label(w.user_buttons.labels[i].value());

    fill_file_list_at_startup(setup_loaded, cl.work != 0);

    start_user_shell(early);

    size_command_list_manager();
    load_history_at_startup();
    load_user_menu_at_startup();
    build_command_menu_at_startup();
    build_history_menu_at_startup();
    load_bookmarks_at_startup();

    if (!w.environment.setup_file.empty()) {
        type_into_shell("source " + w.environment.setup_file.value() + "\n");
        SetupTimer(500);
    } else {
        board("Environment setup file not found\n");
    }
    if (cl.work && !cl.host) {
        type_into_shell("cd " + cl.directory + "\n");
        SetupTimer(500);
    }
    if (!w.define_label.label.empty()) w.base.set_title(w.define_label.label.value());

    install_shell_hook();

    if (cl.host) {
        type_into_shell("rlogin " + cl.host_name + "\n");
        SetupTimer(999);
    }
    w.base.show();
    if (cl.closed) w.base.set_iconic(true);
    quit_on_signals();
}

int run() {
    board("Plexa Command Tool starting\n");
    return ui::backend().run();
}

void destroy_windows() {
    forget_background_commands();
    stop_quitting_on_signals();
    delete g_windows;
    g_windows = nullptr;
    release_status_file();
    remove_shell_files();
}

int ending_signal() {
    return g_ending_signal;
}

}  // namespace plexa
