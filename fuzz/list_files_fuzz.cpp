// libFuzzer target for load_list, the reader of commands files: any bytes
// read into a list that already holds some rows, one that takes duplicates
// and one that refuses them. A foreign file changes nothing; otherwise the
// list holds the file's rows from row 0 (exactly them when duplicates are
// taken), each at most 1023 bytes and in the default font.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "settings/list_files.h"
#include "ui/list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::input_file(data, size);
    const auto lines = fuzz::lines_of(fuzz::text_of(data, size));
    const bool valid =
        !lines.empty() && fuzz::as_read(lines[0]).find("_COMMANDS") != std::string::npos;
    std::vector<std::string> rows;
    for (size_t i = 1; i < lines.size(); ++i) rows.push_back(fuzz::as_read(lines[i]));

    for (bool refuse : {false, true}) {
        ui::List list("rows", 10, 300);
        list.refuse_duplicates = refuse;
        const int old_rows = static_cast<int>(size % 5);
        for (int i = 0; i < old_rows; ++i) list.insert(-1, "old " + std::to_string(i));

        const int result = plexa::load_list(list, path);
        fuzz::check(result == (valid ? 1 : -1), "load_list gave another result");
        if (!valid) {
            fuzz::check(list.size() == old_rows, "a foreign file changed the rows");
            continue;
        }
        fuzz::check(list.shown(), "the list stays hidden");
        fuzz::check(list.size() <= static_cast<int>(rows.size()), "more rows than lines");
        for (int i = 0; i < list.size(); ++i) {
            fuzz::check(list.text(i).size() <= 1023, "a row over 1023 bytes");
            fuzz::check(list.row(i).has_font && list.row(i).font == ui::Font{},
                        "a row is not in the default font");
        }
        if (!refuse) {
            fuzz::check(list.size() == static_cast<int>(rows.size()), "not one row a line");
            for (int i = 0; i < list.size(); ++i)
                fuzz::check(list.text(i) == rows[static_cast<size_t>(i)], "a row is not its line");
        }
    }
    return 0;
}
