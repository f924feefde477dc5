// libFuzzer target for the history file: any bytes as a .plexa-history read
// into the Command History Manager's list. The file's lines go in from row 0
// as they are (cut at a NUL or after 1023 bytes, refused as duplicates when
// the list refuses them), "Position" counts the lines, and the rows saved
// and read again come back the same.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "command/history.h"
#include "core/globals.h"
#include "fuzz_file.h"
#include "ui/list.h"
#include "ui/windows/command_history_manager.h"
#include "ui/windows/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Windows& w = fuzz::windows();
    ui::List& list = w.history.list;
    fuzz::AfterInput empty{[&] { list.clear(); }};
    list.clear();
    list.refuse_duplicates = size % 2 == 1;
    list.insert(-1, "kept");
    w.history.position.set(7);

    const int result = plexa::load_history(list, fuzz::input_file(data, size));
    const auto lines = fuzz::lines_of(fuzz::text_of(data, size));
    if (result != 1) {
        fuzz::check(result == -1, "load_history gave another result");
        fuzz::check(fuzz::texts(list) == std::vector<std::string>{"kept"},
                    "a foreign file changed rows");
        fuzz::check(w.history.position.value() == 7, "a foreign file moved Position");
        return 0;
    }
    fuzz::check(!lines.empty(), "an empty file was loaded");

    std::vector<std::string> want;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string row = fuzz::as_read(lines[i]);
        bool known = row == "kept" || std::find(want.begin(), want.end(), row) != want.end();
        if (!list.refuse_duplicates || !known) want.push_back(row);
    }
    want.push_back("kept");
    fuzz::check(fuzz::texts(list) == want, "the rows are not the file's lines");
    for (int i = 0; i + 1 < list.size(); ++i)
        fuzz::check(list.row(i).has_font && list.row(i).font == plexa::fixed_font,
                    "a row read is not in the history font");
    fuzz::check(list.shown(), "the list stays hidden");
    const int position = static_cast<int>(
        std::min<size_t>(lines.size() - 1, static_cast<size_t>(w.history.position.max())));
    fuzz::check(w.history.position.value() == position, "Position is not the lines read");

    const std::string saved = fuzz::scratch_path("saved-history");
    fuzz::check(plexa::save_history(list, saved) == 1, "save_history failed");
    list.clear();
    fuzz::check(plexa::load_history(list, saved) == 1, "the saved file does not load");
    fuzz::check(fuzz::texts(list) == want, "the rows saved do not read back");
    return 0;
}
