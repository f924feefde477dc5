#include "ui/windows/copy_to_vob.h"

#include "filetree/clearcase.h"
#include "ui/windows/layout.h"

CopyToVob::CopyToVob(ui::Window* owner)
    : ui::Window("Copy Files to Clearcase Vob", 640, 300, owner) {
    add(script, nullptr, 10, 10);
    add(get_dest_dir, nullptr, 260, 10);
    add(edit_script, nullptr, 370, 10);
    add(run, nullptr, 500, 10);
    ui::Column c(*this, nullptr, 10, 50);
    c.add(source_dir);
    c.add(destination_dir);
    c.add(script_file);
    for (auto& s : skip) c.add(s);
    get_dest_dir.notify = [](ui::Button&) { plexa::CopyToVobGetDestDir(); };
    edit_script.notify = [](ui::Button&) { plexa::CopyToVobEditScript(); };
    run.notify = [](ui::Button&) { plexa::CopyToVobRun(); };
}
