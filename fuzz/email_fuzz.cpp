// libFuzzer target for the address book: any bytes as .email-addresses,
// loaded into the Email Addresses list (which refuses duplicates). The rows
// are the file's non-empty lines, each once, in the fixed-width font; saved
// and loaded again they come back the same.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/globals.h"
#include "fuzz_file.h"
#include "settings/list_files.h"
#include "ui/list.h"
#include "ui/windows/email_addresses.h"
#include "ui/windows/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Windows& w = fuzz::windows();
    ui::List& list = w.email_addresses.list;
    fuzz::AfterInput empty{[&] { list.clear(); }};
    list.refuse_duplicates = true;
    list.clear();
    list.insert(-1, "kept@example.org");

    plexa::LoadEmailAddresses(list, fuzz::input_file(data, size));
    const auto lines = fuzz::lines_of(fuzz::text_of(data, size));
    std::vector<std::string> want{"kept@example.org"};
    if (!lines.empty() && fuzz::as_read(lines[0]).find("EMAIL") != std::string::npos) {
        for (size_t i = 1; i < lines.size(); ++i) {
            std::string row = fuzz::as_read(lines[i]);
            if (!row.empty() && std::find(want.begin(), want.end(), row) == want.end())
                want.push_back(row);
        }
    }
    fuzz::check(fuzz::texts(list) == want, "the rows are not the file's addresses");
    for (int i = 1; i < list.size(); ++i)
        fuzz::check(list.row(i).has_font && list.row(i).font == plexa::fixed_font,
                    "an address is not in the fixed-width font");

    const std::string saved = fuzz::scratch_path("saved-addresses");
    plexa::SaveEmailAddresses(list, saved);
    list.clear();
    plexa::LoadEmailAddresses(list, saved);
    fuzz::check(fuzz::texts(list) == want, "the addresses saved do not read back");
    return 0;
}
