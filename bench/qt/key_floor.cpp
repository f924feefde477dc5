// The least a Qt Widgets program does between a key and its echo on the
// screen, typed into by x_probe beside the terminals: what the toolkit
// itself costs. One line of text at the window's bottom, drawn with QPainter
// in the font the pane uses, and nothing else.
//
//   key_floor                 echoes each key into its own line
//   key_floor CMD [ARG...]    runs CMD on a pty; keys go to it and what it
//                             writes shows on the line (a carriage return
//                             goes back to the line's start, a backspace one
//                             cell back, CSI C and D move the cursor, CSI K
//                             clears the rest of the line, other escape
//                             sequences are skipped)
//
// The line's changed cells are painted at once (repaint, not update), the
// pty read straight from its socket notifier: the shortest path Qt has.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

constexpr int kCols = 80, kRows = 24;

class Line : public QWidget {
public:
    explicit Line(int master) : master_(master) {
        font_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFontMetrics fm(font_);
        cw_ = fm.horizontalAdvance(QLatin1Char('M'));
        ch_ = fm.height();
        ascent_ = fm.ascent();
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        resize(kCols * cw_, kRows * ch_);
        text_.assign(kCols, ' ');
        if (master_ >= 0) {
            notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, [this] { take(); });
        }
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), Qt::white);
        p.setFont(font_);
        p.setPen(Qt::black);
        // Only the cells the paint covers: a whole line's text layout costs
        // more than the rest of the echo's path.
        const int y = (kRows - 1) * ch_;
        const int c0 = std::clamp(e->rect().left() / cw_, 0, kCols - 1);
        const int c1 = std::clamp(e->rect().right() / cw_, c0, kCols - 1);
        if (e->rect().bottom() >= y)
            p.drawText(c0 * cw_, y + ascent_, QString::fromLatin1(text_.data() + c0, c1 - c0 + 1));
        p.fillRect(col_ * cw_, y, cw_, ch_, Qt::black);  // the cursor
    }

    void keyPressEvent(QKeyEvent* e) override {
        const QByteArray t = e->text().toLatin1();
        if (t.isEmpty()) return;
        if (master_ >= 0) {
            if (::write(master_, t.data(), static_cast<size_t>(t.size())) < 0) std::perror("write");
            return;
        }
        put(t.data(), static_cast<size_t>(t.size()));
    }

private:
    void take() {
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            put(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EAGAIN) {
            notifier_->setEnabled(false);
            QApplication::quit();
        }
    }

    // The bytes on the line; what changed is painted before returning.
    void put(const char* s, size_t n) {
        int lo = col_, hi = col_;
        for (size_t i = 0; i < n; ++i) {
            const char c = s[i];
            if (esc_) {
                // ESC [ parameters ... final byte; other escapes are two bytes.
                if (esc_ == 1) {
                    esc_ = c == '[' ? 2 : 0;
                    arg_ = 0;
                } else if (c >= '0' && c <= '9') {
                    arg_ = arg_ * 10 + (c - '0');
                } else if (c >= 0x40 && c <= 0x7e) {
                    esc_ = 0;
                    const int k = std::max(1, arg_);
                    if (c == 'K') {  // the line cleared from the cursor on
                        std::fill(text_.begin() + col_, text_.end(), ' ');
                        hi = kCols - 1;
                    } else if (c == 'C') {
                        col_ = std::min(kCols - 1, col_ + k);
                    } else if (c == 'D') {
                        col_ = std::max(0, col_ - k);
                    }
                }
                continue;
            }
            if (c == '\x1b') {
                esc_ = 1;
            } else if (c == '\r') {
                col_ = 0;
            } else if (c == '\b') {
                col_ = std::max(0, col_ - 1);
            } else if (c == 0x15) {  // our own line's Ctrl-U
                text_.assign(kCols, ' ');
                lo = 0, hi = kCols - 1, col_ = 0;
            } else if (static_cast<unsigned char>(c) >= 0x20 && col_ < kCols) {
                text_[static_cast<size_t>(col_++)] = c;
            }
            lo = std::min(lo, col_);
            hi = std::max(hi, col_);
        }
        repaint(QRect(lo * cw_, (kRows - 1) * ch_, (hi - lo + 1) * cw_, ch_));
    }

    int master_;
    QSocketNotifier* notifier_ = nullptr;
    QFont font_;
    int cw_ = 8, ch_ = 16, ascent_ = 12;
    std::string text_;
    int col_ = 0, esc_ = 0, arg_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int master = -1;
    pid_t child = -1;
    if (argc > 1) {
        winsize ws{};
        ws.ws_row = kRows;
        ws.ws_col = kCols;
        child = forkpty(&master, nullptr, nullptr, &ws);
        if (child < 0) {
            std::perror("key_floor: forkpty");
            return 1;
        }
        if (child == 0) {
            execvp(argv[1], argv + 1);
            _exit(127);
        }
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    QApplication app(argc, argv);
    Line line(master);
    line.show();
    const int rc = QApplication::exec();
    if (child > 0) {
        kill(child, SIGHUP);
        waitpid(child, nullptr, 0);
    }
    return rc;
}
