// Settings the setup file has no line for: they keep a file of their own
// beside it, the setup file's path with ".more" after it, so that the setup
// file keeps its layout for every program that reads it. The file is a
// keyword line "$PLEXA_SETUP_MORE", then one "NAME VALUE" line per setting
// (the value as the setup file writes a control's); names this program does
// not know are passed over.
#pragma once

#include <span>
#include <string>

#include "ui/control.h"

struct Windows;

namespace plexa {

struct NamedSetting {
    const char* name;
    ui::Control& (*control)(Windows&);
};

std::span<const NamedSetting> more_settings();

std::string setup_more_path(const std::string& setup_path);

// Sets the controls the file beside setup_path names. 1 when read, 0 when
// there is none (the controls keep their values), -1 for a wrong keyword.
int load_setup_more(const std::string& setup_path);
// Writes every one of more_settings(); 1 on success, 0 when it could not.
int save_setup_more(const std::string& setup_path);

}  // namespace plexa
