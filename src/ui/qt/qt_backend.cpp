#include "ui/qt/qt_backend.h"

#include "ui/qt/idle_pages.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

// X11 after Qt: its macros (Status, Bool) break Qt headers read after it.
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <cstring>
#include <thread>

#include "ui/qt/label_text.h"
#include "ui/qt/views.h"
#include "ui/window.h"

namespace ui::qt {

namespace {

// The X platform plugin where Qt is going to load it, or "" where Qt may
// choose another: a platform or plugin folder the user named (on the command
// line, QT_QPA_PLATFORM, QT_PLUGIN_PATH, QT_QPA_PLATFORM_PLUGIN_PATH) or a
// Wayland session the program does not run through Xwayland is left to Qt.
std::string x_platform_plugin(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return {};
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "-platform", 9) == 0) return {};
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty()) {
        if (qgetenv("XDG_SESSION_TYPE") == "wayland") return {};
    } else if (platform != "xcb") {
        return {};
    }
    if (!qEnvironmentVariableIsEmpty("QT_PLUGIN_PATH") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        return {};
    return QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms/libqxcb.so";
}

}  // namespace

bool runs_through_xwayland(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "-platform", 9) == 0) return false;
    return true;
}

namespace {

// Start-up's own work is over well within this: the shell's first prompt,
// the first paints, and the first status display, which start-up arms for
// 999 ms before the event loop runs. Its repaint (text laid out and drawn,
// some 6 MiB of Qt's and the fonts' pages touched again) follows it within
// a frame, so the pages are given back a good while after it.
constexpr int kSettledMs = 1200;

}  // namespace

struct QtBackend::Impl {
    // Reading the font configuration (its files and caches) takes longer
    // than anything else before the first window: it runs on a thread of
    // its own while Qt connects to the display, and Qt's own use of it
    // finds it ready. Alone, it would be done on the first font drawn.
    std::thread font_config{[] { FcInit(); }};
    // Loading the X platform plugin and the twenty libraries under it is
    // the longest single step of QApplication's start. Loaded on a thread,
    // it runs beside the rest of Qt's set-up, and Qt's own load of the same
    // file finds it in memory.
    void* platform_plugin = nullptr;
    std::thread platform_load;
    std::unique_ptr<QApplication> app;
    // On X, the first widget drawn makes Qt's accessibility bridge connect
    // to the session bus, and the window waits for it; where no bus is
    // running the attempt starts a helper program and fails. Started here,
    // on a thread, it is over (or nearly) by the time the window is built.
    std::thread session_bus;
    std::map<int, std::unique_ptr<QSocketNotifier>> watches;
    int next_id = 1;
    std::string own_selection;  // where the platform has no primary selection
    XrmDatabase db = nullptr;
    bool db_read = false;
};

QtBackend::QtBackend(int& argc, char** argv) : d_(std::make_unique<Impl>()) {
    // Every window paints with QPainter into shared memory: loading the GL
    // integration (and the GL driver behind it) would only cost start-up
    // time and memory. A setting of the user's own wins; ours is for this
    // process only, and is gone before the shell or any program starts.
    const bool no_gl = qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION");
    if (no_gl) qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Chosen for this process only: the shell and what it runs keep the
    // session's own platform.
    const bool xwayland = runs_through_xwayland(argc, argv);
    if (xwayland) qputenv("QT_QPA_PLATFORM", "xcb");
    if (std::string plugin = x_platform_plugin(argc, argv); !plugin.empty())
        d_->platform_load = std::thread(
            [d = d_.get(), plugin] { d->platform_plugin = dlopen(plugin.c_str(), RTLD_LAZY); });
    d_->app = std::make_unique<QApplication>(argc, argv);
    if (no_gl) qunsetenv("QT_XCB_GL_INTEGRATION");
    if (xwayland) qunsetenv("QT_QPA_PLATFORM");
    if (d_->platform_load.joinable()) d_->platform_load.join();
    if (QGuiApplication::platformName() == "xcb")
        d_->session_bus = std::thread([] { QDBusConnection::sessionBus(); });
    QApplication::setApplicationName("plexa");
    QApplication::setQuitOnLastWindowClosed(false);
}

QtBackend::~QtBackend() {
    for (std::thread* t : {&d_->font_config, &d_->session_bus})
        if (t->joinable()) t->join();
    if (d_->platform_plugin) dlclose(d_->platform_plugin);
    d_->watches.clear();
    if (d_->db) XrmDestroyDatabase(d_->db);
}

int QtBackend::run() {
    // Building the windows and Qt's font database leaves free memory spread
    // through the heap, which free() never gives back (it only trims the
    // heap's top). Once start-up has settled it goes back to the system,
    // and so do the pages of code and constant data only start-up used.
    QTimer::singleShot(kSettledMs, d_->app.get(), [] {
        malloc_trim(0);
        release_idle_file_pages();
    });
    return QApplication::exec();
}

void QtBackend::quit(int code) {
    QCoreApplication::exit(code);
}

void QtBackend::process_events(int timeout_ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, timeout_ms);
}

void QtBackend::post(std::function<void()> fn) {
    QMetaObject::invokeMethod(d_->app.get(), std::move(fn), Qt::QueuedConnection);
}

int QtBackend::watch_fd(int fd, std::function<void()> on_readable) {
    int id = d_->next_id++;
    auto n = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(n.get(), &QSocketNotifier::activated, n.get(),
                     [cb = std::move(on_readable)] { cb(); });
    d_->watches[id] = std::move(n);
    return id;
}

void QtBackend::unwatch_fd(int id) {
    auto it = d_->watches.find(id);
    if (it == d_->watches.end()) return;
    it->second->setEnabled(false);
    it->second.release()->deleteLater();
    d_->watches.erase(it);
}

void QtBackend::timer_arm(Timer& t, int ms) {
    auto* q = static_cast<QTimer*>(t.backend_data);
    if (!q) {
        q = new QTimer(d_->app.get());
        q->setSingleShot(true);
        QObject::connect(q, &QTimer::timeout, q, [&t] { t.fire(); });
        t.backend_data = q;
    }
    q->start(ms);
}

void QtBackend::timer_cancel(Timer& t) {
    if (auto* q = static_cast<QTimer*>(t.backend_data)) {
        q->stop();
        // The record may be going away: its QTimer must not outlive it.
        q->deleteLater();
        t.backend_data = nullptr;
    }
}

namespace {

// A notice's title from its window, its lines as the text.
void notice_text(QMessageBox& box, Window* over, const std::vector<std::string>& lines) {
    QString text;
    for (const auto& l : lines) {
        if (!text.isEmpty()) text += '\n';
        text += QString::fromStdString(l);
    }
    box.setWindowTitle(over ? QString::fromStdString(over->title()) : QString());
    box.setText(text);
}

}  // namespace

int QtBackend::notice(Window* over, const std::vector<std::string>& lines, const std::string& yes,
                      const std::string& no) {
    QMessageBox box(over ? window_widget(*over) : nullptr);
    notice_text(box, over, lines);
    QPushButton* first = box.addButton(label_text(yes), QMessageBox::AcceptRole);
    QPushButton* second = nullptr;
    if (!no.empty()) second = box.addButton(label_text(no), QMessageBox::RejectRole);
    box.setDefaultButton(first);
    if (second) box.setEscapeButton(second);
    box.exec();
    return box.clickedButton() == first ? 1 : 0;
}

int QtBackend::notice_choice(Window* over, const std::vector<std::string>& lines,
                             const std::vector<std::string>& buttons) {
    QMessageBox box(over ? window_widget(*over) : nullptr);
    notice_text(box, over, lines);
    std::vector<QPushButton*> pressed;
    for (size_t i = 0; i < buttons.size(); ++i)
        pressed.push_back(box.addButton(label_text(buttons[i]), i + 1 == buttons.size()
                                                                    ? QMessageBox::RejectRole
                                                                    : QMessageBox::AcceptRole));
    if (pressed.empty()) return -1;
    box.setDefaultButton(pressed.front());
    box.setEscapeButton(pressed.back());
    box.exec();
    for (size_t i = 0; i < pressed.size(); ++i)
        if (box.clickedButton() == pressed[i]) return static_cast<int>(i);
    return static_cast<int>(pressed.size()) - 1;
}

void QtBackend::bell(Window*) {
    QApplication::beep();
}

std::string QtBackend::selection() {
    QClipboard* cb = QGuiApplication::clipboard();
    if (cb->supportsSelection()) return cb->text(QClipboard::Selection).toStdString();
    return d_->own_selection;
}

void QtBackend::set_selection(const std::string& text) {
    d_->own_selection = text;
    QClipboard* cb = QGuiApplication::clipboard();
    if (cb->supportsSelection()) cb->setText(QString::fromStdString(text), QClipboard::Selection);
}

std::string QtBackend::clipboard() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString();
}

void QtBackend::set_clipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

std::optional<std::string> QtBackend::resource(const std::string& instance,
                                               const std::string& cls) {
    if (!d_->db_read) {
        d_->db_read = true;
        Display* dpy = nullptr;
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
            dpy = x11->display();
        if (dpy) {
            XrmInitialize();
            if (const char* s = XResourceManagerString(dpy)) d_->db = XrmGetStringDatabase(s);
        }
    }
    if (!d_->db) return std::nullopt;
    char* type = nullptr;
    XrmValue value;
    if (!XrmGetResource(d_->db, instance.c_str(), cls.c_str(), &type, &value) || !value.addr)
        return std::nullopt;
    return std::string(value.addr, value.size ? value.size - 1 : 0);
}

void QtBackend::show_window(Window& w, bool on) {
    if (!on && !w.view) return;
    window_widget(w);
    if (w.view) w.view->show(on);
}

}  // namespace ui::qt
