// Reads a pty on a thread of its own, so that the kernel's side of reading
// (a good part of what a flood costs) overlaps parsing and painting on the
// event thread: the pane starts it when a flood begins and reads the pty
// itself again once the flood is over. The bytes wait in a bounded buffer; while it is full the
// thread reads nothing and the shell's writes block, as they would with a
// slow reader. The event thread watches notify_fd(): it is readable while
// bytes wait (or the shell has ended).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace term {

class PtyReader {
public:
    // What one read takes from the pty at most.
    static constexpr size_t kReadChunk = 64 * 1024;

    PtyReader() = default;
    ~PtyReader() { stop(); }
    PtyReader(const PtyReader&) = delete;
    PtyReader& operator=(const PtyReader&) = delete;

    // Starts reading pty_fd (which stays the caller's); false with errno
    // set when the thread's pipes cannot be made.
    bool start(int pty_fd);
    // Ends the thread and forgets what waits, or appends it to *rest.
    void stop(std::string* rest = nullptr);

    int notify_fd() const { return notify_[0]; }

    // Appends up to max waiting bytes to out; *ended once the shell's side
    // has closed and nothing is left.
    void take(std::string& out, size_t max, bool* ended);

private:
    static constexpr size_t kCap = 256 * 1024;  // some 4 ms of parsing
    static constexpr size_t kBatch = kReadChunk;
    static constexpr long kQuietNs = 500 * 1000;
    // A read this long after the one before starts new output: told at once.
    static constexpr long long kIdleNs = 4 * 1000 * 1000;

    void run();
    void tell();  // with mutex_ held
    void close_pipes();

    int pty_ = -1;
    int notify_[2] = {-1, -1}, wake_[2] = {-1, -1};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable room_;
    std::string buffer_;  // guarded by mutex_, as the flags are
    size_t taken_ = 0;    // bytes of buffer_ already taken
    bool notified_ = false, ended_ = false, stopping_ = false;
};

// How much of the waiting output the event thread parses between looks at
// the clock. Some sequences cost far more than their bytes (a repeat, the
// alignment pattern, each some screenfuls of cells), so a piece that took
// long makes the next one smaller and quick pieces let it grow back; the
// largest piece shrinks as the screen grows, so even the first piece of
// such output ends soon.
class ParseSlice {
public:
    static constexpr size_t kMinPiece = 16;
    static constexpr long long kPieceNs = 500 * 1000;  // what a piece should take

    size_t piece() const { return piece_; }
    size_t largest() const { return largest_; }
    void set_screen(int rows, int cols);
    void took(long long ns);  // the last piece took this long

private:
    size_t largest_ = PtyReader::kReadChunk;
    size_t piece_ = 4096;
};

}  // namespace term
