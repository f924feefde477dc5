/*
 * Writes the paths of the file list's rows to a text file and keeps the list's selection mode in
 * step with the include setting. Run works from the rows as they are shown, without reading the
 * directory again, and builds the whole text in memory before saving it in one call. Edit opens
 * the file named in the same field that Run writes to.
 */
#include "filelist/generate_file_list.h"

#include <sys/stat.h>

#include "core/editor.h"
#include "core/shell_run.h"
#include "filelist/shell_words.h"
#include "files/safe_file.h"
#include "text/subst.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/generate_file_list.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// These numbers are compared directly with the window's settings, so their order must stay that of
// the choices there.
enum Select { AllFiles, RegularFiles, Directories };
enum Include { FullList, Selected };

}  // namespace

void GenerateFileListIncluded(GenerateFileList& w) {
    ui::List& list = W().file_list.list;
    list.set_shown(false);
    list.begin_bulk();
    // The selection is cleared before choose_one changes, so a list limited to one row never
    // starts out with several chosen.
    for (int r : list.selected_rows()) list.select(r, false);
    list.choose_one = w.include.value() == FullList;
    list.end_bulk();
    list.set_shown(true);
}

void GenerateFileListRun(GenerateFileList& w) {
    w.clear_footer();
    const FileListBrowser& fl = W().file_list;
    if (w.file_name.empty()) {
        w.set_left_footer("File name not specified");
        return;
    }
    if (fl.directory.empty()) {
        w.set_left_footer("Directory name not specified");
        return;
    }
    const std::string out_path = expand_path(w.file_name.value());
    const int select = w.select.value();
    const bool chosen_only = w.include.value() == Selected;
    std::string out;
    for (int i = 1; i < fl.list.size(); ++i) {
        const ui::ListRow& row = fl.list.row(i);
        std::string path = join_path(fl.directory.value(), row.text);
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        if (chosen_only && !row.selected) continue;
        // Each filter drops only the opposite kind, so a device or FIFO passes both. stat follows
        // links, so a link to a directory counts as a directory.
        if (select == Directories && S_ISREG(st.st_mode)) continue;
        if (select == RegularFiles && S_ISDIR(st.st_mode)) continue;
        out += path;
        out += '\n';
    }
    // A path that expands to nothing gets the same message as a failed write. Having no qualifying
    // row isn't an error: the empty text is passed on like any other.
    if (out_path.empty() || !write_file_safely(out_path, out))
        w.set_left_footer("Couldn't open output file");
}

void GenerateFileListEdit(GenerateFileList& w) {
    w.clear_footer();
    if (user_editor_missing()) {
        w.set_left_footer("User editor not specified");
        return;
    }
    // The user typed this path: it goes in as written, expanded.
    run_system(editor_command(expand_path(w.file_name.value())), true, &w);
}

}  // namespace plexa
