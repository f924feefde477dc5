// Watches a terminal from outside, through the X server it draws on, so that
// every terminal (ours and the peers) is measured the same way.
//
//   x_probe startup -- CMD [ARG...]
//       Starts CMD and waits for the first frame that shows the shell's
//       prompt (its first cells are painted magenta, 255,0,255, which every
//       terminal shows exactly, in 24-bit colour or from the 256-colour
//       cube), then sends SIGTERM and reaps it. Prints "PAINT_MS EXIT_MS",
//       both from the exec; "-" for a terminal that showed no prompt.
//   x_probe keys N FLOOD_FILE
//       On the terminal window already shown (the largest one mapped):
//       clicks into it, types a key and finds where its echo lands, then
//       times N keys from the synthetic key press to the first change of
//       the pixels of that row; creates FLOOD_FILE (the shell then starts a
//       flood of output in the rows above the prompt's) and times N more.
//       Prints "idle MEDIAN P90 COUNT" and "flood MEDIAN P90 COUNT" in ms.
//       FLOOD_FILE "-": the idle keys alone (a terminal with no flood).
//
// Keys go through the XTEST extension (loaded at run time from libXtst, the
// library xdotool uses), as a real keyboard's would.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void sleep_ms(double ms) {
    usleep(static_cast<useconds_t>(ms * 1000));
}

struct XTest {
    using FakeKey = int (*)(Display*, unsigned, int, unsigned long);
    using FakeButton = int (*)(Display*, unsigned, int, unsigned long);
    using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
    FakeKey key = nullptr;
    FakeButton button = nullptr;
    FakeMotion motion = nullptr;

    bool load() {
        void* h = dlopen("libXtst.so.6", RTLD_NOW);
        if (!h) return false;
        key = reinterpret_cast<FakeKey>(dlsym(h, "XTestFakeKeyEvent"));
        button = reinterpret_cast<FakeButton>(dlsym(h, "XTestFakeButtonEvent"));
        motion = reinterpret_cast<FakeMotion>(dlsym(h, "XTestFakeMotionEvent"));
        return key && button && motion;
    }
};

// Windows come and go while we look (a terminal's helper windows, the one
// that just closed): a request about one that is gone is not an error here.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

Display* open_display() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        std::fprintf(stderr, "x_probe: no display\n");
    else
        XSetErrorHandler(ignore_x_error);
    return dpy;
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest top-level window that is mapped, in root coordinates, leaving
// out those in `old`.
bool find_window(Display* dpy, Window* out, Rect* r, const std::vector<Window>& old = {}) {
    Window root = DefaultRootWindow(dpy), parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &kids, &n)) return false;
    long best = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (std::find(old.begin(), old.end(), kids[i]) != old.end()) continue;
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, kids[i], &a) || a.map_state != IsViewable ||
            a.c_class != InputOutput)
            continue;
        long area = static_cast<long>(a.width) * a.height;
        if (area > best && a.width > 32 && a.height > 32) {
            best = area;
            *out = kids[i];
            *r = {a.x, a.y, a.width, a.height};
        }
    }
    if (kids) XFree(kids);
    return best > 0;
}

// Pixels of a rectangle of the screen as 0xRRGGBB.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    bool operator==(const Shot&) const = default;
};

// Grabs go through the MIT-SHM extension where the server has it (loaded at
// run time from libXext): the pixels arrive in shared memory instead of down
// the socket, so a big window costs each poll about as little as a small one
// and no terminal's figure carries the probe's own copying.
struct ShmGrab {
    using Query = int (*)(Display*);
    using Create = XImage* (*)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned,
                               unsigned);
    using Attach = int (*)(Display*, XShmSegmentInfo*);
    using Get = int (*)(Display*, Drawable, XImage*, int, int, unsigned long);
    Create create = nullptr;
    Attach attach = nullptr, detach = nullptr;
    Get get = nullptr;
    XShmSegmentInfo info{};
    size_t capacity = 0;
    bool tried = false, usable = false;

    bool load(Display* dpy) {
        tried = true;
        void* h = dlopen("libXext.so.6", RTLD_NOW);
        if (!h) return false;
        auto query = reinterpret_cast<Query>(dlsym(h, "XShmQueryExtension"));
        create = reinterpret_cast<Create>(dlsym(h, "XShmCreateImage"));
        attach = reinterpret_cast<Attach>(dlsym(h, "XShmAttach"));
        detach = reinterpret_cast<Attach>(dlsym(h, "XShmDetach"));
        get = reinterpret_cast<Get>(dlsym(h, "XShmGetImage"));
        usable = query && create && attach && detach && get && query(dpy);
        return usable;
    }

    // A segment of at least `bytes`, attached on both sides.
    bool reserve(Display* dpy, size_t bytes) {
        if (bytes <= capacity) return true;
        if (capacity) {
            detach(dpy, &info);
            shmdt(info.shmaddr);
            capacity = 0;
        }
        info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (info.shmid < 0) return false;
        info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
        shmctl(info.shmid, IPC_RMID, nullptr);
        if (info.shmaddr == reinterpret_cast<char*>(-1)) return false;
        info.readOnly = False;
        if (!attach(dpy, &info)) {
            shmdt(info.shmaddr);
            return false;
        }
        XSync(dpy, False);
        capacity = bytes;
        return true;
    }

    // The rectangle's image, or nullptr; its data is the segment's.
    XImage* image(Display* dpy, int x, int y, unsigned w, unsigned h) {
        if (!tried) load(dpy);
        if (!usable) return nullptr;
        int scr = DefaultScreen(dpy);
        XImage* img =
            create(dpy, DefaultVisual(dpy, scr), static_cast<unsigned>(DefaultDepth(dpy, scr)),
                   ZPixmap, nullptr, &info, w, h);
        if (!img) return nullptr;
        size_t bytes = static_cast<size_t>(img->bytes_per_line) * h;
        bool got = reserve(dpy, bytes);
        img->data = got ? info.shmaddr : nullptr;
        if (got) got = get(dpy, DefaultRootWindow(dpy), img, x, y, AllPlanes);
        if (!got) {
            img->data = nullptr;
            XDestroyImage(img);
            return nullptr;
        }
        return img;
    }
};

ShmGrab& shm_grab() {
    static ShmGrab g;
    return g;
}

// The screen's image of a rectangle (clipped to the screen, where
// XGetImage would fail), handed to `use` as an XImage and given back; false
// when there was none.
template <typename Use>
bool with_image(Display* dpy, const Rect& r, Use use) {
    int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(sw, r.x + r.w), y1 = std::min(sh, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return false;
    const unsigned gw = static_cast<unsigned>(x1 - x0), gh = static_cast<unsigned>(y1 - y0);
    XImage* img = shm_grab().image(dpy, x0, y0, gw, gh);
    const bool shared = img != nullptr;
    if (!img) img = XGetImage(dpy, DefaultRootWindow(dpy), x0, y0, gw, gh, AllPlanes, ZPixmap);
    if (!img) return false;
    use(*img);
    if (shared) img->data = nullptr;  // the segment stays for the next grab
    XDestroyImage(img);
    return true;
}

// Pixel (x, y) of an image as 0xRRGGBB: read in place for the usual 32-bit
// layout.
uint32_t pixel_at(const XImage& img, int x, int y) {
    if (img.bits_per_pixel == 32 && img.red_mask == 0xff0000 && img.green_mask == 0xff00 &&
        img.blue_mask == 0xff) {
        uint32_t v;
        std::memcpy(&v, img.data + y * img.bytes_per_line + x * 4, 4);
        return v & 0xffffff;
    }
    return static_cast<uint32_t>(XGetPixel(const_cast<XImage*>(&img), x, y)) & 0xffffff;
}

bool grab(Display* dpy, const Rect& r, Shot* s) {
    return with_image(dpy, r, [s](const XImage& img) {
        s->w = img.width;
        s->h = img.height;
        s->px.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                s->px[static_cast<size_t>(y * s->w + x)] = pixel_at(img, x, y);
    });
}

bool magenta(uint32_t p) {
    unsigned r = p >> 16, g = (p >> 8) & 0xff, b = p & 0xff;
    return r >= 240 && g <= 16 && b >= 240;
}

// The prompt's marker: a run of magenta pixels at least a cell wide, looked
// for in the screen's image of the rectangle where it lands (no copy: a big
// window must not take the probe longer to look at than a small one).
bool shows_prompt(Display* dpy, const Rect& r) {
    bool found = false;
    with_image(dpy, r, [&found](const XImage& img) {
        for (int y = 0; y < img.height && !found; y += 2) {
            int run = 0;
            for (int x = 0; x < img.width && !found; ++x) {
                run = magenta(pixel_at(img, x, y)) ? run + 1 : 0;
                found = run >= 6;
            }
        }
    });
    return found;
}

int startup(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) return 2;
    Display* dpy = open_display();
    if (!dpy) return 1;
    // Only a window that appears after the start counts.
    std::vector<Window> old;
    {
        Window root = DefaultRootWindow(dpy), parent = 0, *kids = nullptr;
        unsigned n = 0;
        if (XQueryTree(dpy, root, &root, &parent, &kids, &n)) old.assign(kids, kids + n);
        if (kids) XFree(kids);
    }
    // One grab of the whole screen first: the shared segment every later
    // grab reuses is then made and faulted in on both sides, instead of the
    // server faulting in a fresh one while the new window maps (which costs
    // a big window's start more than a small one's).
    {
        Shot screen;
        grab(dpy,
             {0, 0, DisplayWidth(dpy, DefaultScreen(dpy)), DisplayHeight(dpy, DefaultScreen(dpy))},
             &screen);
    }
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    setpgid(pid, pid);
    double paint = -1;
    int status = 0;
    bool reaped = false;
    // Once the terminal's window is found, each look asks about that window
    // alone (a look at every top-level window costs a round trip per window,
    // and a Qt program has several unmapped ones); every tenth look searches
    // them all again, for a larger window that came later.
    Window w = 0;
    Rect r;
    for (int look = 0; ms_between(t0, Clock::now()) < 15000; ++look) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
            break;
        }
        XWindowAttributes a;
        bool known =
            w && look % 10 != 0 && XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
        if (known)
            r = {a.x, a.y, a.width, a.height};
        else if (!find_window(dpy, &w, &r, old))
            w = 0;
        if (w && shows_prompt(dpy, r)) {
            paint = ms_between(t0, Clock::now());
            break;
        }
        sleep_ms(1);
    }
    if (!reaped) {
        kill(-pid, SIGTERM);
        auto t1 = Clock::now();
        while (waitpid(pid, &status, WNOHANG) != pid) {
            if (ms_between(t1, Clock::now()) > 5000) {
                kill(-pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            sleep_ms(1);
        }
    }
    double exit_ms = ms_between(t0, Clock::now());
    // What the terminal left behind in its group (its shell) goes too.
    kill(-pid, SIGKILL);
    XCloseDisplay(dpy);
    if (paint < 0)
        std::printf("- -\n");
    else
        std::printf("%.1f %.1f\n", paint, exit_ms);
    return 0;
}

struct Keys {
    Display* dpy;
    XTest xt;

    void tap(KeySym sym, bool ctrl = false) {
        unsigned ctl = XKeysymToKeycode(dpy, XK_Control_L);
        unsigned k = XKeysymToKeycode(dpy, sym);
        if (ctrl) xt.key(dpy, ctl, True, 0);
        xt.key(dpy, k, True, 0);
        xt.key(dpy, k, False, 0);
        if (ctrl) xt.key(dpy, ctl, False, 0);
        XFlush(dpy);
    }
};

// Waits for the pixels of r to differ from before; the time it took, or -1.
double until_changed(Display* dpy, const Rect& r, const Shot& before, Clock::time_point t0,
                     double limit_ms) {
    Shot now;
    for (;;) {
        if (grab(dpy, r, &now) && !(now == before)) return ms_between(t0, Clock::now());
        if (ms_between(t0, Clock::now()) > limit_ms) return -1;
        usleep(200);
    }
}

void summary(const char* name, std::vector<double> v, int asked) {
    if (v.empty()) {
        std::printf("%s - - 0/%d\n", name, asked);
        return;
    }
    std::sort(v.begin(), v.end());
    double med = v[v.size() / 2];
    double p90 = v[std::min(v.size() - 1, v.size() * 9 / 10)];
    std::printf("%s %.2f %.2f %zu/%d\n", name, med, p90, v.size(), asked);
}

int keys(int argc, char** argv) {
    if (argc < 4) return 2;
    int n = std::max(1, std::atoi(argv[2]));
    const char* flood_file = argv[3];
    Display* dpy = open_display();
    if (!dpy) return 1;
    Keys k{dpy, {}};
    if (!k.xt.load()) {
        std::fprintf(stderr, "x_probe: XTEST (libXtst.so.6) not available\n");
        return 3;
    }
    // The window may still be mapping (a terminal with no shell to wait
    // for is typed into as soon as it shows).
    Window win;
    Rect wr;
    auto t_look = Clock::now();
    while (!find_window(dpy, &win, &wr)) {
        if (ms_between(t_look, Clock::now()) > 10000) {
            std::fprintf(stderr, "x_probe: no terminal window\n");
            return 1;
        }
        sleep_ms(50);
    }
    // Focus: a click in the middle, as a user would.
    k.xt.motion(dpy, DefaultScreen(dpy), wr.x + wr.w / 2, wr.y + wr.h / 2, 0);
    k.xt.button(dpy, 1, True, 0);
    k.xt.button(dpy, 1, False, 0);
    XFlush(dpy);
    sleep_ms(300);

    // Where the echo lands: the cells that change when a key is typed.
    Shot before, after;
    grab(dpy, wr, &before);
    auto t0 = Clock::now();
    k.tap(XK_a);
    if (until_changed(dpy, wr, before, t0, 3000) < 0) {
        std::fprintf(stderr, "x_probe: the terminal shows no echo\n");
        return 1;
    }
    sleep_ms(200);
    grab(dpy, wr, &after);
    int x0 = after.w, y0 = after.h, x1 = -1, y1 = -1;
    for (int y = 0; y < after.h; ++y)
        for (int x = 0; x < after.w; ++x)
            if (before.px[static_cast<size_t>(y * after.w + x)] !=
                after.px[static_cast<size_t>(y * after.w + x)]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // The change covers the echoed cell and the cursor's next one.
    int cell = std::max(4, (x1 - x0 + 1) / 2);
    Rect band{wr.x + std::max(0, x0 - 1), wr.y + y0, cell * 14, y1 - y0 + 1};
    band.w = std::min(band.w, wr.x + wr.w - band.x);
    k.tap(XK_u, true);
    sleep_ms(300);

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> gap(20, 60);
    auto run = [&](const char* name) {
        std::vector<double> lat;
        for (int i = 0; i < n; ++i) {
            if (i > 0 && i % 10 == 0) {
                k.tap(XK_u, true);
                sleep_ms(200);
            }
            sleep_ms(gap(rng));
            Shot base;
            grab(dpy, band, &base);
            auto t = Clock::now();
            k.tap(static_cast<KeySym>(XK_a + (i % 26)));
            double ms = until_changed(dpy, band, base, t, 2000);
            if (ms >= 0) lat.push_back(ms);
        }
        k.tap(XK_u, true);
        sleep_ms(200);
        summary(name, lat, n);
    };
    run("idle");
    if (std::strcmp(flood_file, "-") == 0) {
        std::printf("flood - - 0/0\n");
    } else {
        int fd = open(flood_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) close(fd);
        sleep_ms(700);
        run("flood");
    }
    std::fflush(stdout);
    XCloseDisplay(dpy);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    int rc = 2;
    if (cmd == "startup")
        rc = startup(argc, argv);
    else if (cmd == "keys")
        rc = keys(argc, argv);
    if (rc == 2)
        std::fprintf(stderr,
                     "usage: x_probe startup -- CMD [ARG...]\n       x_probe keys N FLOOD_FILE\n");
    return rc;
}
