/*
 * Arranges the name fields and a row of buttons for packing, unpacking and compressing. The
 * handlers pass this window to their functions, which can then read the fields as they stand at
 * the press. They hold the object's address, so it must not move.
 */
#include "ui/windows/pack_unpack_tar.h"

#include "filetree/tree_tools.h"

PackUnpackUsingTar::PackUnpackUsingTar(ui::Window* owner)
    : ui::Window("Pack / Unpack Using Tar", 694, 123, owner) {
    add(file_names, nullptr, 10, 10);
    add(get_destination, nullptr, 230, 10);
    add(pack, nullptr, 360, 10);
    add(unpack, nullptr, 420, 10);
    add(gzip, nullptr, 495, 10);
    add(gunzip, nullptr, 560, 10);
    add(tar_file, nullptr, 10, 50);
    add(destination, nullptr, 10, 85);
    get_destination.notify = [this](ui::Button&) { plexa::PackUnpackGetDestDir(*this); };
    pack.notify = [this](ui::Button&) { plexa::MakeTarFileRun(*this); };
    unpack.notify = [this](ui::Button&) { plexa::PackUnpackUsingTarUnpack(*this); };
    gzip.notify = [this](ui::Button&) { plexa::PackUnpackGzip(*this); };
    gunzip.notify = [this](ui::Button&) { plexa::PackUnpackGunzip(*this); };
}
