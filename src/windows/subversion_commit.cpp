/*
 * Places the commit button above the message field; its function is passed no window and reaches
 * the message through shared state.
 */
#include "ui/windows/subversion_commit.h"

#include "subversion/subversion_windows.h"

SubversionCommit::SubversionCommit(ui::Window* owner)
    : ui::Window("Subversion Commit", 750, 100, owner) {
    add(commit, nullptr, 10, 10);
    add(message, nullptr, 10, 45);
    commit.notify = [](ui::Button&) { plexa::Subversion_commit_button(); };
}
