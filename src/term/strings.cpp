// Control strings the tokenizer hands on whole: DCS (DECRQSS is answered
// from our own state) and OSC (refused).
#include "term/emulator.h"

namespace term {

// DECRQSS: the pen, the margins and the cursor style are answered from our
// own state; anything else gets no answer, and the request's text is never
// part of one.
void Emulator::decrqss(std::string_view what) {
    std::string body;
    if (what == "m") {
        std::string a;
        auto add = [&](const std::string& part) { a += (a.empty() ? "" : ";") + part; };
        if (pen_.attrs & AttrBold) add("1");
        if (pen_.attrs & AttrItalic) add("3");
        if (pen_.attrs & AttrUnderline) add("4");
        if (pen_.attrs & AttrBlink) add("5");
        if (pen_.attrs & AttrReverse) add("7");
        if (pen_.attrs & AttrStrike) add("9");
        auto colour = [&](Color c, int base) {
            if (is_indexed(c))
                add(std::to_string(base) + ";5;" + std::to_string(color_index(c)));
            else if (is_rgb(c))
                add(std::to_string(base) + ";2;" + std::to_string(c >> 16 & 0xff) + ";" +
                    std::to_string(c >> 8 & 0xff) + ";" + std::to_string(c & 0xff));
        };
        colour(pen_.fg, 38);
        colour(pen_.bg, 48);
        body = a + "m";
    } else if (what == "r") {
        body = std::to_string(region_top_ + 1) + ";" + std::to_string(region_bottom_) + "r";
    } else if (what == " q") {
        body = std::to_string(modes_.cursor_style ? modes_.cursor_style : 2) + " q";
    } else {
        return;
    }
    reply("\033P1$r" + body + "\033\\");
}

void Emulator::dcs(const Sequence& s, std::string_view data) {
    if (!s.leader && s.intermediate_code() == '$' && s.final == 'q') decrqss(data);
    // Termcap queries, sixels and the rest: not answered.
}

void Emulator::osc(std::string_view) {
    // Titles are not shown; colour, clipboard (OSC 52) and other queries
    // are refused without a reply.
}

}  // namespace term
