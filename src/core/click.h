// Double clicks on list rows, timed and placed the same way in every window.
#pragma once

namespace plexa {

// A press of a mouse button on a list row.
struct ClickEvent {
    bool select_press = false;  // a press of the select (left) button
    long sec = 0, usec = 0;     // when
    int x = 0, y = 0;           // where, in pixels
    // A select press at the current time.
    static ClickEvent press_now(int x = 0, int y = 0);
};

// 1 when ev completes a double click on row: a select press within the
// drag_threshold square of the last one, on the same row, less than
// multiclick_timeout microseconds after it. Every select press is remembered
// (one memory for all lists); other events change nothing and give 0.
int doubleclick(const ClickEvent& ev, int row);

// The last select press: where, when, on which row. One value, so a test can
// keep it and put it back.
struct PressMemory {
    long sec = 0, usec = 0;
    int left = 0, top = 0, side = 0;
    int row = -1;  // none yet
};
PressMemory& press_memory();

}  // namespace plexa
