// Turning font descriptors into Qt fonts.
#pragma once

#include <QFont>

#include "ui/font.h"

namespace ui::qt {

QFont to_qfont(const ui::Font& f);

}  // namespace ui::qt
