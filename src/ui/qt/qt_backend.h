// The Qt backend: the event loop, descriptor watches, timers, notices, the
// primary selection and X resources, and the views of the window records.
#pragma once

#include <map>
#include <memory>

#include "ui/services.h"

class QApplication;

namespace ui::qt {

// On a Wayland session (WAYLAND_DISPLAY set, with the X display Xwayland
// serves) where the user chose no platform (no -platform option, no
// QT_QPA_PLATFORM), the program runs through Xwayland on Qt's xcb platform:
// its window placement does not exist on native Wayland.
bool runs_through_xwayland(int argc, char** argv);

class QtBackend : public ui::Backend {
public:
    // Initialises Qt, which removes its own options from argc/argv.
    QtBackend(int& argc, char** argv);
    ~QtBackend() override;

    int run() override;
    void quit(int code) override;
    void process_events(int timeout_ms) override;
    void post(std::function<void()> fn) override;
    int watch_fd(int fd, std::function<void()> on_readable) override;
    void unwatch_fd(int id) override;
    void timer_arm(Timer& t, int ms) override;
    void timer_cancel(Timer& t) override;
    int notice(Window* over, const std::vector<std::string>& lines, const std::string& yes,
               const std::string& no) override;
    int notice_choice(Window* over, const std::vector<std::string>& lines,
                      const std::vector<std::string>& buttons) override;
    void bell(Window* w) override;
    std::string selection() override;
    void set_selection(const std::string& text) override;
    std::string clipboard() override;
    void set_clipboard(const std::string& text) override;
    std::optional<std::string> resource(const std::string& instance,
                                        const std::string& cls) override;
    void show_window(Window& w, bool on) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace ui::qt
