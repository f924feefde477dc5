// The pictures of the File List Browser's icon buttons.
#pragma once

#include "ui/image.h"

namespace icons {

extern const ui::Image fl_edit, fl_open_document, fl_print, fl_home, fl_config_spec, fl_current_dir,
    fl_bookmark, fl_file_status, fl_tree_root, fl_copy_to_working, fl_copy_to_tree, fl_head,
    fl_change_dir;

}  // namespace icons
