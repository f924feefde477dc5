#include "ui/windows/command_window.h"

#include "command/command_window.h"

CommandWindow::CommandWindow(ui::Window* owner) : ui::Window("Command Window", 935, 62, owner) {
    using namespace plexa;
    struct Spot {
        ui::Button* b;
        int x;
        void (*handler)();
    };
    const Spot buttons[] = {
        {&copy, 350, CommandWindowCopy}, {&push, 420, CommandWindowPush},
        {&pop, 490, CommandWindowPop},   {&remove, 560, CommandWindowRemove},
        {&run, 650, CommandWindowRun},   {&last, 720, CommandWindowLast},
        {&get, 800, CommandWindowGet},   {&clear, 870, CommandWindowClearButton},
    };
    for (const Spot& s : buttons) {
        add(*s.b, nullptr, s.x, 10);
        s.b->notify = [h = s.handler](ui::Button&) { h(); };
    }
    add(command, nullptr, 10, 40);
    command.notify = [](ui::Text&) { CommandWindowCommandLine(); };
}
