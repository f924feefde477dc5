#include "ui/windows/copy_to_public.h"

#include "filetree/clearcase.h"
#include "ui/windows/layout.h"

CopyToPublic::CopyToPublic(ui::Window* owner) : ui::Window("Copy to Public", 500, 120, owner) {
    ui::Column c(*this);
    c.add(copy);
    c.add(userid);
    copy.notify = [](ui::Button&) { plexa::CopyToPublicCopy(); };
}
