// The ClearCase commands of the tree's and the File List Browser's menus,
// Move, Rename and Make Directory through the ClearCase client.
#include <string>

#include "core/globals.h"
#include "core/openers.h"
#include "core/shell_run.h"
#include "core/status.h"
#include "filelist/shell_words.h"
#include "filetree/clearcase.h"
#include "filetree/name_dialogs.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "text/quote.h"
#include "text/strutil.h"
#include "ui/menu.h"
#include "ui/services.h"
#include "ui/windows/add_new_directory.h"
#include "ui/windows/add_rename_save.h"
#include "ui/windows/clearcase_setup.h"
#include "ui/windows/create_label.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace plexa {

// The field is read at every call, so a changed alias applies from the next command on.
std::string clearcase_command_name() {
    const std::string& alias = W().clearcase_setup.cleartool_alias.value();
    return alias.empty() ? "cleartool" : alias;
}

// Adds the same bytes to both forms without quoting, so a space in s separates words. File names
// and labels must go through word() instead.
ClearCaseLine& ClearCaseLine::raw(std::string_view s) {
    keys += s;
    text += s;
    return *this;
}

ClearCaseLine& ClearCaseLine::word(std::string_view s) {
    keys += typed_word(s);
    text += logged_word(s);
    return *this;
}

// Supplies only the inside: the caller writes the surrounding double quotes. The text is quoted
// once for the user's shell family, and the typed form is then derived from that result.
ClearCaseLine& ClearCaseLine::in_double(std::string_view s) {
    const std::string q = quote_in_double(s, shell_is_csh(shell_name));
    keys += typed_keys(q);
    text += q;
    return *this;
}

// Ends without a space, so whatever follows has to begin with one. The name goes in raw, which
// lets an alias of several words stay several words.
ClearCaseLine clearcase_line() {
    ClearCaseLine l;
    l.raw(clearcase_command_name());
    return l;
}

bool type_into_shell_recorded(const std::string& keys, const std::string& text) {
    // The last command is replaced only after the terminal took the keys; a refusal leaves the
    // previous one in place. The newline is part of the keys, never of the recorded text.
    if (!type_into_shell(keys + "\n")) return false;
    set_last_command(text);
    return true;
}

namespace {

// Types line and a newline, recording the line as the last command.
bool type_line(const ClearCaseLine& line, bool leading_newline = false) {
    // The leading newline also goes to the keys alone, so the recorded command is the same with or
    // without it.
    return type_into_shell_recorded((leading_newline ? "\n" : "") + line.keys, line.text);
}

// A type_rule other than the two tested accepts every node, which is how kAnyType works.
bool fits(const WalkedNode& n, int type_rule) {
    if (type_rule == kRegularOnly) return n.is_regular();
    if (type_rule == kDirectoryOnly) return n.is_directory();
    return true;
}

// The runners answer with result codes, and run_item and list_mine clear the footer before calling
// them, so the walk is told not to clear it.
SelectionWalk deferred_walk() {
    WalkRules rules;
    rules.clear_footer = false;
    return walk_selection(rules, true);
}

ClearCaseLine node_line(const ClearCaseLine& prefix, const WalkedNode& n) {
    // Works on a copy, so each node's line starts from the same prefix. With prefix "cleartool
    // lshistory" and path /v/a.c the line is that prefix, a space and the path as one word.
    ClearCaseLine l = prefix;
    l.raw(" ").word(n.path);
    return l;
}

}  // namespace

int ExecuteClearCaseCommand(const ClearCaseLine& prefix, int type_rule, int count,
                            const char* ask) {
    // The order of the checks decides which code is returned when several apply: two selected
    // directories for a command that takes one regular file give 3, not 4. A missing file outranks
    // both.
    SelectionWalk walk = deferred_walk();
    if (walk.empty_selection) return 1;
    if (!walk.complete()) return 2;
    for (const WalkedNode& n : walk.nodes)
        if (!fits(n, type_rule)) return 3;
    if (count == 1 && walk.count() != 1) return 4;
    // Asked last, so nobody confirms a command that would then be rejected. Only the first button,
    // "Yes", answers 1; a refusal returns 0 like a success, and the caller shows no error.
    if (ask && ui::notice(&tree_browser(), {ask}, "Yes", "Cancel") != 1) return 0;
    // When the terminal refuses a line the rest are skipped, yet the result is still 0: the codes
    // describe the selection, not the typing.
    for (const WalkedNode& n : walk.nodes)
        if (!type_line(node_line(prefix, n), true)) break;
    return 0;
}

int ExecuteClearCaseCommand(const std::string& prefix, int type_rule, int count) {
    ClearCaseLine l;
    // The string counts as finished command text: anything in it that needs quoting must be quoted
    // already.
    l.raw(prefix);
    return ExecuteClearCaseCommand(l, type_rule, count);
}

// Checking and typing share one loop. If the second of three nodes has the wrong type, the first
// line is already typed when 3 is returned.
int ExecuteClearCaseCommandUser(const ClearCaseLine& prefix, int type_rule,
                                const std::string& pattern) {
    SelectionWalk walk = deferred_walk();
    if (walk.empty_selection) return 1;
    for (const WalkedNode& n : walk.nodes) {
        if (!fits(n, type_rule)) return 3;
        ClearCaseLine l = node_line(prefix, n);
        // The pipe must be raw to work as one, while the pattern is a single quoted word, so its
        // special characters reach grep and not the shell.
        l.raw(" | grep ").word(pattern);
        if (!type_line(l, true)) return 0;
    }
    // Tested after the loop, so the nodes the walk did collect get their lines before a missing
    // file is reported as 2.
    return walk.complete() ? 0 : 2;
}

int ExecuteClearCaseCommandUser(const std::string& prefix, int type_rule,
                                const std::string& pattern) {
    ClearCaseLine l;
    l.raw(prefix);
    return ExecuteClearCaseCommandUser(l, type_rule, pattern);
}

const char* clearcase_result_message(int result) {
    switch (result) {
        case 1:
            return "No file(s) selected";
        case 2:
            return "File not found";
        case 3:
            return "Wrong file type";
        case 4:
            return "Select one file only";
        default:
            return "";
    }
}

namespace {

// An executed item of the tree's menu: the command name and words, then
// each selected path; the result in the File Tree Browser's footer.
int run_item(const char* words, int type_rule, int count, const char* ask = nullptr) {
    tree_browser().clear_footer();
    ClearCaseLine prefix = clearcase_line();
    // The words go in raw because "checkin -nc" must reach the shell as two words; word() would
    // make them one.
    prefix.raw(" ").raw(words);
    int result = ExecuteClearCaseCommand(prefix, type_rule, count, ask);
    if (result != 0) tree_say(clearcase_result_message(result));
    return result;
}

// An item that needs no selection: one line, then the status refresh.
void type_plain(const char* words) {
    tree_browser().clear_footer();
    ClearCaseLine l = clearcase_line();
    l.raw(" ").raw(words);
    if (type_line(l)) SetupTimer(500);
}

void list_mine() {
    tree_browser().clear_footer();
    ClearCaseLine prefix = clearcase_line();
    prefix.raw(" lscheckout -recurse");
    // grep picks lines by text, so a line containing user_name anywhere is listed. For directory
    // /v/src and user ann the shell gets "cleartool lscheckout -recurse /v/src | grep ann", with
    // the words quoted.
    int result = ExecuteClearCaseCommandUser(prefix, kDirectoryOnly, user_name);
    if (result != 0) tree_say(clearcase_result_message(result));
}

void make_directory() {
    // Only opens the window; ClearCaseMakeDirButton later reads the name from it and types the
    // command.
    W().add_new_directory.clear_footer();
    show_popup(W().add_new_directory);
}

}  // namespace

std::shared_ptr<ui::Menu> make_clearcase_menu(ui::Window* owner) {
    auto m = std::make_shared<ui::Menu>("ClearCase", true, "ClearCase");
    m->owner = owner;
    // m is captured by reference because item is used only while the menu is built. The stored
    // handler outlives this function, so it holds its own copy of the op pointer.
    auto item = [&m](const char* label, void (*op)()) {
        m->add(label, [op](ui::Menu&, ui::MenuItem&) { op(); });
    };
    item("Display Config Spec", [] { type_plain("catcs"); });
    item("Set Config Spec", [] {
        // The count of 1 demands exactly one file, as a view has one config spec at a time. The
        // refresh timer starts only if the selection passed the checks.
        if (run_item("setcs", kRegularOnly, 1) == 0) SetupTimer(500);
    });
    item("Set Default Config Spec", [] { type_plain("setcs -default"); });
    // A count of 0 puts no limit on the number of selected nodes; each gets a command line of its
    // own.
    item("Checkin", [] { run_item("checkin -nc", kAnyType, 0); });
    item("Checkout", [] { run_item("checkout -nc", kAnyType, 0); });
    item("Copy Files to Vob", ClearCaseMenuCopyToVob);
    item("History", [] { run_item("lshistory", kAnyType, 0); });
    item("List Files", [] { run_item("ls", kDirectoryOnly, 0); });
    item("List All Files", [] { run_item("ls -recurse", kDirectoryOnly, 0); });
    item("List Checkout (All)", [] { run_item("lscheckout -recurse", kDirectoryOnly, 0); });
    item("List Checkout (Mine)", list_mine);
    item("List Private", [] { run_item("ls -r -vie", kDirectoryOnly, 0); });
    item("Make Directory", make_directory);
    // Without -nc cleartool asks for a comment in the terminal, and further typed lines would be
    // read as that comment. So this item takes one file, while the -nc form below takes any
    // number.
    item("Make Element", [] { run_item("mkelem", kRegularOnly, 1); });
    item("Make Element (No comment)", [] { run_item("mkelem -nc", kRegularOnly, 0); });
    item("Move File", ClearCaseMenuMoveFile);
    item("Remove Element",
         [] { run_item("rmelem", kAnyType, 1, "Remove the element and all its versions ?"); });
    item("Rename File", ClearCaseMenuRenameFile);
    item("Set Label", ClearCaseMenuSetLabel);
    item("Uncheckout",
         [] { run_item("uncheckout -rm", kAnyType, 0, "Uncheckout and discard the changes ?"); });
    m->add_separator();
    item("Copy to Public", open_copy_to_public);
    return m;
}

namespace {

// An item of the File List Browser's menu: the command name, words and the
// file "Directory:/File Name:".
void file_list_item(const char* words, const char* ask = nullptr) {
    FileListBrowser& w = W().file_list;
    w.clear_footer();
    // All checks come before the question and before any typing, so a refused item leaves the
    // shell untouched.
    if (w.file_name.value().empty()) {
        w.set_left_footer("File name not specified");
        return;
    }
    if (w.directory.value().empty()) {
        w.set_left_footer("Directory name not specified");
        return;
    }
    if (ask && ui::notice(&w, {ask}, "Yes", "Cancel") != 1) return;
    ClearCaseLine l = clearcase_line();
    // Directory and name are joined before quoting, so /v/src and "a b.c" become one word, space
    // included. Existence and file type are not checked here as they are for the tree's menu;
    // cleartool itself reports such errors.
    l.raw(" ").raw(words).raw(" ").word(w.directory.value() + "/" + w.file_name.value());
    type_into_shell(l.keys + "\n");
}

}  // namespace

std::shared_ptr<ui::Menu> make_file_list_clearcase_menu(ui::Window* owner) {
    auto m = std::make_shared<ui::Menu>("", true, "");
    m->owner = owner;
    auto item = [&m](const char* label, void (*op)()) {
        m->add(label, [op](ui::Menu&, ui::MenuItem&) { op(); });
    };
    item("Set Config Spec", [] { file_list_item("setcs"); });
    item("Checkin", [] { file_list_item("checkin -nc"); });
    item("Checkout", [] { file_list_item("checkout -nc"); });
    item("History", [] { file_list_item("lshistory"); });
    item("List FIles", [] { file_list_item("ls"); });
    item("Make Element", [] { file_list_item("mkelem"); });
    item("Remove Element",
         [] { file_list_item("rmelem", "Remove the element and all its versions ?"); });
    // With neither -rm nor -keep cleartool asks in the terminal what to do with the checked-out
    // copy, so no notice is needed here. The tree's item passes -rm and therefore asks beforehand.
    item("Uncheckout", [] { file_list_item("uncheckout"); });
    return m;
}

void ClearCaseMenuMoveFile() {
    SelectionWalk walk = walk_selection();
    if (!walk.complete()) return;
    // The selection holds sources and destination together: its one directory is the target and
    // its regular files are moved. Selecting a.c, b.c and /v/lib types one mv into /v/lib for each
    // file. This check also ensures last_dir() has a node to return.
    if (walk.directories != 1) {
        tree_say("Specify one destination directory");
        return;
    }
    if (walk.regulars == 0) {
        tree_say("No files to move");
        return;
    }
    const std::string destination = walk.last_dir()->path;
    for (const WalkedNode& n : walk.nodes) {
        if (!n.is_regular()) continue;
        const std::string target = destination + "/" + n.name;
        // Tested file by file, just before each line is typed. A clash at the third file stops
        // there, with the first two moves already sent to the shell.
        if (path_exists(target)) {
            tree_say("File already exists");
            return;
        }
        ClearCaseLine l = clearcase_line();
        l.raw(" mv ").word(n.path).raw(" ").word(target);
        if (!type_line(l)) return;
        tree_say("Double click to see file");
    }
}

void ClearCaseMenuRenameFile() {
    WalkRules rules;
    rules.nothing_selected = "No file selected";
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    if (walk.count() != 1) {
        tree_say("Select one file to rename");
        return;
    }
    if (walk.last()->path == tree_browser().root_dir.value()) {
        tree_say("Root directory can not be renamed");
        return;
    }
    AddRenameSave& w = W().add_rename_save;
    // Puts the present name into the field, so the user edits it instead of typing it whole.
    // Nothing is renamed until ClearCaseRenameButton runs.
    w.new_name.set(walk.last()->name);
    w.clear_footer();
    show_popup(w);
}

void ClearCaseRenameButton() {
    AddRenameSave& w = W().add_rename_save;
    const std::string name = typed_name(w, w.new_name, "New name not defined");
    if (name.empty()) return;
    WalkRules rules;
    // Messages of this walk go to the dialog's footer instead of the tree's. The walk is made
    // again because the selection can change while the dialog is open.
    rules.footer = &w;
    rules.clear_footer = false;
    rules.nothing_selected = "No file selected";
    SelectionWalk walk = walk_selection(rules);
    if (!walk.complete()) return;
    if (walk.count() != 1) {
        w.set_left_footer("Select one file or directory");
        return;
    }
    // The new name stays in the old directory: /v/src/old.c with "new.c" gives /v/src/new.c.
    const std::string target = join_path(getdirname(walk.last()->path), name);
    if (path_exists(target)) {
        w.set_left_footer("File or directory already exists");
        return;
    }
    ClearCaseLine l = clearcase_line();
    l.raw(" mv ").word(walk.last()->path).raw(" ").word(target);
    // Shown once the terminal has taken the line. The shell runs the mv on its own, so its outcome
    // is not known here.
    if (type_line(l)) w.set_left_footer("Double click to see file");
}

void ClearCaseMakeDirButton() {
    AddNewDirectory& w = W().add_new_directory;
    const std::string name = typed_name(w, w.directory_name, "Directory name not defined");
    if (name.empty()) return;
    // Declared out here so that it outlives the parent_directory call, as parent may point into
    // it.
    SelectionWalk walk;
    const WalkedNode* parent = parent_directory(w, walk);
    if (!parent) return;
    const std::string path = join_path(parent->path, name);
    if (path_exists(path)) {
        w.set_left_footer("Directory already exists");
        return;
    }
    ClearCaseLine l = clearcase_line();
    // With -nc cleartool does not stop to ask for a comment on the new directory.
    l.raw(" mkdir -nc ").word(path);
    if (type_line(l)) w.set_left_footer("Double-click to see new directory");
}

void ClearCaseMenuSetLabel() {
    // Needs no selection; clearing first keeps a message from earlier use from showing when the
    // window opens.
    W().create_label.clear_footer();
    show_popup(W().create_label);
}

}  // namespace plexa
