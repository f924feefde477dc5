/*
 * Runs the event loop without a display: posted functions and watched descriptors are served by
 * process_events, while notices are recorded and answered from a prepared queue. Timers follow a
 * clock of their own that moves only in advance(), so neither run() nor wait_for() fires them.
 */
#include "ui/headless.h"

#include <poll.h>

#include <chrono>

#include "ui/window.h"

namespace ui {

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

int HeadlessBackend::run() {
    quit_ = false;
    while (!quit_) process_events(50);
    return code_;
}

void HeadlessBackend::quit(int code) {
    quit_ = true;
    code_ = code;
}

void HeadlessBackend::process_events(int timeout_ms) {
    // The queue is taken out first, so a callback may post again; the new function waits for the
    // next round.
    auto posted = std::move(posted_);
    posted_.clear();
    for (auto& fn : posted) fn();

    std::vector<pollfd> fds;
    std::vector<int> ids;
    for (auto& w : watches_) {
        fds.push_back({w.fd, POLLIN, 0});
        ids.push_back(w.id);
    }
    // Work posted during this round must not wait for the poll to time out.
    if (!posted_.empty()) timeout_ms = 0;
    int n = ::poll(fds.data(), fds.size(), timeout_ms);
    if (n <= 0) return;
    for (size_t i = 0; i < fds.size(); ++i) {
        // Hang-ups and errors also count as readable, so the callback gets to see the end of its
        // input.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        // The watch may have gone while an earlier callback ran.
        for (auto& w : watches_) {
            if (w.id == ids[i]) {
                // A copy, because the callback may unwatch itself and so destroy the stored
                // function. The break matters too: the callback may have changed watches_, which
                // makes the loop's iterators invalid.
                auto cb = w.cb;
                cb();
                break;
            }
        }
    }
}

void HeadlessBackend::post(std::function<void()> fn) {
    posted_.push_back(std::move(fn));
}

int HeadlessBackend::watch_fd(int fd, std::function<void()> on_readable) {
    int id = next_id_++;
    watches_.push_back({id, fd, std::move(on_readable)});
    return id;
}

void HeadlessBackend::unwatch_fd(int id) {
    for (auto it = watches_.begin(); it != watches_.end(); ++it) {
        if (it->id == id) {
            watches_.erase(it);
            return;
        }
    }
}

// Arming again replaces the earlier due time, so a timer has one entry at most. The entry is a
// bare pointer: cancel the timer before it is destroyed.
void HeadlessBackend::timer_arm(Timer& t, int ms) {
    timer_cancel(t);
    timers_.emplace(now_ + ms, &t);
}

void HeadlessBackend::timer_cancel(Timer& t) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second == &t) {
            timers_.erase(it);
            return;
        }
    }
}

// Timers fire in order of due time, each with now_ set to its own. From 0, advance(25) fires a
// timer that re-arms itself for 10 at 10 and 20, and leaves it due at 30.
void HeadlessBackend::advance(long ms) {
    long until = now_ + ms;
    while (!timers_.empty() && timers_.begin()->first <= until) {
        auto it = timers_.begin();
        now_ = it->first;
        Timer* t = it->second;
        // Removed before it fires, so that fire() can lead to the timer being armed again.
        timers_.erase(it);
        t->fire();
    }
    now_ = until;
}

int HeadlessBackend::notice(Window*, const std::vector<std::string>& lines, const std::string& yes,
                            const std::string& no) {
    notices.push_back({lines, yes, no, {}});
    // With no answer prepared the notice counts as declined.
    if (answers.empty()) return 0;
    int a = answers.front();
    answers.pop_front();
    return a;
}

int HeadlessBackend::notice_choice(Window*, const std::vector<std::string>& lines,
                                   const std::vector<std::string>& buttons) {
    notices.push_back({lines, buttons.empty() ? "" : buttons.front(),
                       buttons.size() > 1 ? buttons[1] : "", buttons});
    int last = static_cast<int>(buttons.size()) - 1;
    if (answers.empty()) return last;
    int a = answers.front();
    answers.pop_front();
    // An answer outside the buttons becomes the last one: with three buttons, 5 and -1 both give
    // 2. Without buttons the result is -1.
    return a < 0 || a > last ? last : a;
}

void HeadlessBackend::bell(Window*) {
    ++bells;
}

std::optional<std::string> HeadlessBackend::resource(const std::string& instance,
                                                     const std::string& cls) {
    // The instance name wins over the class name.
    auto it = resources.find(instance);
    if (it != resources.end()) return it->second;
    it = resources.find(cls);
    if (it != resources.end()) return it->second;
    return std::nullopt;
}

void HeadlessBackend::show_window(Window&, bool) {}

// The limit is real time, checked between rounds, and the condition gets one last test after it. A
// condition that depends on a timer needs advance().
bool HeadlessBackend::wait_for(const std::function<bool()>& pred, int wall_ms) {
    auto start = std::chrono::steady_clock::now();
    while (!pred()) {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
        if (elapsed > wall_ms) return pred();
        process_events(20);
    }
    return true;
}

}  // namespace ui
