// Replies the emulator makes for the application (device attributes,
// cursor and status reports, DECRQSS answers), held until the feed that
// made them ends. The queue is bounded and takes only replies of the
// shapes this emulator makes, so no mistake in the state layer can send
// the application text that came from its own output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace term {

// True when s is made only of replies this emulator can make: CSI reports
// of digits, ';', '?', '>', '$' and '*'; DECRQSS answers of digits, ';',
// ':' and a setting's name; termcap answers and checksums in hex digits;
// colour reports "rgb:" in hex digits; the empty title reports; and this
// program's own name and version.
bool reply_well_formed(std::string_view s);

// "plexa(9.9)": what XTVERSION answers.
std::string_view program_identity();

class ReplyQueue {
public:
    // What one feed may queue; more is dropped (an application that floods
    // queries and never reads its input gets no more).
    static constexpr size_t kMaxBytes = 4096;

    // Queues s if it is well formed and fits.
    void add(std::string_view s);
    bool empty() const { return pending_.empty(); }
    // A reply of n bytes would still be taken (work for one that would
    // not can be spared).
    bool has_room(size_t n) const { return pending_.size() + n <= kMaxBytes; }
    // Everything queued, in order; the queue is empty after.
    std::string take();

private:
    std::string pending_;
};

}  // namespace term
