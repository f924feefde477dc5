// What the fuzz targets of the file readers share: the input as a real file in
// a scratch directory of this process, the program's windows made once
// without a display, and a check that stops the run with a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Windows;
namespace ui {
class List;
}

namespace fuzz {

// Writes content to the scratch file name (made anew) and returns its path.
std::string scratch_file(const std::string& name, std::string_view content);
// A path in the scratch directory; the file is not made.
std::string scratch_path(const std::string& name);
// The input as text, and as the scratch file "input".
inline std::string_view text_of(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
inline std::string input_file(const uint8_t* data, size_t size) {
    return scratch_file("input", text_of(data, size));
}
// The whole content of a file ("" when it cannot be read).
std::string file_text(const std::string& path);

// The program's windows on the headless backend, HOME and the start-up
// directory in the scratch directory; made on the first call.
Windows& windows();

// Stops the run (libFuzzer saves the input) when ok is false.
void check(bool ok, const char* why);

// Undoes what an input left in the windows when it goes out of scope. Rows or
// menus kept from one input are allocations no later input frees, and
// libFuzzer would then search the whole heap for a leak after every input.
template <class Undo>
struct AfterInput {
    Undo undo;
    ~AfterInput() { undo(); }
};
template <class Undo>
AfterInput(Undo) -> AfterInput<Undo>;

// The lines of a text split at newlines as the readers see them (a last line
// without a newline counts, an empty text has none).
std::vector<std::string_view> lines_of(std::string_view text);
// A line as the line readers give it: up to a NUL, at most 1023 bytes.
std::string as_read(std::string_view line);

// The texts of a list's rows.
std::vector<std::string> texts(const ui::List& list);

}  // namespace fuzz
