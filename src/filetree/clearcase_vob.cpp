// Copy Files to Clearcase Vob: a script that recreates a directory tree
// under a directory of a VOB with the client's mkdir, copies each file there
// and makes it an element (first walk), then checks everything in (second
// walk). The script is run by whichever shell the user types its path into,
// or by /bin/sh, so its names are quoted in the POSIX form.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "core/editor.h"
#include "core/openers.h"
#include "core/shell_run.h"
#include "files/safe_file.h"
#include "filetree/clearcase.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "text/quote.h"
#include "text/subst.h"
#include "ui/windows/copy_to_vob.h"
#include "ui/windows/windows.h"

namespace plexa {
namespace {

CopyToVob& V() {
    return W().copy_to_vob;
}

// The one directory selected in the tree, or null after rules.footer said
// why (not_one when the selection is not exactly one directory).
const WalkedNode* one_directory(SelectionWalk& walk, ui::Window* footer, const char* not_one) {
    WalkRules rules;
    rules.footer = footer;
    rules.nothing_selected = "No directory selected";
    walk = walk_selection(rules);
    if (!walk.complete()) return nullptr;
    if (walk.directories != 1 || walk.regulars != 0 || walk.count() != 1) {
        walk_say(rules, not_one);
        return nullptr;
    }
    return walk.last_dir();
}

std::string sh_word(const std::string& s) {
    return quote_word(s, false);
}

struct ScriptWalk {
    std::string source, destination, command;
    const std::string* skips[3];
    int pass = 1;
    std::string script;
    std::string failed;  // the directory that could not be read

    bool skipped(const std::string& path) const {
        for (const std::string* s : skips)
            if (!s->empty() && path.find(*s) != std::string::npos) return true;
        return false;
    }
    // The entry's place in the destination: D and the part of P after the
    // first occurrence of the source text.
    std::string place(const std::string& path) const {
        size_t at = path.find(source);
        return destination + (at == std::string::npos ? "" : path.substr(at + source.size()));
    }
    void directory_lines(const std::string& path) {
        script +=
            command + (pass == 1 ? " mkdir -nc " : " checkin -nc ") + sh_word(place(path)) + "\n";
    }
    void file_lines(const std::string& path) {
        const std::string to = sh_word(place(path));
        if (pass == 1)
            script +=
                "cp " + sh_word(path) + " " + to + "\n" + command + " mkelem -nc " + to + "\n";
        else
            script += command + " checkin -nc " + to + "\n";
    }
    // A symbolic link to a file is copied as the file; a link to a directory
    // is not followed (it could lead back into the tree).
    bool walk(const std::string& path) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) return true;
        if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (!skipped(path)) file_lines(path);
            return true;
        }
        if (S_ISREG(st.st_mode)) {
            if (!skipped(path)) file_lines(path);
            return true;
        }
        if (!S_ISDIR(st.st_mode) || skipped(path)) return true;
        directory_lines(path);
        DIR* d = opendir(path.c_str());
        if (!d) {
            failed = path;
            return false;
        }
        bool ok = true;
        while (struct dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            if (!walk(path == "/" ? "/" + name : path + "/" + name)) {
                ok = false;
                break;
            }
        }
        closedir(d);
        return ok;
    }
};

}  // namespace

void ClearCaseMenuCopyToVob() {
    SelectionWalk walk;
    const WalkedNode* dir = one_directory(walk, nullptr, "Select one directory to copy");
    if (!dir) return;
    V().source_dir.set(dir->path);
    V().clear_footer();
    show_popup(V());
}

void CopyToVobGetDestDir() {
    SelectionWalk walk;
    const WalkedNode* dir = one_directory(walk, &V(), "Select one directory");
    if (dir) V().destination_dir.set(dir->path);
}

void CopyToVobEditScript() {
    V().clear_footer();
    const std::string& file = V().script_file.value();
    if (file.empty()) {
        V().set_left_footer("Script file not specified");
        return;
    }
    if (user_editor_missing()) return;
    run_system(editor_command(file) + " &");
}

void CopyToVobRun() {
    CopyToVob& w = V();
    w.clear_footer();
    const std::string& source = w.source_dir.value();
    const std::string& destination = w.destination_dir.value();
    if (source.empty()) return w.set_left_footer("Source directory not specified");
    if (destination.empty()) return w.set_left_footer("Destination directory not specified");
    if (path_exists(destination)) return w.set_left_footer("Destination directory already exists");
    if (w.script.value() == 0) return w.set_left_footer("Run mode not defined");
    if (w.script_file.value().empty()) return w.set_left_footer("Script file not specified");
    const std::string script = expand_path(w.script_file.value());

    if (w.script.bit(0)) {
        struct stat st;
        if (stat(source.c_str(), &st) != 0) return w.set_left_footer("Illegal file");
        ScriptWalk sw;
        sw.source = source;
        sw.destination = destination;
        sw.command = clearcase_command_name();
        for (int i = 0; i < 3; ++i) sw.skips[i] = &w.skip[i].value();
        if (S_ISDIR(st.st_mode)) {
            if (!sw.walk(source))
                return w.set_left_footer("File tree walk 1 failed at " + sw.failed);
            w.set_left_footer("File tree walk 1 successful");
            sw.pass = 2;
            if (!sw.walk(source))
                return w.set_left_footer("File tree walk 2 failed at " + sw.failed);
        }
        // The script is written whole or not at all.
        if (!write_file_safely(script, sw.script, 0644))
            return w.set_left_footer("Couldn't open script file");
        if (S_ISDIR(st.st_mode)) w.set_left_footer("File tree walk 2 successful");
    }
    if (w.script.bit(1)) {
        if (chmod(script.c_str(), 0755) != 0) return w.set_left_footer("Couldn't open script file");
        if (type_into_shell(script)) set_last_command(script);
    }
}

}  // namespace plexa
