/*
 * Lays out the window by hand and connects run, edit and include to the file list functions. Each
 * of these handlers passes this window on, so the object must stay at one address while its
 * controls can call back.
 */
#include "ui/windows/generate_file_list.h"

#include "filelist/generate_file_list.h"

GenerateFileList::GenerateFileList(ui::Window* owner)
    : ui::Window("Generate File List", 607, 107, owner) {
    resizable = false;
    add(run, nullptr, 10, 10);
    add(edit, nullptr, 70, 10);
    add(select, nullptr, 140, 10);
    add(include, nullptr, 400, 10);
    add(file_name, nullptr, 10, 50);
    run.notify = [this](ui::Button&) { plexa::GenerateFileListRun(*this); };
    edit.notify = [this](ui::Button&) { plexa::GenerateFileListEdit(*this); };
    include.notify = [this](ui::Choice&) { plexa::GenerateFileListIncluded(*this); };
}
