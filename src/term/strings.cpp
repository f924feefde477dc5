// Control strings the tokenizer hands on whole: DCS (DECRQSS is answered
// from our own state) and OSC (hyperlinks, the shell's prompt marks and its
// directory are kept; everything else is refused).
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
        const int shape = static_cast<int>(modes_.cursor_shape);
        body = std::to_string(2 * shape + (modes_.cursor_blink ? 1 : 2)) + " q";
    } else {
        return;
    }
    reply("\033P1$r" + body + "\033\\");
}

void Emulator::dcs(const Sequence& s, std::string_view data) {
    if (!s.leader && s.intermediate_code() == '$' && s.final == 'q') decrqss(data);
    // Termcap queries, sixels and the rest: not answered.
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

void Emulator::osc(std::string_view data) {
    if (shell_mark(data)) return;
    // OSC 8 ; params ; URI: the text that follows links to URI, up to one
    // with an empty URI. Titles are not shown; colour, clipboard (OSC 52)
    // and other queries are refused without a reply.
    if (data.substr(0, 2) != "8;") return;
    data.remove_prefix(2);
    const size_t semi = data.find(';');
    if (semi == std::string_view::npos) {
        set_link(0);  // malformed: whatever follows is no link
        return;
    }
    hyperlink(data.substr(0, semi), data.substr(semi + 1));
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
