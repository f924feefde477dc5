/*
 * Forwards timers, notices, selections and resource lookups to one shared backend pointer, which
 * must be set before use. A timer keeps its callback and pending flag itself; the backend handles
 * the delay and expiry comes back through fire(). Resource lookups add the caller's default when
 * nothing is set.
 */
#include "ui/services.h"

#include <cstdlib>

namespace ui {

static Backend* g_backend = nullptr;

Backend& backend() {
    if (!g_backend) std::abort();  // start-up installs one before any window exists
    return *g_backend;
}

void set_backend(Backend* b) {
    g_backend = b;
}

Timer::~Timer() {
    // Tests the pointer directly because backend() would abort if a pending timer outlived the
    // backend.
    if (pending_ && g_backend) g_backend->timer_cancel(*this);
}

void Timer::arm(int ms, std::function<void()> cb) {
    cancel();
    cb_ = std::move(cb);
    pending_ = true;
    backend().timer_arm(*this, ms < 0 ? 0 : ms);
}

void Timer::cancel() {
    if (!pending_) return;
    pending_ = false;
    backend().timer_cancel(*this);
}

void Timer::fire() {
    if (!pending_) return;
    // Cleared before the callback runs, so a re-arm inside it doesn't cancel the expiry being
    // handled.
    pending_ = false;
    auto cb = cb_;  // the callback may re-arm this timer
    if (cb) cb();
}

int notice(Window* over, const std::vector<std::string>& lines, const std::string& yes,
           const std::string& no) {
    return backend().notice(over, lines, yes, no);
}

int notice_choice(Window* over, const std::vector<std::string>& lines,
                  const std::vector<std::string>& buttons) {
    return backend().notice_choice(over, lines, buttons);
}

std::string selection() {
    return backend().selection();
}
void set_selection(const std::string& text) {
    backend().set_selection(text);
}
std::string clipboard() {
    return backend().clipboard();
}
void set_clipboard(const std::string& text) {
    backend().set_clipboard(text);
}

std::string resource_string(const std::string& instance, const std::string& cls,
                            const std::string& dflt) {
    auto v = backend().resource(instance, cls);
    return v ? *v : dflt;
}

int resource_int(const std::string& instance, const std::string& cls, int dflt) {
    auto v = backend().resource(instance, cls);
    if (!v) return dflt;
    char* end = nullptr;
    long n = std::strtol(v->c_str(), &end, 10);
    // No leading number gives the default; trailing text is ignored, so "12px" yields 12, and
    // "5000000" is clamped to 1000000.
    if (end == v->c_str()) return dflt;
    if (n > 1000000) n = 1000000;
    if (n < -1000000) n = -1000000;
    return static_cast<int>(n);
}

}  // namespace ui
