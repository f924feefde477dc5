// Keystroke to frame inside the terminal pane: the pane's own Qt view in a
// window of its own, the user's shell in it, keys posted to the view as the
// window system's would be. The clock starts when the view receives the key
// and stops when the frame whose paint shows the shell's echo has been
// handed to the window system (the top-level window's update request, which
// paints and flushes, has returned). Measured with the shell idle, then
// while another process floods the rows above the prompt.
//
//   termpane_latency N FLOOD_FILE [COLSxROWS]
//   termpane_latency hold FLOOD_FILE [COLSxROWS]   (only shows the pane, for x_probe)
//
// The pane is 80x24 unless told.
//
// The shell is $SHELL's login shell; its profile (set up by the harness)
// puts the prompt on the bottom row and starts the flood when FLOOD_FILE
// appears. Prints "idle MEDIAN P90 MAX COUNT" and "flood ..." in ms.
#include <fcntl.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ui/qt/qt_backend.h"
#include "ui/qt/termpane_view.h"
#include "ui/termpane.h"

namespace {

class Probe : public QObject {
public:
    Probe(ui::TermPane& pane, QAbstractScrollArea* view, int n, std::string flood_file)
        : pane_(pane),
          view_(view),
          viewport_(view->viewport()),
          n_(n),
          flood_file_(std::move(flood_file)) {
        view_->installEventFilter(this);
        viewport_->installEventFilter(this);
        clock_.start();
    }
    ~Probe() override {
        view_->removeEventFilter(this);
        viewport_->removeEventFilter(this);
    }

    void start() {
        QTimer::singleShot(20, this, [this] { wait_prompt(); });
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (obj == view_ && e->type() == QEvent::KeyPress && waiting_ && !pressed_) {
            pressed_ = true;
            t_key_ = clock_.nsecsElapsed();
        } else if (obj == viewport_ && e->type() == QEvent::Paint && pressed_ && !echo_painted_) {
            if (echo_shown()) {
                echo_painted_ = true;
                t_paint_ = clock_.nsecsElapsed();
            }
        } else if (obj == view_ && e->type() == QEvent::UpdateRequest) {
            saw_update_request_ = true;
            // Paint and flush now, so the clock can stop after the frame left.
            static_cast<QObject*>(view_)->event(e);
            if (echo_painted_ && waiting_) done(clock_.nsecsElapsed());
            return true;
        }
        return false;
    }

private:
    bool echo_shown() const {
        if (pane_.scroll_offset() != 0) return false;
        return pane_.row_text(pane_.rows() - 1).find(expect_) != std::string::npos;
    }

    void wait_prompt() {
        std::string last = pane_.row_text(pane_.rows() - 1);
        if (last.find('$') != std::string::npos) {
            QTimer::singleShot(1000, this, [this] { next(); });
            return;
        }
        if (clock_.elapsed() > 15000) {
            std::fprintf(stderr, "termpane_latency: no prompt on the bottom row of %dx%d:\n%s\n",
                         pane_.rows(), pane_.cols(), pane_.screen_text().c_str());
            QCoreApplication::exit(1);
            return;
        }
        QTimer::singleShot(20, this, [this] { wait_prompt(); });
    }

    void post_key(int qt_key, Qt::KeyboardModifiers mods, const QString& text) {
        QCoreApplication::postEvent(view_, new QKeyEvent(QEvent::KeyPress, qt_key, mods, text));
        QCoreApplication::postEvent(view_, new QKeyEvent(QEvent::KeyRelease, qt_key, mods, text));
    }
    void kill_line() { post_key(Qt::Key_U, Qt::ControlModifier, QString(QChar(0x15))); }

    // The next key, after a pause that falls anywhere within the view's
    // frame timer; every ten keys the line is emptied first.
    void next() {
        if (count_ == n_) {
            finish_phase();
            return;
        }
        int pause = static_cast<int>(gap_(rng_));
        if (count_ > 0 && count_ % 10 == 0 && !cleared_) {
            cleared_ = true;
            kill_line();
            QTimer::singleShot(200, this, [this] { next(); });
            return;
        }
        cleared_ = false;
        QTimer::singleShot(pause, this, [this] { press(); });
    }

    void press() {
        char c = static_cast<char>('a' + count_ % 26);
        expect_ = std::string(1, c);
        waiting_ = true;
        pressed_ = echo_painted_ = false;
        int serial = ++serial_;
        post_key(Qt::Key_A + count_ % 26, Qt::NoModifier, QString(QChar(c)));
        QTimer::singleShot(2000, this, [this, serial] {
            if (waiting_ && serial == serial_) done(-1);
        });
    }

    void done(qint64 t_frame) {
        waiting_ = false;
        if (t_frame >= 0) {
            frame_.push_back(static_cast<double>(t_frame - t_key_) / 1e6);
            paint_.push_back(static_cast<double>(t_paint_ - t_key_) / 1e6);
        }
        ++count_;
        next();
    }

    static void summary(const char* name, std::vector<double> v, int asked) {
        if (v.empty()) {
            std::printf("%s - - - 0/%d\n", name, asked);
            return;
        }
        std::sort(v.begin(), v.end());
        std::printf("%s %.2f %.2f %.2f %zu/%d\n", name, v[v.size() / 2],
                    v[std::min(v.size() - 1, v.size() * 9 / 10)], v.back(), v.size(), asked);
    }

    void finish_phase() {
        bool frames = saw_update_request_;
        summary(flooding_ ? "flood" : "idle", frames ? frame_ : paint_, n_);
        if (!frames) std::printf("note: no update requests seen; figures end at the paint\n");
        std::fflush(stdout);
        frame_.clear();
        paint_.clear();
        count_ = 0;
        if (flooding_) {
            QCoreApplication::exit(0);
            return;
        }
        flooding_ = true;
        kill_line();
        int fd = open(flood_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) close(fd);
        QTimer::singleShot(700, this, [this] { next(); });
    }

    ui::TermPane& pane_;
    QAbstractScrollArea* view_;
    QWidget* viewport_;
    int n_;
    std::string flood_file_;
    QElapsedTimer clock_;
    std::mt19937 rng_{11};
    std::uniform_real_distribution<double> gap_{20, 60};
    std::string expect_;
    bool waiting_ = false, pressed_ = false, echo_painted_ = false, cleared_ = false;
    bool flooding_ = false, saw_update_request_ = false;
    int count_ = 0, serial_ = 0;
    qint64 t_key_ = 0, t_paint_ = 0;
    std::vector<double> frame_, paint_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: termpane_latency N|hold FLOOD_FILE [COLSxROWS]\n");
        return 2;
    }
    int rows = 24, cols = 80;
    if (argc > 3 && (std::sscanf(argv[3], "%dx%d", &cols, &rows) != 2 || cols < 2 || rows < 2)) {
        std::fprintf(stderr, "termpane_latency: %s: not a size (COLSxROWS)\n", argv[3]);
        return 2;
    }
    ui::qt::QtBackend backend(argc, argv);
    ui::set_backend(&backend);
    int n = std::max(1, std::atoi(argv[1]));
    int rc = 1;
    {
        ui::TermPane pane(rows, cols);
        auto* view = static_cast<QAbstractScrollArea*>(ui::qt::make_termpane_view(pane, nullptr));
        // The view sized itself to its first geometry: ask for the size again.
        pane.resize(rows, cols);
        view->resize(view->sizeHint());
        view->show();
        const char* shell = std::getenv("SHELL");
        pane.start_shell(shell && *shell ? shell : "/bin/bash");
        {
            Probe probe(pane, view, n, argv[2]);
            // "hold": only show the pane, for a probe from outside.
            if (std::string(argv[1]) != "hold") probe.start();
            rc = backend.run();
        }
        delete view;
    }
    ui::set_backend(nullptr);
    return rc;
}
