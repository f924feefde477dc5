// libFuzzer target for the status file: any bytes as the file the shell hook
// writes, read by the status timer. Each value is the text after the first
// colon of the last line whose first matching tag (in the order P:, C:, H:,
// U:, V:) is its own, held within its buffer; a NUL or an over-long line
// never eats the line after it. The timer puts the values on the windows.
#include <cstdint>
#include <string>

#include "core/status.h"
#include "fuzz_file.h"
#include "text/strutil.h"
#include "ui/windows/base_window.h"
#include "ui/windows/default_settings.h"
#include "ui/windows/process_information.h"
#include "ui/windows/status_display.h"
#include "ui/windows/windows.h"

namespace {

plexa::ShellStatus expected(std::string_view text) {
    plexa::ShellStatus s;
    struct Tag {
        const char* tag;
        std::string* value;
        size_t width;
    };
    const Tag tags[] = {{"P:", &s.prompt, 80},
                        {"C:", &s.cwd, 1024},
                        {"H:", &s.host, 80},
                        {"U:", &s.user, 80},
                        {"V:", &s.view, 100}};
    for (std::string_view raw : fuzz::lines_of(text)) {
        const std::string line = fuzz::as_read(raw);
        for (const Tag& t : tags) {
            if (line.find(t.tag) == std::string::npos) continue;
            std::string value = line.substr(line.find(':') + 1);
            if (!value.empty()) *t.value = value.substr(0, t.width - 1);
            break;
        }
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Windows& w = fuzz::windows();
    const std::string path = fuzz::input_file(data, size);
    plexa::ShellStatus got;
    fuzz::check(plexa::read_status_file(path, got), "the status file was not read");
    const plexa::ShellStatus want = expected(fuzz::text_of(data, size));
    fuzz::check(got.prompt == want.prompt, "the prompt is not the file's");
    fuzz::check(got.cwd == want.cwd, "the directory is not the file's");
    fuzz::check(got.host == want.host, "the host is not the file's");
    fuzz::check(got.user == want.user, "the user is not the file's");
    fuzz::check(got.view == want.view, "the view is not the file's");

    w.status_display.status_file.set(path);
    w.status_display.enable.set(static_cast<unsigned>(size % 16));
    plexa::DisplayStatusTimer();
    std::string prompt = want.prompt;
    plexa::remove_trailing_spaces(prompt);
    fuzz::check(w.base.cwd.value() == want.cwd, "Cwd: is not the file's directory");
    fuzz::check(w.defaults.prompt.value() == prompt.substr(0, w.defaults.prompt.stored_length()),
                "Prompt: is not the file's prompt");
    fuzz::check(
        w.base.right_footer() == plexa::status_summary(want, w.status_display.enable.value(),
                                                       w.process_info.process_id.value()),
        "the footer is not the summary");
    return 0;
}
