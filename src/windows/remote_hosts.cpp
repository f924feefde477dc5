/*
 * Lines up pairs of host and user ID fields, with the actions on a host below. The action buttons
 * pass this window to their functions.
 */
#include "ui/windows/remote_hosts.h"

#include "tools/remote.h"

RemoteHosts::RemoteHosts(ui::Window* owner) : ui::Window("Remote Hosts", 720, 327, owner) {
    // Pair i stands at 10 + 35 * i, so the last is at 150 and my_host takes the next place, 185. A
    // sixth pair would land on it.
    for (int i = 0; i < 5; ++i) {
        add(hosts[i], nullptr, 10, 10 + 35 * i);
        add(user_ids[i], nullptr, 440, 10 + 35 * i);
    }
    add(my_host, nullptr, 10, 185);
    my_host.read_only = true;
    add(select_host, nullptr, 10, 225);
    add(remote_shell, nullptr, 300, 225);
    add(rlogin, nullptr, 10, 265);
    add(ssh, nullptr, 90, 265);
    add(set_display, nullptr, 250, 265);
    rlogin.notify = [this](ui::Button&) { plexa::RemoteHostsRlogin(*this); };
    ssh.notify = [this](ui::Button&) { plexa::RemoteHostsSsh(*this); };
    set_display.notify = [this](ui::Button&) { plexa::RemoteHostsSetDisplay(*this); };
}
