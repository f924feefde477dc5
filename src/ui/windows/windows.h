// Every window of the program, created once at start-up and kept until exit.
// This header names the windows without defining them: a file includes the
// headers of the windows it uses, so a change to one window rebuilds only
// what uses it.
#pragma once

#include <memory>
#include <vector>

namespace ui {
class Window;
}

struct BaseWindow;
#define PLEXA_WINDOW(Type, member) struct Type;
#define PLEXA_PLAIN_WINDOW(member, title, width, height)
#include "ui/windows/window_list.h"
#undef PLEXA_WINDOW
#undef PLEXA_PLAIN_WINDOW

struct Windows {
    Windows();
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

private:
    // The records themselves; the members below refer into it.
    struct Records;
    std::unique_ptr<Records> records_;

public:
    BaseWindow& base;
#define PLEXA_WINDOW(Type, member) Type& member;
#define PLEXA_PLAIN_WINDOW(member, title, width, height) ui::Window& member;
#include "ui/windows/window_list.h"
#undef PLEXA_WINDOW
#undef PLEXA_PLAIN_WINDOW

    // Every popup in the table's order, for code that walks them all.
    std::vector<ui::Window*> popups();
};

// The program's windows; null before start-up created them.
extern Windows* g_windows;
inline Windows& W() {
    return *g_windows;
}
