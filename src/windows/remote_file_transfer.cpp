/*
 * Lays out a window for copying in both directions: the host and user fields on top, then one
 * block for each direction. Picking a host or pressing a copy button passes this window to the
 * matching remote function. Each caption stands 25 above the button and field of its block.
 */
#include "ui/windows/remote_file_transfer.h"

#include "tools/remote.h"

RemoteFileTransfer::RemoteFileTransfer(ui::Window* owner)
    : ui::Window("Remote File Transfer", 784, 262, owner) {
    add(host, nullptr, 10, 10);
    add(copy_mode, nullptr, 300, 10);
    add(host_name, nullptr, 10, 50);
    add(copy_command, nullptr, 400, 50);
    add(user_name, nullptr, 10, 90);
    add(to_caption, nullptr, 10, 130);
    add(copy_to, nullptr, 10, 155);
    add(destination, nullptr, 80, 155);
    add(from_caption, nullptr, 10, 195);
    add(copy_from, nullptr, 10, 220);
    add(source, nullptr, 80, 220);
    host.notify = [this](ui::Choice&) { plexa::RemoteFIleTransferSelectHost(*this); };
    copy_to.notify = [this](ui::Button&) { plexa::RemoteFIleTransferCopyToHost(*this); };
    copy_from.notify = [this](ui::Button&) { plexa::RemoteFIleTransferCopyfromHost(*this); };
}
