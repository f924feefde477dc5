#include "term/replies.h"

namespace term {

#ifndef PLEXA_VERSION
#define PLEXA_VERSION "0"
#endif

std::string_view program_identity() {
    return "plexa(" PLEXA_VERSION ")";
}

namespace {

// A reader of one reply after another; each shape is a few fixed parts
// and runs of the characters it allows.
struct Reader {
    std::string_view s;
    size_t i = 0;

    bool take(std::string_view part) {
        if (s.compare(i, part.size(), part) != 0) return false;
        i += part.size();
        return true;
    }
    template <class Allowed>
    size_t run(Allowed allowed) {
        const size_t from = i;
        while (i < s.size() && allowed(s[i])) ++i;
        return i - from;
    }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    static bool number(char c) { return digit(c) || c == ';'; }
    static bool hex(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    // CSI [?>] numbers [$*] final
    bool csi() {
        if (i < s.size() && (s[i] == '?' || s[i] == '>')) ++i;
        run(number);
        if (take("$")) return take("y");
        if (take("*")) return take("{");
        if (i >= s.size() || std::string_view("cnRtu").find(s[i]) == std::string_view::npos)
            return false;
        ++i;
        return true;
    }

    bool dcs() {
        if (take("1$r")) {  // DECRQSS: the setting's numbers and its name
            run([](char c) { return number(c) || c == ':'; });
            static constexpr std::string_view names[] = {"m",   "r",   "s",  "t", " q",
                                                         "\"q", "\"p", "*|", "$|"};
            bool named = false;
            for (std::string_view n : names)
                if (!named && take(n)) named = true;
            return named && take("\033\\");
        }
        if (take("0$r") || take("0+r")) return take("\033\\");
        if (take("!|")) return run(hex) == 8 && take("\033\\");  // DA3
        if (take(">|")) return take(program_identity()) && take("\033\\");
        if (take("1+r")) {  // termcap answers: hex names, '=' and hex values
            do {
                if (run(hex) == 0) return false;
                if (take("=") && run(hex) == 0) return false;
            } while (take(";"));
            return take("\033\\");
        }
        run(digit);  // a checksum: its request's number, four hex digits
        return take("!~") && run(hex) == 4 && take("\033\\");
    }

    bool osc() {
        if (take("L\033\\") || take("l\033\\")) return true;  // the empty labels
        run(number);
        if (!take("rgb:")) return false;
        for (int k = 0; k < 3; ++k)
            if (run(hex) != 4 || (k < 2 && !take("/"))) return false;
        return take("\033\\") || take("\a");
    }
};

}  // namespace

bool reply_well_formed(std::string_view s) {
    Reader r{s};
    while (r.i < s.size()) {
        bool ok = false;
        if (r.take("\033["))
            ok = r.csi();
        else if (r.take("\033P"))
            ok = r.dcs();
        else if (r.take("\033]"))
            ok = r.osc();
        if (!ok) return false;
    }
    return true;
}

// Made by the state layer from numbers and fixed names; checked all the
// same, so a mistake there cannot send the application something else.
void ReplyQueue::add(std::string_view s) {
    if (!reply_well_formed(s)) return;
    // A reply is dropped whole, never cut: with 4090 bytes waiting, one of 10 is dropped, yet a
    // later one of 6 still fits.
    if (pending_.size() + s.size() > kMaxBytes) return;
    pending_ += s;
}

std::string ReplyQueue::take() {
    std::string out;
    out.swap(pending_);
    return out;
}

}  // namespace term
