// The ClearCase Setup window: the ClearCase command name, the directory of
// config specs, and whether the shell hook reports the ClearCase view.
#pragma once

#include "ui/control.h"
#include "ui/window.h"

struct ClearCaseSetup : ui::Window {
    explicit ClearCaseSetup(ui::Window* owner);
    ui::Check enable{"", "Enable Clearcase Usage"};
    ui::Text cleartool_alias{"ClearTool Alias:", 30, 80};  // empty: "cleartool"
    ui::Text config_spec_dir{"Config Spec Directory:", 50, 1024};
};
