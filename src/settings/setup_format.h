// The text of the setup file, apart from which control each line belongs to
// (settings/setup_file.h): 90 lines, the keyword "$PLEXA_SETUP" first, line
// 17 always empty and line 53 always "0"; a text value is written as it is,
// any other value in decimal.
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Control;
}

namespace plexa {

inline constexpr int kSetupLineCount = 90;
inline constexpr int kSetupEmptyLine = 17;  // reserved: written empty, never read
inline constexpr int kSetupZeroLine = 53;   // reserved: written "0", never read

// Lines by number, 1 to 90 (index 0 unused); a line past the end of a short
// file is absent, and so is a line over 1023 bytes (a NUL ends a line).
using SetupLines = std::array<std::optional<std::string>, kSetupLineCount + 1>;

// Reads line 1 and, when it holds "PLEXA_SETUP" anywhere, lines 2 to 90.
// Returns 1, or -1 for a file without that keyword line (an empty file too).
int read_setup_lines(std::FILE* f, SetupLines& lines);

// The whole file from the values of lines 2 to 90 (index = line number; the
// keyword and the two reserved lines are filled in here).
std::string setup_file_text(const std::array<std::string, kSetupLineCount + 1>& values);

// A decimal scan as "%d" does it: leading white space skipped, an optional
// sign, digits; whatever follows is ignored. Nothing without a digit. Values
// beyond int saturate.
std::optional<int> scan_decimal(std::string_view s);

// Sets a text, number, choice, toggle-set or check-box control from its line.
// A numeric line without a number leaves the control as it is; numbers and
// choice indexes out of range are held within it by the control, a negative
// toggle mask is 0 and a check box takes anything above 0 as on.
void set_from_setup_line(ui::Control& c, std::string_view line);
// The line for a control; a text is written up to a newline or NUL in it, so
// that the file keeps its layout.
std::string setup_line_of(const ui::Control& c);

}  // namespace plexa
