// What the tree's operations share beyond the selection walk: the footer,
// the words of typed and background commands, new nodes after a change on
// disk, the checks of a typed name, and making files without replacing one.
#pragma once

#include <string>
#include <string_view>

#include "ui/tree_canvas.h"

struct FileTreeBrowser;

namespace plexa {

FileTreeBrowser& tree_browser();
// The File Tree Browser's left footer.
void tree_say(std::string_view text);

// path as one word of a command typed into the user's shell: single-quoted,
// for the csh family with its '!' and newline guarded, and its control bytes
// as literal-next keys.
std::string typed_word(std::string_view path);
// path for a place inside double quotes of a typed command.
std::string typed_in_double(std::string_view path);
// The text as it is logged: what typed_word gives less the literal-next keys.
std::string logged_word(std::string_view path);
// Text the user typed, as one word: left as it is when the shell reads every
// byte of it literally (a URL, a revision number, user@host:path), so the
// command reads as typed; quoted otherwise (without literal-next keys).
std::string typed_text_word(std::string_view text);

// Types command; the command without its newline becomes the last command.
// False when the terminal refused it (the base window said why).
bool type_and_record(const std::string& command);

// A leaf labelled label for path under parent (a root when null), in the
// "Font Size" of the File Tree Browser, repainting once.
ui::TreeNode* add_leaf(ui::TreeNode* parent, const std::string& label, const std::string& path,
                       int root = 0);
// Destroys node (null: nothing) and its branch, repainting once.
void destroy_node(ui::TreeNode* node);

// A name typed for a new or renamed entry must name an entry of the one
// directory: "" when it does, else the message that refuses it.
const char* bad_entry_name(std::string_view name);

// Renames from to to unless to exists, in one step (no file that appears
// at to in the meantime is replaced). Returns 0 or the errno (EEXIST when to
// exists).
int rename_no_replace(const std::string& from, const std::string& to);

// Copies source's contents to a new file target, which must not exist:
// written under a fresh name beside it and moved into place without
// replacing. Returns 0, EEXIST when target exists, or another nonzero code
// when the copy failed (nothing is left behind).
int copy_to_new(const std::string& target, const std::string& source);

// lstat succeeds: something, a dangling link included, is at path.
bool path_exists(const std::string& path);

}  // namespace plexa
