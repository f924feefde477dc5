// The buttons of the Checkout from Repository, Subversion Commit, Subversion
// Branch/Tag and Remote copy windows. Each types its svn or scp command into
// the user's shell, once per selected node where a node is its argument, and
// reports in its own window's left footer. Names from the tree or the File
// List Browser and the text typed into the fields are quoted for the user's
// shell family, so each reaches svn or scp as one argument, byte for byte.
#pragma once

namespace plexa {

void SubversionCheckoutButton();  // svn checkout URL into each selected directory, background
void SubversionListButton();      // svn list URL, background
void Subversion_commit_button();  // svn commit of each selected node, background
void Subversion_branch_button();  // svn copy of each selected node, background
void Copy_to_remote_button();     // scp the local file(s) to user@host:destination
void Copy_from_remote_button();   // scp -r user@host:source to the local path(s)

}  // namespace plexa
