#include "filetree/tree_tools.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/globals.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "filelist/shell_words.h"
#include "files/safe_file.h"
#include "filetree/operation_support.h"
#include "filetree/tree_state.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "text/subst.h"
#include "ui/services.h"
#include "ui/windows/base_window.h"
#include "ui/windows/concatenate_files.h"
#include "ui/windows/copy_and_rename.h"
#include "ui/windows/execute_unix_command.h"
#include "ui/windows/pack_unpack_tar.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

// The walk of the tool windows: their own footer, already cleared.
WalkRules tool_rules(ui::Window& w, const char* nothing_selected = "No file selected") {
    WalkRules rules;
    rules.footer = &w;
    rules.clear_footer = false;
    rules.nothing_selected = nothing_selected;
    return rules;
}

// A path that tar, cat or head would take for an option is written "./-x".
std::string operand(const std::string& path) {
    return !path.empty() && path[0] == '-' ? "./" + path : path;
}

// The shell reading a script without "#!" is the user's own.
bool script_csh() {
    return shell_is_csh(shell_name);
}

// "cd DIR" that ends the script when it fails, so nothing is packed or
// unpacked in the wrong place; DIR as the field holds it, a leading "~" left
// for the shell.
std::string cd_line(const std::string& destination, bool csh) {
    if (destination.empty()) return {};
    return "cd " + script_word(destination, csh) + " || exit 1\n";
}

// Writes a script (mode 0775) and types its path; false with the footer
// message when it cannot be written.
bool run_script(ui::Window& w, const std::string& path, const std::string& content) {
    if (!write_file_safely(path, content, 0775, true) || ::chmod(path.c_str(), 0775) != 0) {
        w.set_left_footer("Could not open .plexa-script");
        return false;
    }
    if (type_into_shell(path + "\n")) set_last_command(path);
    return true;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// ---- Execute Unix Command

namespace {

// The lines of one run, typed in selection order until a node without a
// file record; line(path) composes each.
template <class Line>
void execute_each(ExecuteUnixCommand& w, Line line) {
    w.clear_footer();
    if (w.command.empty()) {
        w.set_left_footer("Command not specified");
        return;
    }
    WalkRules rules = tool_rules(w, "No files selected");
    rules.no_record_message = "Illegal file name";
    rules.no_status_message = nullptr;
    const SelectionWalk walk = walk_selection(rules, true);
    std::string last;
    for (const WalkedNode& n : walk.nodes) {
        // A line the terminal cannot take now (the base window says why)
        // ends the run; what was typed stays typed.
        const std::string text = line(n.path);
        if (!type_into_shell(text)) break;
        last = text;
    }
    report_stop(walk, rules);
    if (last.empty()) return;
    last.pop_back();  // the newline
    set_last_command(last);
    SetupTimer(500);
}

}  // namespace

void Execute_unix_command(ExecuteUnixCommand& w) {
    execute_each(w, [&](const std::string& path) {
        std::string line = w.command.value() + " \"" + typed_in_double(path) + "\"";
        if (!w.prefix.empty()) line += " " + w.prefix.value();
        return line + "\n";
    });
}

void UnixCommandExecuteBG(ExecuteUnixCommand& w) {
    execute_each(w, [&](const std::string& path) {
        return w.command.value() + " " + typed_word(path) + " &\n";
    });
}

// ---- Copy and Rename

void copy_into_tree(ui::Window& w, const WalkedNode& dest, const std::string& name,
                    const std::string& source) {
    const std::string target = dest.path + "/" + name;
    if (path_exists(target)) {
        w.set_left_footer("File already exists");
        return;
    }
    const int r = copy_to_new(target, source);
    if (r == EEXIST) {
        w.set_left_footer("File already exists");
        return;
    }
    if (r != 0) {
        w.set_left_footer("Copy error");
        return;
    }
    add_leaf(dest.node.get(), name, target);
}

void CopyAndRenameCopy(CopyAndRename& w) {
    w.clear_footer();
    const std::string name = w.new_name.value();
    if (name.empty()) {
        w.set_left_footer("New name not specified");
        return;
    }
    // A name with a "/" (or "." and "..") would put the copy somewhere else
    // than the directory selected.
    if (const char* bad = bad_entry_name(name); *bad) {
        w.set_left_footer(bad);
        return;
    }
    const SelectionWalk walk = walk_selection(tool_rules(w, nullptr));
    if (!walk.complete()) return;
    if (walk.directories != 1) {
        w.set_left_footer("Specify one destination directory");
        return;
    }
    if (walk.regulars != 1) {
        w.set_left_footer("Select one file to copy");
        return;
    }
    copy_into_tree(w, *walk.last_dir(), name, walk.last_file()->path);
}

// ---- Pack / Unpack Using Tar

std::string tar_script_path() {
    return home_dir + "/.plexa-script";
}

std::string concatenate_script_path() {
    return startup_dir + "/.plexa-script";
}

std::string pack_script(const std::string& tar_file, const std::string& destination, bool absolute,
                        const std::vector<WalkedNode>& nodes, bool csh) {
    std::string s = "# Plexa pack files using tar\n\n";
    s += cd_line(destination, csh);
    s += "tar cfv " + tar_file;
    for (const WalkedNode& n : nodes) {
        if (absolute) {
            s += " \\\n" + quote_word(operand(n.path), csh);
        } else if (n.is_directory()) {
            s += " \\\n-C " + quote_word(n.path, csh) + " .";
        } else if (n.is_regular()) {
            std::string parent = getdirname(n.path);
            if (parent.empty()) parent = "/";
            s += " \\\n-C " + quote_word(parent, csh) + " " + quote_word(operand(n.name), csh);
        }
    }
    return s + "\n";
}

std::string unpack_script(const std::string& destination, const std::string& tar_path, bool csh) {
    std::string s = "# Plexa unpack file\n\n";
    s += cd_line(destination, csh);
    s += "tar xfv " + quote_word(tar_path, csh) + "\n";
    return s + "\n";
}

void PackUnpackGetDestDir(PackUnpackUsingTar& w) {
    w.clear_footer();
    const SelectionWalk walk = walk_selection(tool_rules(w));
    if (!walk.complete()) return;
    if (walk.directories != 1 || walk.regulars != 0) {
        w.set_left_footer("Select one destination directory");
        return;
    }
    const WalkedNode& dir = *walk.last_dir();
    w.destination.set(dir.path);
    if (dir.node) file_tree_canvas().select(dir.node.get(), false);
}

void MakeTarFileRun(PackUnpackUsingTar& w) {
    w.clear_footer();
    if (w.tar_file.empty()) {
        w.set_left_footer("Tar file name not specified");
        return;
    }
    const SelectionWalk walk = walk_selection(tool_rules(w));
    if (!walk.complete()) return;
    run_script(w, tar_script_path(),
               pack_script(w.tar_file.value(), w.destination.value(), w.file_names.value() == 1,
                           walk.nodes, script_csh()));
}

namespace {

// The one regular file selected (and no directory), else null with message.
const WalkedNode* one_selected_file(PackUnpackUsingTar& w, SelectionWalk& walk,
                                    const char* message) {
    w.clear_footer();
    walk = walk_selection(tool_rules(w));
    if (!walk.complete()) return nullptr;
    if (walk.regulars != 1 || walk.directories != 0) {
        w.set_left_footer(message);
        return nullptr;
    }
    return walk.last_file();
}

}  // namespace

void PackUnpackUsingTarUnpack(PackUnpackUsingTar& w) {
    SelectionWalk walk;
    const WalkedNode* file = one_selected_file(w, walk, "Select one tar file to unpack");
    if (!file) return;
    run_script(w, tar_script_path(),
               unpack_script(w.destination.value(), file->path, script_csh()));
}

void PackUnpackGzip(PackUnpackUsingTar& w) {
    w.clear_footer();
    if (w.destination.empty()) {
        w.set_left_footer("Destination directory name not specified");
        return;
    }
    if (w.tar_file.empty()) {
        w.set_left_footer("Tar file name not specified");
        return;
    }
    type_and_record("gzip " + shell_word(w.destination.value()) + "/" + w.tar_file.value() + "\n");
}

void PackUnpackGunzip(PackUnpackUsingTar& w) {
    SelectionWalk walk;
    const WalkedNode* file = one_selected_file(w, walk, "Select one zipped file to unzip");
    if (!file) return;
    type_and_record("gunzip " + typed_word(file->path) + "\n");
}

// ---- Concatenate Files

std::string concatenate_script(int lines, const std::vector<std::string>& files,
                               const std::string& output, bool csh) {
    std::string s = "# Plexa concatenate files\n\n";
    s += lines == 0 ? std::string("cat ") : "head -" + std::to_string(lines) + " ";
    for (const std::string& f : files) s += " \\\n" + quote_word(operand(f), csh);
    return s + " > " + quote_word(output, csh) + "\n";
}

void ConcatenateRun(ConcatenateFiles& w) {
    w.clear_footer();
    const std::string typed = w.output.value();
    const std::string expanded = expand_path(typed);
    const int lines = w.lines.value();
    if (typed.empty()) {
        w.set_left_footer("Output file name not specified");
        return;
    }
    WalkRules rules = tool_rules(w);
    const SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    if (walk.directories >= 2) {
        w.set_left_footer("Can't select more than one destination directory");
        return;
    }
    if (walk.count() - walk.directories < 2) {
        w.set_left_footer("Must select at least two files to concatenate");
        return;
    }
    const bool absolute = !expanded.empty() && expanded[0] == '/';
    const WalkedNode* dir = walk.last_dir();
    const std::string output = absolute ? expanded : dir ? dir->path + "/" + typed : typed;
    std::vector<std::string> files;
    for (const WalkedNode& n : walk.nodes)
        if (n.is_regular()) files.push_back(n.path);

    // The shell opens the output before cat reads: an output that is one of
    // the inputs would be emptied first. A relative output is the shell's.
    const std::string where =
        output[0] == '/'
            ? output
            : (W().base.cwd.empty() ? startup_dir : W().base.cwd.value()) + "/" + output;
    struct stat out {};
    if (::stat(where.c_str(), &out) == 0) {
        for (const std::string& f : files) {
            struct stat in {};
            if (::stat(f.c_str(), &in) == 0 && same_file(in, out)) {
                w.set_left_footer("Output file is one of the files to concatenate");
                return;
            }
        }
        // A directory cannot be written over: the shell says so.
        if (!S_ISDIR(out.st_mode) &&
            ui::notice(&w, {"Output file exists. Overwrite ?"}, "Yes", "Cancel") != 1)
            return;
    }
    if (!run_script(w, concatenate_script_path(),
                    concatenate_script(lines, files, output, script_csh())))
        return;
    w.set_right_footer(absolute ? "Absolute path used for output file"
                       : dir    ? "Output file will be placed in directory selected"
                                : "Output file will be placed in working directory");
}

}  // namespace plexa
