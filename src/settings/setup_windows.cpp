/*
 * Passes the label typed in Define Label on to the base window as its title.
 */
#include "settings/setup_windows.h"

#include "ui/windows/base_window.h"
#include "ui/windows/define_label.h"
#include "ui/windows/windows.h"

namespace plexa {

void DefineLabelSet() {
    Windows& w = W();
    if (!w.define_label.label.empty()) w.base.set_title(w.define_label.label.value());
}

}  // namespace plexa
