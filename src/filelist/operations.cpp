/*
 * Acts on the file named by the browser's directory and name fields. Most handlers get the path
 * from picked, where an empty string means the footer already holds the reason and the handler
 * must stop. From there work takes one of three routes: a command typed into the user's shell and
 * quoted with shell_word, a command run by /bin/sh and quoted with sh_word, or a direct change on
 * disk. Copy and Rename also need the source held in "Selected:", which survives between calls.
 * Remove, Copy and Rename re-list the directory before writing their closing message.
 */
#include "filelist/operations.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/document_commands.h"
#include "core/editor.h"
#include "core/openers.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "desktop/desktop.h"
#include "filelist/browser.h"
#include "filelist/shell_words.h"
#include "files/file_copy.h"
#include "files/safe_read.h"
#include "settings/list_files.h"
#include "settings/setup_file.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/services.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_status.h"
#include "ui/windows/generate_file_list.h"
#include "ui/windows/remote_copy.h"
#include "ui/windows/windows.h"

namespace plexa {

std::string picked(FileListBrowser& w, const char* no_dir, const char* no_file) {
    if (w.directory.empty()) {
        w.set_left_footer(no_dir);
        return {};
    }
    if (w.file_name.empty()) {
        w.set_left_footer(no_file);
        return {};
    }
    return join_path(w.directory.value(), w.file_name.value());
}

namespace {

bool exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link still counts as an existing name.
    return lstat(path.c_str(), &st) == 0;
}

// After a change on disk: the directory again, the file unpicked.
void relist_after_change(FileListBrowser& w) {
    int count = 0;
    relist(w, w.directory.value(), count);
    // The listing may no longer hold the old name, so the field is emptied. Callers that need the
    // name afterwards copy it beforehand.
    w.file_name.set("");
    show_count(w, count);
}

// Copy and Rename: destination the picked path, source "Selected:". With
// nothing selected yet the picked file becomes the source, and the user
// gives the new name next; the source itself is never its own destination.
std::string destination(FileListBrowser& w, const char* verb) {
    std::string dest =
        picked(w, "Destination directory not defined", "Destination file name not defined");
    if (dest.empty()) return {};
    // With "Selected:" empty and /tmp/a picked, the first press stores /tmp/a and returns "". Once
    // "File Name:" is changed to b, the second press gets past this test and returns /tmp/b.
    // Pressing again without changing the name only repeats the hint.
    if (w.selected.empty() || w.selected.value() == dest) {
        if (w.selected.empty()) w.selected.set(dest);
        // "Selected:" names the file: the hint stays short enough to show
        // whole beside the count.
        w.set_left_footer("Type the new name in File Name:, then " + std::string(verb) + " again");
        return {};
    }
    return dest;
}

std::string base_name(const std::string& path) {
    size_t slash = path.rfind('/');
    // "/tmp/a.txt" gives "a.txt"; text without a slash comes back whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string fill_print_command(const std::string& templ, const std::string& path,
                               const std::string& file) {
    struct Hole {
        size_t pos;
        const std::string* name;
    };
    // Both positions are taken from the untouched template before anything is filled in, so a file
    // name that itself contains "$FILE_NAME" is never expanded.
    Hole holes[2] = {{templ.find("$PATH_NAME"), &path}, {templ.find("$FILE_NAME"), &file}};
    // The holes must be filled from left to right because the text is copied forward from one to
    // the next. A missing hole has position npos, the largest value, and so sorts last.
    if (holes[1].pos < holes[0].pos) std::swap(holes[0], holes[1]);
    std::string out;
    size_t from = 0;
    for (const Hole& h : holes) {
        if (h.pos == std::string::npos) continue;
        out.append(templ, from, h.pos - from);
        // The name goes in raw, since quote_in_template chooses the quoting from the hole's
        // position in the template.
        out += quote_in_template(templ, h.pos, *h.name, false);
        // Both markers are 10 characters long. In "lp -t $FILE_NAME $PATH_NAME" the holes are at 6
        // and 17: the first pass copies "lp -t " and moves from to 16, the second copies one space
        // and moves it to 27, the end.
        from = h.pos + 10;
    }
    out.append(templ, from, std::string::npos);
    return out;
}

namespace {

// Shared by the two Load commands. Unlike picked, it tests the file name before the directory, and
// load runs only when both are set.
void load_checks_then(FileListBrowser& w, const std::function<void(const std::string&)>& load) {
    w.clear_footer();
    if (w.file_name.empty()) {
        w.set_left_footer("File name not specified");
        return;
    }
    if (w.directory.empty()) {
        w.set_left_footer("Directory name not specified");
        return;
    }
    load(join_path(w.directory.value(), w.file_name.value()));
}

}  // namespace

void FM_execute(FileListBrowser& w) {
    w.clear_footer();
    std::string path = picked(w);
    if (path.empty()) return;
    type_into_shell(shell_word(path) + "\n");
    SetupTimer(500);
}

void File_manager_edit(FileListBrowser& w) {
    w.clear_footer();
    // Tested before the fields, so a missing editor is reported even when no file is picked.
    if (user_editor_missing()) {
        w.set_left_footer("User editor not specified");
        return;
    }
    std::string path = picked(w);
    if (path.empty()) return;
    run_system(editor_command(sh_word(path)), true, &w);
}

void Edit_frammaker_doc(FileListBrowser& w) {
    w.clear_footer();
    std::string path = picked(w);
    if (path.empty()) return;
    run_system(desktop::open_with_variable_command("OPENFRAME", sh_word(path)) + " &\n", true, &w);
}

void File_manger_print(FileListBrowser& w) {
    w.clear_footer();
    const std::string templ = W().defaults.print_command.value();
    std::string path = picked(w);
    if (path.empty()) return;
    const std::string& file = w.file_name.value();
    // The desktop's command receives words already quoted for /bin/sh, while fill_print_command
    // takes the plain names and quotes them itself. Quoting them before that call would quote them
    // twice.
    std::string cmd = templ.empty() ? desktop::print_command(sh_word(file), sh_word(path))
                                    : fill_print_command(templ, path, file);
    run_system(cmd + "&\n", true, &w);
}

void FileListCopyToWorking(FileListBrowser& w) {
    w.clear_footer();
    std::string path = picked(w, "Directory name not defined");
    if (path.empty()) return;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        w.set_left_footer("Illegal file");
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        w.set_left_footer("Not a file");
        return;
    }
    remove_trailing_slashes(path);
    // The "." is resolved by the user's shell, so the copy lands in that shell's current
    // directory, which may differ from this program's.
    type_into_shell("cp " + shell_word(path) + " .\n");
}

void FileListManagerCopyToTree(FileListBrowser& w, const std::vector<TreePick>& selected,
                               const AddLeaf& add_leaf) {
    w.clear_footer();
    std::string source =
        picked(w, "Source directory name not specified", "Source file name not specified");
    if (source.empty()) return;
    struct stat st;
    if (stat(source.c_str(), &st) != 0) {
        w.set_left_footer("Illegal source file");
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        w.set_left_footer("Source file can't be a directory");
        return;
    }
    if (selected.empty()) {
        w.set_left_footer("No destination directory selected");
        return;
    }
    int dirs = 0, files = 0;
    size_t dest_node = 0;
    for (size_t i = 0; i < selected.size(); ++i) {
        const TreePick& n = selected[i];
        // One unreadable node stops the whole operation before anything is copied. st is reused
        // here, as the source's status is no longer needed.
        if (!n.has_record || stat(n.path.c_str(), &st) != 0) {
            w.set_left_footer("Illegal file");
            return;
        }
        if (S_ISDIR(st.st_mode)) {
            ++dirs;
            // Holds the last directory seen, which is the only one once the dirs test below has
            // passed.
            dest_node = i;
        } else if (S_ISREG(st.st_mode)) {
            ++files;
        }
    }
    if (dirs != 1) {
        w.set_left_footer("Specify one destination directory");
        return;
    }
    if (files) {
        w.set_left_footer("Source file selected in file list manager");
        return;
    }
    std::string leaf = w.file_name.value();
    std::string dest = join_path(selected[dest_node].path, leaf);
    // An existing file is never overwritten: notes.txt becomes notes.txt_NEW, and if that is taken
    // too the copy is refused. leaf and dest change together so that the tree shows the name on
    // disk.
    if (exists(dest)) {
        leaf += "_NEW";
        dest += "_NEW";
        if (exists(dest)) {
            w.set_left_footer("File alrerady exists");
            return;
        }
    }
    if (file_copy(dest, source) != 0) {
        w.set_left_footer("Copy error");
        return;
    }
    // The tree gains its leaf only after a complete copy; an empty callback is allowed.
    if (add_leaf) add_leaf(dest_node, leaf, dest);
}

void FileListManagerPermissions(FileListBrowser& w) {
    std::string path = picked(w);
    if (path.empty()) return;
    FileStatus& status = W().file_status;
    // Passing w sends a failure message to the browser's footer, not to the status window, whose
    // own left footer is cleared below.
    GetFilePermissions(w, path);
    GetFileStatus(w, path, w.file_name.value());
    // Set Current then acts on the file the window shows.
    status.file_name.set(path);
    status.clear_footer();
    status.set_right_footer("Click a file name to display status");
    show_popup(status);
}

void File_menu_set_directory(FileListBrowser& w) {
    w.clear_footer();
    if (w.directory.empty()) {
        w.set_left_footer("Directory not defined");
        return;
    }
    type_into_shell("cd " + shell_word(w.directory.value()) + "\n");
    SetupTimer(500);
}

void Get_directory(FileListBrowser& w) {
    w.clear_footer();
    const std::string sel = ui::selection();
    if (sel.empty()) {
        w.set_left_footer("No selection made or selection too long");
        return;
    }
    // A selection of exactly 1000 bytes is still accepted.
    if (sel.size() > 1000) {
        w.set_left_footer("Selection too long");
        return;
    }
    const std::string path = expand_path(sel);
    int count = 0;
    if (relist(w, path, count) == 0) {
        // Set only after relist returns 0, so a path that cannot be opened leaves the previous
        // directory in the field.
        w.directory.set(path);
        w.file_name.set("");
        show_count(w, count);
    } else {
        w.set_left_footer("Can't set directory");
    }
}

void FileListFileMenuGenerate(FileListBrowser&) {
    show_popup(W().generate_file_list);
}

void File_menu_remove(FileListBrowser& w) {
    w.clear_footer();
    std::string path = picked(w);
    if (path.empty()) return;
    // Copied now because relist_after_change empties the field before the closing message uses the
    // name.
    const std::string name = w.file_name.value();
    if (ui::notice(&w, {"Remove file " + name + " ?"}, "Yes", "Cancel") != 1) return;
    // On POSIX systems this also deletes an empty directory; one with entries fails and is
    // reported.
    if (std::remove(path.c_str()) != 0) {
        w.set_left_footer("File not deleted");
        return;
    }
    // Otherwise the next Copy or Rename would start from a source that is gone.
    if (w.selected.value() == path) w.selected.set("");
    relist_after_change(w);
    w.set_left_footer("Removed " + name);
}

void File_menu_select(FileListBrowser& w) {
    w.clear_footer();
    std::string path = picked(w);
    if (path.empty()) return;
    w.selected.set(path);
}

void File_menu_copy_remote(FileListBrowser& w) {
    w.clear_footer();
    // The path serves only to check that both fields are filled; it is not handed to the remote
    // copy window here.
    std::string path =
        picked(w, "Destination directory not defined", "Destination file name not defined");
    if (path.empty()) return;
    W().remote_copy.source_flag = 1;
    show_popup(W().remote_copy);
}

void File_menu_copy(FileListBrowser& w) {
    w.clear_footer();
    std::string dest = destination(w, "Copy");
    if (dest.empty()) return;
    // destination has ruled out identical path text only. The same file reached under another
    // name, such as a hard link, is refused by file_copy.
    if (exists(dest) && ui::notice(&w, {"File exists. Overwrite it ?"}, "Yes", "Cancel") != 1)
        return;
    const std::string source = w.selected.value();
    if (file_copy(dest, source) != 0) {
        w.set_left_footer("File not copied");
        return;
    }
    relist_after_change(w);
    w.set_left_footer("Copied " + base_name(source) + " to " + base_name(dest));
}

void File_menu_rename(FileListBrowser& w) {
    w.clear_footer();
    std::string dest = destination(w, "Rename");
    if (dest.empty()) return;
    // rename silently replaces an existing file, so a taken name is refused first; Copy asks the
    // user instead.
    if (exists(dest)) {
        w.set_left_footer("File already exists.");
        return;
    }
    const std::string source = w.selected.value();
    // Fails when the two paths are on different file systems, as rename does not copy data.
    if (std::rename(source.c_str(), dest.c_str()) != 0) {
        w.set_left_footer("File not renamed");
        return;
    }
    // The selected file now goes by its new name.
    w.selected.set(dest);
    relist_after_change(w);
    w.set_left_footer("Renamed " + base_name(source) + " to " + base_name(dest));
}

void File_menu_open_pdf(FileListBrowser& w) {
    w.clear_footer();
    std::string path = picked(w);
    if (path.empty()) return;
    // shell_word is used because the user's shell reads this command, whereas Edit_frammaker_doc
    // hands its command to /bin/sh and uses sh_word.
    type_into_shell(desktop::open_with_variable_command("OPENPDF", shell_word(path)) + "\n");
}

void File_menu_open_html(FileListBrowser& w) {
    w.clear_footer();
    std::string path = picked(w);
    if (path.empty()) return;
    type_into_shell(desktop::open_with_variable_command("OPENHTML", shell_word(path)) + "\n");
}

void FileListLoadCommand(FileListBrowser& w) {
    // Capturing w by reference works because load_checks_then calls the function before it returns
    // and does not keep it.
    load_checks_then(w, [&w](const std::string& path) {
        ui::List& list = W().command_list.list;
        list.set_shown(false);
        std::string why;
        int r = load_list(list, path, &why);
        // Shown again before the result is examined, so a failed load does not leave the list
        // hidden.
        list.set_shown(true);
        if (r == 0)
            w.set_left_footer("File not found");
        else if (r == -1)
            w.set_left_footer(with_reason("Not a valid file", why));
        else if (r == 1)
            W().command_list_setup.commands_file_loaded.set(path);
    });
}

void FileListLoadSetup(FileListBrowser& w) {
    load_checks_then(w, [&w](const std::string& path) {
        std::string why;
        // Only 0 and -1 produce a message; any other result leaves the footer cleared.
        int r = load_setup(path, &why);
        if (r == 0)
            w.set_left_footer("Setup file not found");
        else if (r == -1)
            w.set_left_footer(with_reason("Not a valid setup file", why));
    });
}

}  // namespace plexa
