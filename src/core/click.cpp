/*
 * Decides whether a press completes a double click by comparing it with the one remembered press,
 * which it then replaces.
 */
#include "core/click.h"

#include <sys/time.h>

#include "core/globals.h"

namespace plexa {
PressMemory& press_memory() {
    static PressMemory memory;
    return memory;
}

ClickEvent ClickEvent::press_now(int x, int y) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    ClickEvent ev;
    ev.select_press = true;
    ev.sec = tv.tv_sec;
    ev.usec = tv.tv_usec;
    ev.x = x;
    ev.y = y;
    return ev;
}

int doubleclick(const ClickEvent& ev, int row) {
    if (!ev.select_press) return 0;
    PressMemory& m = press_memory();
    bool inside =
        ev.x >= m.left && ev.x < m.left + m.side && ev.y >= m.top && ev.y < m.top + m.side;
    // Stays -1, which rules out a double click, unless both presses fall in the same or adjacent
    // seconds: 10 s 900000 to 11 s 100000 gives 100000 - 900000 + 1000000 = 200000.
    long elapsed = -1;
    if (ev.sec == m.sec)
        elapsed = ev.usec - m.usec;
    else if (ev.sec == m.sec + 1)
        elapsed = ev.usec - m.usec + 1000000;
    int result = inside && elapsed >= 0 && elapsed < multiclick_timeout && row == m.row;
    // Remembered even after a completed double click, so a third quick press on the row gives 1
    // again.
    m.sec = ev.sec;
    m.usec = ev.usec;
    m.left = ev.x - drag_threshold;
    m.top = ev.y - drag_threshold;
    m.side = 2 * drag_threshold;
    m.row = row;
    return result;
}

}  // namespace plexa
