// What the windows need from the toolkit besides their controls: the event
// loop, file descriptor watches, one-shot timers, notices, the bell, the
// primary selection and X resources. At run time the Qt backend provides them;
// tests use the headless backend (ui/headless.h), which answers notices from a
// queue and drives timers with a manual clock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Window;

// One-shot timer. Arming replaces a pending expiry; the callback runs on the
// event thread.
class Timer {
public:
    Timer() = default;
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void arm(int ms, std::function<void()> cb);
    void cancel();
    bool pending() const { return pending_; }

    // For backends.
    void fire();
    void* backend_data = nullptr;

private:
    std::function<void()> cb_;
    bool pending_ = false;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Event loop.
    virtual int run() = 0;  // until quit()
    virtual void quit(int code) = 0;
    // Handle what is ready, waiting at most timeout_ms (tests and nested waits).
    virtual void process_events(int timeout_ms) = 0;
    virtual void post(std::function<void()> fn) = 0;  // run soon, on the event thread

    // File descriptors: readable callback. Returns a watch id.
    virtual int watch_fd(int fd, std::function<void()> on_readable) = 0;
    virtual void unwatch_fd(int id) = 0;

    virtual void timer_arm(Timer& t, int ms) = 0;
    virtual void timer_cancel(Timer& t) = 0;

    // Modal notice: 1 for the first button, 0 for the second.
    virtual int notice(Window* over, const std::vector<std::string>& lines, const std::string& yes,
                       const std::string& no) = 0;
    // Modal notice of several buttons: the index of the one pressed; the
    // last one is also what Escape or closing the notice gives.
    virtual int notice_choice(Window* over, const std::vector<std::string>& lines,
                              const std::vector<std::string>& buttons) = 0;
    virtual void bell(Window* w) = 0;

    virtual std::string selection() = 0;
    virtual void set_selection(const std::string& text) = 0;
    // The clipboard (what Copy and Paste use), apart from the primary selection.
    virtual std::string clipboard() = 0;
    virtual void set_clipboard(const std::string& text) = 0;

    // X resource by instance and class name; nullopt when not set.
    virtual std::optional<std::string> resource(const std::string& instance,
                                                const std::string& cls) = 0;

    // A window's first show builds its view.
    virtual void show_window(Window& w, bool on) = 0;
};

Backend& backend();
void set_backend(Backend* b);  // not owned

// Conveniences over the backend.
int notice(Window* over, const std::vector<std::string>& lines, const std::string& yes,
           const std::string& no);
int notice_choice(Window* over, const std::vector<std::string>& lines,
                  const std::vector<std::string>& buttons);
std::string selection();
void set_selection(const std::string& text);
std::string clipboard();
void set_clipboard(const std::string& text);
std::string resource_string(const std::string& instance, const std::string& cls,
                            const std::string& dflt);
int resource_int(const std::string& instance, const std::string& cls, int dflt);

}  // namespace ui
