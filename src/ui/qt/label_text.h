// The text Qt is given for a control's or a menu item's label.
#pragma once

#include <QString>
#include <string>

namespace ui::qt {

// Qt takes "&" in the text of a button, a check box, a menu item or a menu's
// title as the mark of a shortcut letter; labels here are shown as written
// (a user menu's "make && make install"), so every "&" is doubled.
inline QString label_text(const std::string& label) {
    QString s = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    s.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return s;
}

}  // namespace ui::qt
