#include "term/replies.h"

namespace term {

bool reply_well_formed(std::string_view s) {
    size_t i = 0;
    auto skip_numbers = [&] {
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
    };
    while (i < s.size()) {
        if (s.compare(i, 2, "\033[") == 0) {
            i += 2;
            if (i < s.size() && (s[i] == '?' || s[i] == '>')) ++i;
            skip_numbers();
            if (i < s.size() && s[i] == '$') ++i;
            if (i >= s.size() || std::string_view("cnRyu").find(s[i]) == std::string_view::npos)
                return false;
            ++i;
        } else if (s.compare(i, 5, "\033P1$r") == 0) {
            i += 5;
            skip_numbers();
            if (s.compare(i, 1, "m") == 0 || s.compare(i, 1, "r") == 0)
                ++i;
            else if (s.compare(i, 2, " q") == 0)
                i += 2;
            else
                return false;
            if (s.compare(i, 2, "\033\\") != 0) return false;
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// Made by the state layer from numbers and fixed names; checked all the
// same, so a mistake there cannot send the application something else.
void ReplyQueue::add(std::string_view s) {
    if (!reply_well_formed(s)) return;
    if (pending_.size() + s.size() > kMaxBytes) return;
    pending_ += s;
}

std::string ReplyQueue::take() {
    std::string out;
    out.swap(pending_);
    return out;
}

}  // namespace term
