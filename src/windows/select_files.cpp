/*
 * Lays out the search options and passes the window on when select is pressed, so the options can
 * be read then and need not be tracked as they change.
 */
#include "ui/windows/select_files.h"

#include "filetree/select_files.h"

SelectFiles::SelectFiles(ui::Window* owner) : ui::Window("Select Files", 632, 98, owner) {
    add(match, nullptr, 20, 10);
    add(case_sensitive, nullptr, 190, 10);
    add(recursive, nullptr, 320, 10);
    add(target, nullptr, 420, 10);
    add(search, nullptr, 20, 70);
    add(select, nullptr, 530, 70);
    select.notify = [this](ui::Button&) { plexa::SelectFilesSelectButton(*this); };
}
