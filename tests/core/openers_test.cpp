// Opening a hyperlink from the terminal pane: only the schemes a browser or
// mail program opens, the URI to xdg-open as one argument word (never read
// by a shell), and a refusal or a failed start said in the base window's
// footer. xdg-open is a recorder on PATH: nothing here may start a browser.
#include "core/openers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "app/startup.h"
#include "support/program_state.h"
#include "ui/windows/base_window.h"
#include "ui/windows/message_board.h"
#include "ui/windows/windows.h"

namespace {

class Hyperlink : public plexa_test::ProgramStateTest {
protected:
    Hyperlink() {
        g_windows = new Windows;
        // Each argument on a line of its own, written whole once done.
        bin.write("xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                  out.file("args.tmp") + "'\nmv '" + out.file("args.tmp") + "' '" +
                                  out.file("args") + "'\n");
        chmod(bin.file("xdg-open").c_str(), 0755);
        setenv("PATH", (bin.path() + ":/usr/bin:/bin").c_str(), 1);
    }
    ~Hyperlink() override { plexa::destroy_windows(); }

    // What the recorder got, once it ran.
    std::string arguments() {
        const std::string path = out.file("args");
        plexa_test::headless().wait_for([&] { return plexa_test::file_exists(path); }, 20000);
        return plexa_test::file_exists(path) ? plexa_test::read_file(path) : "(not run)";
    }

    plexa_test::TempDir bin, out;
};

TEST_F(Hyperlink, AnAllowedLinkGoesToXdgOpenAsOneWord) {
    const std::string uri = "https://example.com/a?q=$(touch${IFS}" + out.file("pwned") +
                            ")&x='y';z`touch${IFS}" + out.file("pwned") + "`|w";
    EXPECT_TRUE(plexa::open_hyperlink(uri));
    EXPECT_EQ(arguments(), uri + "\n");
    EXPECT_FALSE(plexa_test::file_exists(out.file("pwned")));
    EXPECT_EQ(W().base.left_footer(), "");
    EXPECT_NE(W().message_board.pane.text().find("xdg-open"), std::string::npos);
    EXPECT_EQ(W().message_board.pane.text().back(), '\n');  // the record ends its line
}

// The base window's pane, through its interposed handler: Ctrl and the left
// button open the link, a plain click does not.
TEST_F(Hyperlink, CtrlClickInTheBaseWindowsPaneOpensTheLink) {
    ui::TermPane& pane = W().base.term;
    pane.ttysw_output("\033]8;;http://example.com/x\033\\link\033]8;;\033\\");
    ui::TermEvent ev;
    ev.type = ui::TermEvent::ButtonDown;
    ev.button = 1;
    ev.col = 1;
    pane.deliver(ev);
    ev.type = ui::TermEvent::ButtonUp;
    pane.deliver(ev);
    EXPECT_FALSE(plexa_test::file_exists(out.file("args")));
    ev.mods = ui::ModCtrl;
    ev.type = ui::TermEvent::ButtonDown;
    pane.deliver(ev);
    EXPECT_EQ(arguments(), "http://example.com/x\n");
}

TEST_F(Hyperlink, OnlyWebFileAndMailLinksOpen) {
    const struct {
        const char* uri;
        bool allowed;
    } cases[] = {
        {"http://example.com/", true},
        {"HTTPS://example.com/", true},
        {"ftp://example.com/f", true},
        {"file:///tmp/x", true},
        {"mailto:someone@example.com", true},
        {"javascript:alert(1)", false},
        {"ssh://host/", false},
        {"smb://host/share", false},
        {"-help", false},
        {"no-scheme-at-all", false},
        {"", false},
        {"httpx://example.com/", false},
        {"http://example.com/a b", false},  // a space: not one URI
        {"http://example.com/\n--help", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(plexa::open_hyperlink(c.uri), c.allowed);
        if (c.allowed) {
            EXPECT_EQ(arguments(), std::string(c.uri) + "\n");
            std::remove(out.file("args").c_str());
            EXPECT_EQ(W().base.left_footer(), "");
        } else {
            EXPECT_EQ(W().base.left_footer(),
                      "Only http, https, ftp, file and mailto links are opened");
        }
    }
    EXPECT_FALSE(plexa_test::file_exists(out.file("args"))) << "a refused link ran nothing";
}

TEST_F(Hyperlink, AFailedStartIsTold) {
    setenv("PATH", out.path().c_str(), 1);  // no xdg-open there
    EXPECT_FALSE(plexa::open_hyperlink("http://example.com/"));
    EXPECT_EQ(W().base.left_footer(), "Cannot run xdg-open: No such file or directory");
}

}  // namespace
