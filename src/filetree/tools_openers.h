// The tool windows that the tree's "Options" menu opens. Each item checks
// the tree's selection first (its messages go to the File Tree Browser's
// footer) and, when the selection suits, calls the opener, which fills its
// window (from the selection again, through the selection walk, where the
// window takes something from it) and shows it at the popup position.
//
//   open_select_files       "Select Files": shows the window
//   open_copy_to_selected   "Copy to Selected": one directory selected, no file
//   open_execute_command    "Execute Unix Command": shows the window
//   open_copy_rename        "Copy and Rename": one directory and one regular file
//                           selected; "New Name" gets that file's name
//   open_tar_window         "Pack/Unpack File(s)": left footer cleared, right
//                           footer "Tar command executes in terminal window"
//   open_concatenate        "Concatenate": two or more regular files and at most
//                           one directory selected; "Output File Name:" gets the
//                           last regular file's name with ".cat", and the right
//                           footer "Script will run in terminal window"
#pragma once

namespace plexa {

void open_select_files();
void open_copy_to_selected();
void open_execute_command();
void open_copy_rename();
void open_tar_window();
void open_concatenate();

}  // namespace plexa
