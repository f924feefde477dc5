// Values for the saved controls in tests: what a control holds, written the
// way the setup file writes it, and a value other than its built-in one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "settings/setup_format.h"
#include "ui/control.h"

namespace plexa_test {

inline std::string value_of(ui::Control& c) {
    return plexa::setup_line_of(c);
}

// A value other than the built-in one; texts fill the whole stored length a
// line can carry, starting with the line number so no two are alike.
inline void set_non_default(ui::Control& c, int line) {
    switch (c.kind()) {
        case ui::Kind::Text: {
            auto& t = static_cast<ui::Text&>(c);
            std::string v = std::to_string(line) + ":";
            size_t len = std::min<size_t>(static_cast<size_t>(t.stored_length()), 1023);
            while (v.size() < len)
                v += static_cast<char>('a' + (v.size() + static_cast<size_t>(line)) % 26);
            t.set(v.substr(0, len));
            break;
        }
        case ui::Kind::Number: {
            auto& n = static_cast<ui::Number&>(c);
            n.set(n.value() == n.max() ? n.min() : n.value() + 1);
            break;
        }
        case ui::Kind::Choice: {
            auto& ch = static_cast<ui::Choice&>(c);
            ch.set((ch.value() + 1) % static_cast<int>(ch.choices().size()));
            break;
        }
        case ui::Kind::Toggles: {
            auto& t = static_cast<ui::Toggles&>(c);
            t.set((1u << t.items().size()) - 1);
            break;
        }
        case ui::Kind::Check: {
            auto& ch = static_cast<ui::Check&>(c);
            ch.set(1 - ch.value());
            break;
        }
        default:
            FAIL() << "line " << line << " is not a saved kind";
    }
}

}  // namespace plexa_test
