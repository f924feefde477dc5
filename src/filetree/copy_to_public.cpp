// Copy to Public: each selected file copied into /home/USER/public by a cp
// typed into the user's shell. For another user the copy (never the user's
// own file) is made readable and writable for everyone.
#include "ui/windows/copy_to_public.h"
#include "core/globals.h"
#include "core/openers.h"
#include "filetree/clearcase.h"
#include "filetree/operation_support.h"
#include "filetree/selection_walk.h"
#include "ui/windows/windows.h"

namespace plexa {

void open_copy_to_public() {
    W().copy_to_public.clear_footer();
    show_popup(W().copy_to_public);
}

void CopyToPublicCopy() {
    CopyToPublic& w = W().copy_to_public;
    w.clear_footer();
    WalkRules rules;
    rules.nothing_selected = "No file selected";
    SelectionWalk walk = walk_selection(rules, true);
    const std::string& userid = w.userid.value();
    const std::string dir = "/home/" + (userid.empty() ? user_name : userid) + "/public";
    for (const WalkedNode& n : walk.nodes) {
        if (!n.is_regular()) {
            tree_say("Not a regular file");
            return;
        }
        ClearCaseLine l;
        l.raw("cp ").word(n.path).raw(" ").word(dir + "/.");
        if (!userid.empty()) l.raw(" && chmod 0666 ").word(dir + "/" + n.name);
        if (!type_into_shell_recorded(l.keys, l.text)) return;
    }
    report_stop(walk, rules);
}

}  // namespace plexa
