// Control strings the tokenizer hands on whole: DCS (DECRQSS and termcap
// queries are answered from our own state) and OSC (titles, colours,
// clipboard writes, hyperlinks, the shell's prompt marks and its directory;
// everything else is refused).
#include "term/emulator.h"

namespace term {

// DECRQSS: the settings are answered from our own state in xterm's forms
// (the pen as "0;1;38:5:100m"); anything else gets the invalid answer, and
// the request's text is never part of one.
void Emulator::decrqss(std::string_view what) {
    const int rows = grid_.rows(), cols = grid_.cols();
    std::string body;
    if (what == "m") {
        std::string a = "0";
        auto add = [&](const std::string& part) { a += ";" + part; };
        if (pen_.attrs & AttrBold) add("1");
        if (pen_.fg & FgFaint) add("2");
        if (pen_.attrs & AttrItalic) add("3");
        if (pen_.attrs & AttrUnderline) {
            static constexpr const char* styles[] = {"4", "21", "4:3", "4:4", "4:5"};
            const auto u = static_cast<unsigned>(underline_of(pen_.bg));
            add(u < 5 ? styles[u] : "4");
        }
        if (pen_.attrs & AttrBlink) add("5");
        if (pen_.attrs & AttrReverse) add("7");
        if (pen_.fg & FgConceal) add("8");
        if (pen_.attrs & AttrStrike) add("9");
        if (pen_.fg & FgOverline) add("53");
        auto colour = [&](Color c, int base) {
            if (is_indexed(c)) {
                const unsigned i = color_index(c);
                if (i < 8)
                    add(std::to_string(base - 8 + static_cast<int>(i)));
                else if (i < 16)
                    add(std::to_string(base + 52 + static_cast<int>(i) - 8));
                else
                    add(std::to_string(base) + ":5:" + std::to_string(i));
            } else if (is_rgb(c)) {
                add(std::to_string(base) + ":2::" + std::to_string(c >> 16 & 0xff) + ":" +
                    std::to_string(c >> 8 & 0xff) + ":" + std::to_string(c & 0xff));
            }
        };
        colour(pen_.fg, 38);
        colour(pen_.bg, 48);
        // The underline's colour has no short forms.
        if (pen_.fg & FgUnderlineColor) {
            const Color u = pen_.underline;
            if (is_indexed(u))
                add("58:5:" + std::to_string(color_index(u)));
            else if (is_rgb(u))
                add("58:2::" + std::to_string(u >> 16 & 0xff) + ":" +
                    std::to_string(u >> 8 & 0xff) + ":" + std::to_string(u & 0xff));
        }
        body = a + "m";
    } else if (what == "r") {  // DECSTBM
        body = std::to_string(region_top_ + 1) + ";" + std::to_string(region_bottom_) + "r";
    } else if (what == "s") {  // DECSLRM
        const int right = margin_right_ > margin_left_ ? margin_right_ : cols;
        body = std::to_string(margin_left_ + 1) + ";" + std::to_string(right) + "s";
    } else if (what == " q") {  // DECSCUSR
        const int shape = static_cast<int>(modes_.cursor_shape);
        body = std::to_string(2 * shape + (modes_.cursor_blink ? 1 : 2)) + " q";
    } else if (what == "\"q") {  // DECSCA
        body = std::string(pen_.fg & FgProtected ? "1" : "0") + "\"q";
    } else if (what == "\"p") {  // DECSCL: the level, and 7-bit (1) or 8-bit (0) controls
        body = std::to_string(conformance_level_) +
               (conformance_level_ > 61 ? (eight_bit_controls_ ? ";0" : ";1") : "") + "\"p";
    } else if (what == "t") {  // DECSLPP
        body = std::to_string(rows) + "t";
    } else if (what == "*|") {  // DECSNLS
        body = std::to_string(rows) + "*|";
    } else if (what == "$|") {  // DECSCPP
        body = std::to_string(cols) + "$|";
    } else {
        reply("\033P0$r\033\\");
        return;
    }
    reply("\033P1$r" + body + "\033\\");
}

void Emulator::dcs(const Sequence& s, std::string_view data) {
    if (s.leader) return;
    if (s.intermediate_code() == '$' && s.final == 'q') decrqss(data);
    if (s.intermediate_code() == '+' && s.final == 'q') termcap_query(data);
    // Sixels, user-defined keys and the rest: not answered.
}

// OSC 133 marks: "A", "B" or "B;skip=1", "C", "D" or "D;status", any
// further ";key=value" fields ignored.
bool parse_prompt_mark(std::string_view body, ShellMark& out) {
    if (body.empty()) return false;
    out = ShellMark{};
    switch (body[0]) {
        case 'A':
            out.kind = ShellMark::PromptStart;
            break;
        case 'B':
            out.kind = ShellMark::InputStart;
            break;
        case 'C':
            out.kind = ShellMark::OutputStart;
            break;
        case 'D':
            out.kind = ShellMark::CommandEnd;
            break;
        default:
            return false;
    }
    if (body.size() > 1 && body[1] != ';') return false;
    // A shell that can mark only before its prompt's last cell (tcsh)
    // says how many cells the prompt still prints.
    if (out.kind == ShellMark::InputStart && body.substr(1) == ";skip=1") out.skip = 1;
    if (out.kind == ShellMark::CommandEnd && body.size() > 2) {
        std::string_view v = body.substr(2);
        v = v.substr(0, v.find(';'));
        int status = 0;
        if (v.empty() || v.size() > 9) return true;
        for (char c : v) {
            if (c < '0' || c > '9') return true;
            status = status * 10 + (c - '0');
        }
        out.exit_status = status;
    }
    return true;
}

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// OSC 7: "file://host/path", the path percent-encoded. A path that decodes
// to a NUL or a control character is refused: it names no directory a
// command could use.
bool parse_directory_url(std::string_view body, ShellMark& out) {
    constexpr std::string_view scheme = "file://";
    if (body.substr(0, scheme.size()) != scheme) return false;
    body.remove_prefix(scheme.size());
    size_t slash = body.find('/');
    if (slash == std::string_view::npos) return false;
    out = ShellMark{};
    out.kind = ShellMark::Directory;
    out.host = std::string(body.substr(0, slash));
    std::string_view path = body.substr(slash);
    for (size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%' && i + 2 < path.size()) {
            int hi = hex_value(path[i + 1]), lo = hex_value(path[i + 2]);
            if (hi >= 0 && lo >= 0) {
                c = static_cast<char>(hi * 16 + lo);
                i += 2;
            }
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        out.path += c;
    }
    for (char c : out.host)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

bool Emulator::shell_mark(std::string_view data) {
    ShellMark m;
    if (data.substr(0, 4) == "133;") {
        if (!parse_prompt_mark(data.substr(4), m)) return true;
    } else if (data.substr(0, 2) == "7;") {
        if (!parse_directory_url(data.substr(2), m)) return true;
    } else {
        return false;
    }
    // A full-screen application's marks say nothing about the shell's line.
    if (grid_.alt_active()) return true;
    m.line = cursor_line();
    m.col = wrap_pending_ ? grid_.cols() : cursor_col_;
    if (on_shell_mark) on_shell_mark(m);
    return true;
}

namespace {

// The number an OSC string starts with and the rest after its ';' (empty
// when there is none); -1 when it starts with no number.
int osc_number(std::string_view& data) {
    int n = 0;
    size_t i = 0;
    while (i < data.size() && i < 4 && data[i] >= '0' && data[i] <= '9')
        n = n * 10 + data[i++] - '0';
    if (i == 0 || (i < data.size() && data[i] != ';')) return -1;
    data.remove_prefix(i < data.size() ? i + 1 : i);
    return n;
}

// The next ';'-separated field, taken off data.
std::string_view field(std::string_view& data) {
    const size_t semi = data.find(';');
    std::string_view f = data.substr(0, semi);
    data.remove_prefix(semi == std::string_view::npos ? data.size() : semi + 1);
    return f;
}

int index_of(std::string_view f) {
    if (f.empty() || f.size() > 3) return -1;
    int n = 0;
    for (char c : f) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + c - '0';
    }
    return n < 256 ? n : -1;
}

}  // namespace

void Emulator::osc(std::string_view data) {
    if (shell_mark(data)) return;
    std::string_view rest = data;
    const int n = osc_number(rest);
    switch (n) {
        case 0:
            return set_titles(rest, true, true);
        case 1:
            return set_titles(rest, false, true);
        case 2:
            return set_titles(rest, true, false);
        case 4:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
            return set_colours(n, rest);
        case 104:
        case 110:
        case 111:
        case 112:
        case 117:
        case 119:
            return reset_colours(n, rest);
        case 52:
            return clipboard(rest);
        case 8:
            if (data.substr(0, 2) != "8;") return;
            break;
        default:
            return;  // fonts and the rest: refused without a reply
    }
    // OSC 8 ; params ; URI: the text that follows links to URI, up to one
    // with an empty URI.
    data.remove_prefix(2);
    const size_t semi = data.find(';');
    if (semi == std::string_view::npos) {
        set_link(0);  // malformed: whatever follows is no link
        return;
    }
    hyperlink(data.substr(0, semi), data.substr(semi + 1));
}

// Control characters (a C1 code point included) are left out of a title.
void Emulator::set_titles(std::string_view text, bool title, bool icon) {
    std::string t;
    t.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) continue;
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            ++i;
            continue;
        }
        t += static_cast<char>(c);
    }
    if (icon) icon_label_ = t;
    if (title && t != title_) {
        title_ = std::move(t);
        if (on_title) on_title(title_);
    }
}

void Emulator::osc_reply(const std::string& body) {
    reply("\033]" + body + (tokenizer_.string_ended_by_bel() ? "\a" : "\033\\"));
}

void Emulator::set_colour(int entry, Rgb c) {
    if (colours_->now.rgb[entry] == c) return;
    colours_->now.rgb[entry] = c;
    grid_.mark_all_dirty();
}

// OSC 4 ; index ; spec ... and OSC 10..19 ; spec ...: each spec sets its
// colour, "?" asks for it; after OSC 1x each further spec is the next
// number's. Colours the pane does not keep (the mouse's, Tektronix's) are
// passed over.
void Emulator::set_colours(int osc, std::string_view data) {
    Rgb c = 0;
    if (osc == 4) {
        while (!data.empty()) {
            const int i = index_of(field(data));
            const std::string_view spec = field(data);
            if (i < 0) continue;
            if (spec == "?")
                osc_reply("4;" + std::to_string(i) + ";" + colour_report(colours_->now.rgb[i]));
            else if (parse_colour(spec, c))
                set_colour(i, c);
        }
        return;
    }
    for (; osc <= 19 && !data.empty(); ++osc) {
        const std::string_view spec = field(data);
        const int entry = Palette::special_of_osc(osc);
        if (entry < 0) continue;
        if (spec == "?")
            osc_reply(std::to_string(osc) + ";" + colour_report(colours_->now.rgb[entry]));
        else if (parse_colour(spec, c))
            set_colour(entry, c);
    }
}

// OSC 104 [; index ...] (all of them without one), OSC 110..119.
void Emulator::reset_colours(int osc, std::string_view data) {
    if (osc != 104) {
        const int entry = Palette::special_of_osc(osc - 100);
        set_colour(entry, colours_->base.rgb[entry]);
        return;
    }
    if (data.empty()) {
        for (int i = 0; i < 256; ++i) set_colour(i, colours_->base.rgb[i]);
        return;
    }
    while (!data.empty()) {
        const int i = index_of(field(data));
        if (i >= 0) set_colour(i, colours_->base.rgb[i]);
    }
}

void Emulator::set_base_colours(Rgb foreground, Rgb background, Rgb selection_fg,
                                Rgb selection_bg) {
    const Rgb base[] = {foreground, background, foreground};
    for (int k = 0; k < 3; ++k) {
        const int entry = Palette::Foreground + k;
        if (colours_->now.rgb[entry] == colours_->base.rgb[entry]) set_colour(entry, base[k]);
        colours_->base.rgb[entry] = base[k];
    }
    for (auto [entry, c] : {std::pair{int{Palette::SelectionForeground}, selection_fg},
                            {int{Palette::SelectionBackground}, selection_bg}}) {
        if (colours_->now.rgb[entry] == colours_->base.rgb[entry]) set_colour(entry, c);
        colours_->base.rgb[entry] = c;
    }
}

namespace {

int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard base64, '=' padding optional; false for anything else or for
// more than limit bytes decoded.
bool decode_base64(std::string_view in, std::string& out, size_t limit) {
    while (!in.empty() && in.back() == '=') in.remove_suffix(1);
    if (in.size() % 4 == 1 || in.size() / 4 * 3 + in.size() % 4 > limit + 3) return false;
    out.reserve(in.size() / 4 * 3 + 2);
    unsigned acc = 0;
    int bits = 0;
    for (char c : in) {
        const int v = base64_value(c);
        if (v < 0) return false;
        acc = (acc << 6 | static_cast<unsigned>(v)) & 0xffffff;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(acc >> bits & 0xff);
        }
    }
    return out.size() <= limit;
}

}  // namespace

// OSC 52 ; targets ; base64: c is the clipboard, p and s (and no target at
// all) the primary selection; the cut buffers are not kept. "?" asks to
// read them: refused, so one program cannot read what the user copied
// from another.
void Emulator::clipboard(std::string_view data) {
    const size_t semi = data.find(';');
    if (semi == std::string_view::npos) return;
    std::string_view targets = data.substr(0, semi);
    const std::string_view payload = data.substr(semi + 1);
    if (payload == "?") return;
    if (targets.empty()) targets = "s";
    const bool to_clipboard = targets.find('c') != std::string_view::npos;
    const bool to_primary = targets.find_first_of("ps") != std::string_view::npos;
    if (!to_clipboard && !to_primary) return;
    std::string text;
    if (!decode_base64(payload, text, kMaxClipboardBytes)) return;
    if (!on_clipboard) return;
    if (to_clipboard) on_clipboard(ClipboardTarget::Clipboard, text);
    if (to_primary) on_clipboard(ClipboardTarget::Primary, text);
}

// A link whose URI is too long to keep is no link, and ends the one before.
void Emulator::osc_too_long(std::string_view head) {
    if (head.substr(0, 2) == "8;") set_link(0);
}

// A URI is printable ASCII without spaces (anything else comes
// percent-encoded); one that is not ends the link, so the text after it
// never takes the target of the link before. The id parameter
// (params are key=value pairs split by ':') makes links of the same id and
// URI one link; without one, the same URI is the same target all the same.
void Emulator::hyperlink(std::string_view params, std::string_view uri) {
    if (uri.empty()) {
        set_link(0);
        return;
    }
    for (char c : uri)
        if (c <= ' ' || c > '~') {
            set_link(0);
            return;
        }
    std::string_view id;
    while (!params.empty()) {
        const size_t colon = params.find(':');
        std::string_view p = params.substr(0, colon);
        if (p.substr(0, 3) == "id=") id = p.substr(3);
        params.remove_prefix(colon == std::string_view::npos ? params.size() : colon + 1);
    }
    if (id.size() > kMaxLinkId) id = {};
    set_link(links_.add(id, uri));
}

void Emulator::set_link(uint32_t n) {
    link_ = n;
    pen_.attrs = static_cast<uint8_t>(n ? pen_.attrs | AttrLink : pen_.attrs & ~AttrLink);
}

}  // namespace term
