#include "ui/windows/concatenate_files.h"

#include "filetree/tree_tools.h"

ConcatenateFiles::ConcatenateFiles(ui::Window* owner)
    : ui::Window("Concatenate Files", 712, 126, owner) {
    add(run, nullptr, 10, 10);
    add(lines, nullptr, 10, 50);
    add(output, nullptr, 10, 88);
    run.notify = [this](ui::Button&) { plexa::ConcatenateRun(*this); };
}
