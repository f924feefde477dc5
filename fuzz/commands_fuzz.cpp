// libFuzzer target for the command list: any bytes as the loaded commands
// file, read by the Command List Manager's "Update" and every row then chosen
// once (a single click: filled into "Command:", never run). The list must
// hold exactly the file's rows, and a filled command stay within 1023 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "command/user_commands.h"
#include "core/click.h"
#include "fuzz_file.h"
#include "ui/list.h"
#include "ui/services.h"
#include "ui/windows/base_window.h"
#include "ui/windows/command_list_manager.h"
#include "ui/windows/command_list_setup.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Windows& w = fuzz::windows();
    ui::List& list = w.command_list.list;
    fuzz::AfterInput empty{[&] { list.clear(); }};
    list.clear();
    for (const char* row : {"old 1", "old 2", "old 3"}) list.insert(-1, row);
    const std::string path = fuzz::input_file(data, size);
    w.command_list_setup.commands_file_loaded.set(path);

    // Place-holder values with characters a shell would act on.
    ui::backend().set_selection(size % 2 ? "sel $HOME `x`\nsecond" : "");
    w.command_list.text.set("typed; text");
    w.file_list.directory.set("/dir with \"quotes\" $and `ticks`");
    w.file_list.file_name.set("it's a 'name'!");
    w.base.cwd.set("/cwd/$(x)");

    plexa::Update_commands_list();
    const auto lines = fuzz::lines_of(fuzz::text_of(data, size));
    const std::string& footer = w.command_list.left_footer();
    if (lines.empty() || fuzz::as_read(lines[0]).find("_COMMANDS") == std::string::npos) {
        fuzz::check(footer == "Not a valid file", "a foreign file was not refused");
        fuzz::check(list.size() == 3 && list.text(0) == "old 1", "a foreign file changed rows");
        return 0;
    }
    fuzz::check(footer.empty(), "a commands file was refused");
    fuzz::check(list.shown(), "the list stays hidden");
    fuzz::check(list.size() == static_cast<int>(lines.size()) - 1, "not one row a line");
    for (int i = 0; i < list.size(); ++i) {
        fuzz::check(list.text(i) == fuzz::as_read(lines[static_cast<size_t>(i) + 1]),
                    "a row is not its line");
        fuzz::check(list.row(i).has_font && list.row(i).font == ui::Font{},
                    "a row is not in the default font");
    }

    for (int i = 0; i < list.size() && i < 64; ++i) {
        w.command_list.clear_footer();
        w.base.command_line.set("before");
        plexa::Command_scrolling_list(i, plexa::ClickEvent{});
        bool no_selection = false;
        const std::string filled = plexa::fill_command_list_row(list.text(i), no_selection);
        fuzz::check(filled.size() <= 1023, "a filled command passed 1023 bytes");
        if (no_selection) {
            fuzz::check(w.base.command_line.value() == "before", "a command without selection");
            fuzz::check(!w.command_list.left_footer().empty(), "no selection said nothing");
            continue;
        }
        fuzz::check(w.base.command_line.value() == filled.substr(0, 512),
                    "Command: does not hold the filled command");
    }
    return 0;
}
