// Stand-ins until the tool windows are built: each shows its window as it is.
#include "core/openers.h"
#include "filetree/tools_openers.h"
#include "ui/windows/windows.h"

namespace plexa {

void open_select_files() {
    show_popup(W().select_files);
}
void open_copy_to_selected() {
    show_popup(W().copy_to_selected);
}
void open_execute_command() {
    show_popup(W().execute_unix);
}
void open_copy_rename() {
    show_popup(W().copy_and_rename);
}
void open_tar_window() {
    show_popup(W().tar);
}
void open_concatenate() {
    show_popup(W().concatenate);
}

}  // namespace plexa
