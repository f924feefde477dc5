/*
 * Sets up a text pane with clear, save and print above it. The handlers pass no window, so their
 * functions reach the notebook through shared state.
 */
#include "ui/windows/notebook.h"

#include "command/notebook.h"

Notebook::Notebook(ui::Window* owner) : ui::Window("Notebook", 600, 400, owner) {
    add(clear, nullptr, 10, 10);
    add(save, nullptr, 80, 10);
    add(print, nullptr, 150, 10);
    add(file_name, nullptr, 220, 10);
    add(pane, nullptr, 0, 40, -1, -1);
    clear.notify = [](ui::Button&) { plexa::NotebookClear(); };
    save.notify = [](ui::Button&) { plexa::NotebookSave(); };
    // A print command that fails is reported in this window's footer, not in the base window's.
    print.notify = [](ui::Button&) { plexa::NotebookPrint(); };
}
