// The operations of the File Tree Browser's "Options" menu, one handler an
// item. Each starts with the selection walk (filetree/selection_walk.h) and
// reports in the File Tree Browser's left footer. Commands with names from
// the tree are typed into the user's shell or run by /bin/sh with every name
// quoted as one literal word; operations that change the disk put the change
// into the tree at once.
#pragma once

namespace plexa {

// File Operations: composing commands or opening windows.
void vcompare_file();      // "$DIFF" on two files, typed
void concatenate_files();  // checks, then the Concatenate Files window
void copy_file_remote();   // one node, then the Remote copy window
void copy_rename_file();   // one directory and one file, then Copy and Rename
void copy_to_selected();   // one directory, then Copy To Selected Directory
void copy_file_to_work();  // "cp FILE ." typed, per file
void move_file_to_work();  // "mv FILE ." typed, per file
void header_file();        // a file's first lines to the Message Board
void list_file();          // each file in a pager
void open_html();
void open_jpg();
void open_pdf();
void open_word();
void print_file();       // the print command per file
void rename_file();      // one file, then Add / Rename / Save
void run_fg_file();      // an application bundle on a document, typed
void run_bg_file();      // each node run in the background, typed
void add_file();         // Add / Rename / Save
void execute_command();  // Execute Unix Command

// File Operations done by the program itself.
void copy_file();            // files into the one directory ("_NEW" when taken)
void copy_file_from_list();  // the File List Browser's file into the directory
void add_link_symbolic();    // a link in the directory to the file
void move_file();            // files into the directory, one rename each
void delete_file();          // removes files, after asking
void replace_file();         // copies files over those of the directory, after asking

// Directory Operations.
void copy_dir_to_work();  // "cp -r DIR ." typed, per directory
void move_dir_to_work();  // "mv DIR ." typed, per directory
void add_directory();     // Add New Directory
void rename_directory();  // one directory, then Add / Rename / Save
void delete_directory();  // removes empty directories, after asking

// Auxiliary Operations.
void add_bookmark();    // the Bookmark Definition window for one node
void clear_branch();    // a node's branch cut back to the unexpanded node
void display_status();  // the File Status window for the last node
void make_tar_file();   // Pack / Unpack Using Tar
void select_files();    // Select Files
void set_new_root();    // a new root for one directory

}  // namespace plexa
