#include "term/reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

namespace term {

bool PtyReader::start(int pty_fd) {
    stop();
    if (pipe2(notify_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        close_pipes();
        return false;
    }
    pty_ = pty_fd;
    // What the buffer can come to (take() moves the rest down once half of
    // the cap is read), so that it never grows past it.
    buffer_.reserve(kCap + kCap / 2 + kReadChunk);
    thread_ = std::thread([this] { run(); });
    return true;
}

void PtyReader::stop(std::string* rest) {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        room_.notify_one();
        (void)!::write(wake_[1], "x", 1);
        thread_.join();
    }
    close_pipes();
    if (rest) rest->append(buffer_, taken_, std::string::npos);
    buffer_.clear();
    taken_ = 0;
    notified_ = ended_ = stopping_ = false;
    pty_ = -1;
}

void PtyReader::take(std::string& out, size_t max, bool* ended) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t k = std::min(buffer_.size() - taken_, max);
        out.append(buffer_, taken_, k);
        taken_ += k;
        if (taken_ == buffer_.size()) {
            buffer_.clear();
            taken_ = 0;
            notified_ = false;
            char drain[64];
            while (::read(notify_[0], drain, sizeof drain) > 0) {
            }
        } else if (taken_ >= kCap / 2) {
            buffer_.erase(0, taken_);
            taken_ = 0;
        }
        *ended = ended_ && buffer_.empty();
    }
    room_.notify_one();
}

void PtyReader::close_pipes() {
    for (int* p : {notify_, wake_})
        for (int k = 0; k < 2; ++k)
            if (p[k] >= 0) {
                ::close(p[k]);
                p[k] = -1;
            }
}

// The event thread is told once some bytes wait: at once when they make a
// batch or end an idle spell (a typed key's echo, the first output after a
// pause), else when the pty has been quiet for a moment (a flood wakes the
// event thread per batch, not per read).
void PtyReader::run() {
    std::vector<char> chunk(kReadChunk);
    bool due = false;  // bytes wait that the event thread was not told of
    timespec last_read{0, 0};
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            room_.wait(lock, [this] { return stopping_ || buffer_.size() - taken_ < kCap; });
            if (stopping_) return;
        }
        pollfd polled[2] = {{pty_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const timespec quiet{0, kQuietNs};
        int r = ::ppoll(polled, 2, due ? &quiet : nullptr, nullptr);
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (r == 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            tell();
            due = false;
            continue;
        }
        if (polled[1].revents) return;
        if (!polled[0].revents) continue;
        ssize_t n = ::read(pty_, chunk.data(), chunk.size());
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        if (n <= 0) {
            ended_ = true;  // EIO: every slave descriptor is closed
            tell();
            return;
        }
        buffer_.append(chunk.data(), static_cast<size_t>(n));
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long since =
            (now.tv_sec - last_read.tv_sec) * 1000000000LL + (now.tv_nsec - last_read.tv_nsec);
        last_read = now;
        due = !notified_ && buffer_.size() - taken_ < kBatch && since < kIdleNs;
        if (!due) tell();
    }
}

void PtyReader::tell() {
    if (notified_) return;
    notified_ = true;
    (void)!::write(notify_[1], "x", 1);
}

void ParseSlice::set_screen(int rows, int cols) {
    // 64 KiB for a screen of 4000 cells or fewer, 1 KiB at the least.
    const long long cells = std::max(1LL, static_cast<long long>(rows) * cols);
    const long long largest = static_cast<long long>(PtyReader::kReadChunk) * 4000 / cells;
    largest_ = static_cast<size_t>(
        std::clamp(largest, 1024LL, static_cast<long long>(PtyReader::kReadChunk)));
    piece_ = std::min(piece_, largest_);
}

void ParseSlice::took(long long ns) {
    if (ns > kPieceNs) {
        const long long scaled = static_cast<long long>(piece_) * kPieceNs / ns;
        piece_ = static_cast<size_t>(std::max(static_cast<long long>(kMinPiece), scaled));
    } else if (ns < kPieceNs / 4) {
        piece_ = std::min(largest_, piece_ * 2);
    }
}

}  // namespace term
