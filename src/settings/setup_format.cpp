/*
 * Converts between the text of the setup file and single control values, without knowing which
 * setting a line belongs to. On the way in, read_setup_lines splits the file into numbered lines
 * and set_from_setup_line applies one to a control, with scan_decimal parsing every kind but text.
 * On the way out, setup_line_of renders one control and setup_file_text joins the results.
 */
#include "settings/setup_format.h"

#include <climits>

#include "files/line_file.h"
#include "ui/control.h"

namespace plexa {

int read_setup_lines(std::FILE* f, SetupLines& lines) {
    std::string line;
    if (!read_line(f, line) || line.find("PLEXA_SETUP") == std::string::npos) return -1;
    lines[1] = line;
    LineCut cut;
    for (int n = 2; n <= kSetupLineCount && read_line(f, line, cut); ++n) {
        // The first 1023 bytes of a value are not the value: its control
        // keeps what it had.
        if (!cut.too_long) lines[static_cast<size_t>(n)] = line;
    }
    return 1;
}

std::string setup_file_text(const std::array<std::string, kSetupLineCount + 1>& values) {
    std::string out = "$PLEXA_SETUP\n";
    for (int n = 2; n <= kSetupLineCount; ++n) {
        if (n == kSetupZeroLine)
            out += "0";
        else if (n != kSetupEmptyLine)
            out += values[static_cast<size_t>(n)];
        // Written for empty values too, since a value is found again only by its line number.
        out += '\n';
    }
    return out;
}

std::optional<int> scan_decimal(std::string_view s) {
    size_t i = 0;
    // The range from tab to carriage return takes in newline, vertical tab and form feed.
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < s.size() && space(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Reached after the sign, so a lone "-" or "+" is no number either.
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Holding v at 2147483648 keeps the next multiplication far inside long long however many
        // digits follow. The limit is one above INT_MAX so that "-2147483648" still comes out
        // exactly; the positive case is lowered to INT_MAX below.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

void set_from_setup_line(ui::Control& c, std::string_view line) {
    // Text is handled before the scan, because any line is a valid text and an empty one empties
    // the control.
    if (c.kind() == ui::Kind::Text) {
        static_cast<ui::Text&>(c).set(line);
        return;
    }
    std::optional<int> v = scan_decimal(line);
    if (!v) return;
    switch (c.kind()) {
        case ui::Kind::Number:
            static_cast<ui::Number&>(c).set(*v);
            break;
        case ui::Kind::Choice:
            static_cast<ui::Choice&>(c).set(*v);
            break;
        case ui::Kind::Toggles:
            // Casting -1 directly would switch on every bit of the mask.
            static_cast<ui::Toggles&>(c).set(*v < 0 ? 0u : static_cast<unsigned>(*v));
            break;
        case ui::Kind::Check:
            static_cast<ui::Check&>(c).set(*v > 0 ? 1 : 0);
            break;
        default:
            break;
    }
}

std::string setup_line_of(const ui::Control& c) {
    switch (c.kind()) {
        case ui::Kind::Text: {
            const std::string& v = static_cast<const ui::Text&>(c).value();
            // The explicit length 2 keeps the NUL in the search set. With neither character
            // present, find_first_of gives npos and substr returns the whole text.
            return v.substr(0, v.find_first_of(std::string_view("\n\0", 2)));
        }
        case ui::Kind::Number:
            return std::to_string(static_cast<const ui::Number&>(c).value());
        case ui::Kind::Choice:
            return std::to_string(static_cast<const ui::Choice&>(c).value());
        case ui::Kind::Toggles:
            return std::to_string(static_cast<const ui::Toggles&>(c).value());
        case ui::Kind::Check:
            return std::to_string(static_cast<const ui::Check&>(c).value());
        default:
            return {};
    }
}

}  // namespace plexa
