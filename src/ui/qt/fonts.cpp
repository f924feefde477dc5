#include "ui/qt/fonts.h"

#include <QFontDatabase>

namespace ui::qt {

QFont to_qfont(const ui::Font& f) {
    QFont q;
    switch (f.family) {
        case ui::Font::Fixed:
            q = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            break;
        case ui::Font::Named:
            // X core names such as "fixed" or "9x15" are not font families Qt
            // knows; they all ask for a fixed-width font.
            if (f.name.empty() || f.name == "fixed" || f.name[0] == '-' ||
                (f.name[0] >= '0' && f.name[0] <= '9' && f.name.find('x') != std::string::npos)) {
                q = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            } else {
                q = QFont(QString::fromStdString(f.name));
                q.setStyleHint(QFont::TypeWriter);
            }
            break;
        case ui::Font::Default:
            q = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
            break;
    }
    if (f.points > 0)
        q.setPointSize(f.points);
    else if (f.scale >= 0)
        q.setPointSize(ui::font_scale_points(f.scale));
    if (f.style == ui::Font::Bold) q.setBold(true);
    return q;
}

}  // namespace ui::qt
