// The Remote Hosts window: five remote hosts with their user IDs and the
// program's own host, for remote logins and setting DISPLAY in the remote
// shell.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct RemoteHosts : ui::Window {
    explicit RemoteHosts(ui::Window* owner);
    ui::Text hosts[5] = {ui::Text("Host 1:", 43, 80), ui::Text("Host 2:", 43, 80),
                         ui::Text("Host 3:", 43, 80), ui::Text("Host 4:", 43, 80),
                         ui::Text("Host 5:", 43, 80)};
    ui::Text user_ids[5] = {ui::Text("User ID:", 20, 80), ui::Text("User ID:", 20, 80),
                            ui::Text("User ID:", 20, 80), ui::Text("User ID:", 20, 80),
                            ui::Text("User ID:", 20, 80)};
    ui::Text my_host{"My Host:", 28, 80};
    ui::Choice select_host{"Select Host", {"1", "2", "3", "4", "5", "My Host"}};
    ui::Button rlogin{"Rlogin"};
    ui::Button ssh{"Secure Shell (ssh)"};
    ui::Button set_display{"Set Display"};
    // The family of the shell the remote login runs, which Set Display types
    // its line for: csh's "setenv" or sh's "export".
    ui::Choice remote_shell{"Remote Shell", {"csh/tcsh", "sh/bash/ksh/zsh"}};
};
