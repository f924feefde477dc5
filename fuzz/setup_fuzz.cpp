// libFuzzer target for the setup-file reader: any bytes as a Plexa.setup.
// Each line read is applied to a control of every saved kind; what the
// controls then hold must survive being written and read back unchanged, and
// a file written from the text values must read back line for line. Then the
// bytes are loaded into the program's own 87 controls: a foreign file changes
// none, a line over 1023 bytes leaves its control as it was, and what is
// saved then is 90 lines that load and save again to the same file.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_file.h"
#include "settings/setup_file.h"
#include "settings/setup_format.h"
#include "ui/control.h"

namespace {

struct Controls {
    ui::Text text{"text", 10, 1024};
    ui::Text short_text{"short", 10, 12};
    ui::Number number{"number", 0, 2000, 200};
    ui::Number negative{"negative", -50, 50, 0};
    ui::Choice choice{"choice", {"a", "b", "c", "d", "e", "f", "g"}};
    ui::Toggles toggles{"toggles", {"a", "b", "c", "d"}};
    ui::Check check{"", "check"};
    std::array<ui::Control*, 7> all{&text,   &short_text, &number, &negative,
                                    &choice, &toggles,    &check};
    void reset() {
        text.set("");
        short_text.set("");
        number.set(200);
        negative.set(0);
        choice.set(0);
        toggles.set(0);
        check.set(0);
    }
};

int read_text(const std::string& text, plexa::SetupLines& lines) {
    std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!f) std::abort();
    int result = plexa::read_setup_lines(f, lines);
    std::fclose(f);
    return result;
}

// The saved file of the program's controls.
std::string saved_setup() {
    const std::string path = fuzz::scratch_path("saved.setup");
    fuzz::check(plexa::save_setup(path) == 1, "save_setup failed");
    return fuzz::file_text(path);
}

void check_program_controls(const uint8_t* data, size_t size) {
    fuzz::windows();
    // Every input starts from the same values, not from the last input's.
    static const std::string defaults = saved_setup();
    static const std::string defaults_path = fuzz::scratch_file("defaults.setup", defaults);
    fuzz::check(plexa::load_setup(defaults_path) == 1, "the defaults do not load");

    const int result = plexa::load_setup(fuzz::input_file(data, size));
    fuzz::check(result == 1 || result == -1, "load_setup gave another result");
    const std::string saved = saved_setup();
    if (result == -1) {
        fuzz::check(saved == defaults, "a foreign file changed a control");
        return;
    }
    const auto out = fuzz::lines_of(saved);
    const auto before = fuzz::lines_of(defaults);
    fuzz::check(out.size() == plexa::kSetupLineCount && saved.back() == '\n',
                "the saved file is not 90 lines");
    const auto in = fuzz::lines_of(fuzz::text_of(data, size));
    for (size_t n = 1; n < in.size() && n < out.size(); ++n)
        if (in[n].size() > 1023) fuzz::check(out[n] == before[n], "an over-long line was set");

    fuzz::check(plexa::load_setup(fuzz::scratch_path("saved.setup")) == 1,
                "the saved file does not load");
    fuzz::check(saved_setup() == saved, "the saved file does not load to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check_program_controls(data, size);
    if (size == 0) return 0;  // fmemopen refuses an empty buffer
    static Controls read, again;
    const std::string input(reinterpret_cast<const char*>(data), size);
    plexa::SetupLines lines;
    if (read_text(input, lines) != 1) return 0;

    std::array<std::string, plexa::kSetupLineCount + 1> texts;
    for (int n = 2; n <= plexa::kSetupLineCount; ++n) {
        if (!lines[n]) continue;
        if (lines[n]->size() > 1023 ||
            lines[n]->find_first_of(std::string("\n\0", 2)) != std::string::npos)
            std::abort();
        read.reset();
        again.reset();
        for (size_t k = 0; k < read.all.size(); ++k) {
            plexa::set_from_setup_line(*read.all[k], *lines[n]);
            const std::string v = plexa::setup_line_of(*read.all[k]);
            plexa::set_from_setup_line(*again.all[k], v);
            if (plexa::setup_line_of(*again.all[k]) != v) std::abort();
        }
        texts[n] = plexa::setup_line_of(read.text);
    }

    plexa::SetupLines back;
    if (read_text(plexa::setup_file_text(texts), back) != 1) std::abort();
    for (int n = 2; n <= plexa::kSetupLineCount; ++n) {
        if (!back[n]) std::abort();
        if (n != plexa::kSetupEmptyLine && n != plexa::kSetupZeroLine && *back[n] != texts[n])
            std::abort();
    }
    return 0;
}
