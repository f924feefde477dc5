// Backend without a display: a poll(2) loop over the watched descriptors,
// timers on a manual clock, notices answered from a queue.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ui/services.h"

namespace ui {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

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
    std::string selection() override { return selection_; }
    void set_selection(const std::string& text) override { selection_ = text; }
    std::string clipboard() override { return clipboard_; }
    void set_clipboard(const std::string& text) override { clipboard_ = text; }
    std::optional<std::string> resource(const std::string& instance,
                                        const std::string& cls) override;
    void show_window(Window& w, bool on) override;

    // Test controls.
    void advance(long ms);  // move the manual clock, firing due timers
    long now() const { return now_; }
    // Next notice answers; an empty queue answers 0 (for notice_choice: the
    // last button).
    std::deque<int> answers;
    struct Shown {
        std::vector<std::string> lines;
        std::string yes, no;
        std::vector<std::string> buttons;  // notice_choice's
    };
    std::vector<Shown> notices;  // every notice asked, in order
    int bells = 0;
    std::map<std::string, std::string> resources;  // by instance or class name
    // Run the loop until pred() holds or wall_ms passed; returns pred().
    bool wait_for(const std::function<bool()>& pred, int wall_ms = 20000);

private:
    struct Watch {
        int id, fd;
        std::function<void()> cb;
    };
    std::vector<Watch> watches_;
    std::vector<std::function<void()>> posted_;
    std::multimap<long, Timer*> timers_;
    std::string selection_;
    std::string clipboard_;
    long now_ = 0;
    int next_id_ = 1;
    bool quit_ = false;
    int code_ = 0;
};

}  // namespace ui
