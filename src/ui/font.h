// Font descriptors. A font is asked for by family, style and scale (or points),
// or by an X-style name; the toolkit view turns the descriptor into a real font.
#pragma once

#include <string>

namespace ui {

struct Font {
    enum Family { Default, Fixed, Named };
    enum Style { Normal, Bold };
    Family family = Default;
    Style style = Normal;
    int scale = -1;    // -1: no scale given; 0 small, 1 medium, 2 large, 3 extra large
    int points = 0;    // when > 0, a size in points instead of a scale
    std::string name;  // for Named

    static Font by_family(Family f, Style s = Normal, int scale = -1) {
        Font x;
        x.family = f;
        x.style = s;
        x.scale = scale;
        return x;
    }
    static Font by_points(Family f, Style s, int pt) {
        Font x = by_family(f, s);
        x.points = pt;
        return x;
    }
    static Font by_name(std::string n) {
        Font x;
        x.family = Named;
        x.name = std::move(n);
        return x;
    }
    bool operator==(const Font&) const = default;
};

// Point size a scale stands for (the toolkit's small/medium/large/extra large).
int font_scale_points(int scale);

}  // namespace ui
