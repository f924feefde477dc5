#include "command/notebook.h"

#include <sys/stat.h>

#include "core/pane_text.h"
#include "core/place_holders.h"
#include "core/shell_run.h"
#include "desktop/desktop.h"
#include "files/safe_file.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/window.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/environment_setup.h"
#include "ui/windows/message_board.h"
#include "ui/windows/notebook.h"
#include "ui/windows/windows.h"

namespace plexa {

namespace {

constexpr const char* kPrintFile = "/tmp/notebook.txt";

void save_pane(ui::Window& w, ui::TextPane& pane, const ui::Text& file_name, const ui::Text& dir,
               const char* empty_message) {
    w.clear_footer();
    if (pane.length() == 0) return w.set_left_footer(empty_message);
    // The directory is a setting of another window: the footer names it, so
    // a full path typed into "File Name:" is not refused for no clear reason.
    if (dir.empty())
        return w.set_left_footer("Directory not specified: set \"" + dir.label() + "\" in " +
                                 W().environment.title());
    if (file_name.empty()) return w.set_left_footer("File name not specified");
    std::string path = expand_path(dir.value() + "/" + file_name.value());
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return w.set_left_footer("File specified is not a regular file");
        if (ui::notice(&w, {"File exists. Overwrite it ?"}, "Yes", "Cancel") != 1) return;
    }
    // Say which directory is missing: the name may have come with its own.
    const std::string parent = path.substr(0, path.rfind('/') + 1);
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return w.set_left_footer("Directory not found: " + parent);
    if (!pane.store(path)) w.set_left_footer("Could not save file " + path);
}

}  // namespace

void CopyToMessageBoard() {
    Windows& w = W();
    w.base.clear_footer();
    std::string s = get_seln();
    if (s.empty()) return w.base.set_left_footer("No selection made or selection too long");
    display_message(w.notebook.pane, s + "\n\n");
}

void MessageBoardClear() {
    clear_window(W().message_board.pane);
}

void MessageBoardSave() {
    Windows& w = W();
    save_pane(w.message_board, w.message_board.pane, w.message_board.file_name,
              w.environment.messageboard_dir, "Message board is empty");
}

void NotebookClear() {
    W().notebook.clear_footer();
    clear_window(W().notebook.pane);
}

void NotebookSave() {
    Windows& w = W();
    save_pane(w.notebook, w.notebook.pane, w.notebook.file_name, w.environment.notebook_dir,
              "Notebook is empty");
}

std::string notebook_print_command(const std::string& print_command) {
    if (print_command.empty()) return desktop::print_command(kPrintFile, kPrintFile) + "&\n";
    std::string command = replace_text(print_command, "$PATH_NAME", kPrintFile);
    command = replace_text(command, "$FILE_NAME", "notebook.txt");
    return command + "&\n";
}

void NotebookPrint() {
    Windows& w = W();
    Notebook& nb = w.notebook;
    nb.clear_footer();
    if (nb.pane.length() == 0) return nb.set_left_footer("Notebook is empty");
    // Printing after a failed write would print whatever is there: another
    // user's file, or a FIFO the job would wait on for ever.
    if (!write_fresh_file(kPrintFile, nb.pane.text()))
        return nb.set_left_footer("Could not save /tmp/notebook.txt");
    run_system(notebook_print_command(w.defaults.print_command.value()), true, &w.notebook);
}

}  // namespace plexa
