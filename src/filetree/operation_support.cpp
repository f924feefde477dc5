/*
 * Helpers in three groups: one quotes words for shell commands and types the commands, one updates
 * the tree under a suspended repaint, and one creates or renames files without replacing any. The
 * quoting variants build on each other and choose the csh rules from the global shell_name at each
 * call. copy_to_new finishes through rename_no_replace, so both report a taken name as EEXIST.
 */
#include "filetree/operation_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/globals.h"
#include "core/shell_run.h"
#include "files/file_copy.h"
#include "filetree/construction.h"
#include "filetree/tree_state.h"
#include "text/quote.h"
#include "ui/windows/file_tree_browser.h"
#include "ui/windows/windows.h"

namespace plexa {

FileTreeBrowser& tree_browser() {
    return W().file_tree;
}

void tree_say(std::string_view text) {
    W().file_tree.set_left_footer(text);
}

std::string logged_word(std::string_view path) {
    return quote_word(path, shell_is_csh(shell_name));
}

std::string typed_text_word(std::string_view text) {
    static constexpr std::string_view kPlain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+=.,/:@%";
    // Empty text goes to quote_word too: returned bare, it would vanish from the command as a
    // word. "user@host:/tmp" comes back unchanged, while "a b" is quoted.
    if (!text.empty() && text.find_first_not_of(kPlain) == std::string_view::npos)
        return std::string(text);
    return quote_word(text, shell_is_csh(shell_name));
}

std::string typed_word(std::string_view path) {
    return typed_keys(logged_word(path));
}

std::string typed_in_double(std::string_view path) {
    return typed_keys(quote_in_double(path, shell_is_csh(shell_name)));
}

bool type_and_record(const std::string& command) {
    if (!type_into_shell(command)) return false;
    std::string last = command;
    // "gunzip x\n" is recorded as "gunzip x"; a refused command leaves the last command as it was.
    if (!last.empty() && last.back() == '\n') last.pop_back();
    set_last_command(last);
    return true;
}

ui::TreeNode* add_leaf(ui::TreeNode* parent, const std::string& label, const std::string& path,
                       int root) {
    ui::TreeCanvas& tree = file_tree_canvas();
    tree.suspend_repaint();
    ui::TreeNode* n = AddOneLeaf(label, path, tree, parent, root, W().file_tree.font_size.value());
    tree.resume_repaint();
    return n;
}

void destroy_node(ui::TreeNode* node) {
    if (!node) return;
    ui::TreeCanvas& tree = file_tree_canvas();
    tree.suspend_repaint();
    tree.destroy(node);
    tree.resume_repaint();
}

const char* bad_entry_name(std::string_view name) {
    if (name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return "A name may not hold \"/\" nor be \".\" or \"..\"";
    return "";
}

// lstat looks at the link itself, so a dangling link still counts as a taken name.
bool path_exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

int rename_no_replace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int e = errno;
    // EEXIST returns here; only errors that can mean the flag is unsupported go on to the
    // fallback.
    if (e != EINVAL && e != ENOSYS && e != ENOTSUP) return e;
    // A file system without the flag: a link cannot replace either (not for
    // a directory, which is then moved after a check).
    struct stat st;
    if (lstat(from.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) {
        if (link(from.c_str(), to.c_str()) != 0) return errno;
        // Between link and unlink the file has both names. If the old one cannot be removed, the
        // new one is dropped again, with errno saved first because the second unlink may change
        // it.
        if (unlink(from.c_str()) != 0) {
            e = errno;
            unlink(to.c_str());
            return e;
        }
        return 0;
    }
    if (path_exists(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int copy_to_new(const std::string& target, const std::string& source) {
    if (path_exists(target)) return EEXIST;
    // The temporary file shares the target's directory, so the final rename stays within one file
    // system: "/a/b.c" gives "/a/.plexa-copy-XXXXXX".
    const size_t slash = target.rfind('/');
    std::string templ = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                        ".plexa-copy-XXXXXX";
    // mkstemp overwrites the X's in place and so needs a writable, terminated buffer.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = mkstemp(buf.data());
    if (fd < 0) return errno ? errno : EIO;
    close(fd);
    const std::string tmp(buf.data());
    if (file_copy(tmp, source) != 0) {
        unlink(tmp.c_str());
        return EIO;
    }
    // The new file gets the source's permission bits less the umask, as a
    // copy made in place would.
    struct stat st;
    if (stat(source.c_str(), &st) == 0) {
        // umask can only be read by setting it, hence the second call to restore it. Source mode
        // 0666 under umask 022 gives 0644.
        mode_t mask = umask(0);
        umask(mask);
        chmod(tmp.c_str(), st.st_mode & 07777 & ~mask);
    }
    // A target that appeared during the copy yields EEXIST here, and the temporary file is
    // removed.
    int r = rename_no_replace(tmp, target);
    if (r != 0) unlink(tmp.c_str());
    return r;
}

}  // namespace plexa
