// The snapshot every window fixture stands on: whatever a test changes comes
// back, and no program-wide value is left out of it.
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ui/windows/file_tree_browser.h"

namespace plexa_test {
namespace {

// A value unlike v, for each kind of value the program keeps at namespace scope.
void change(std::string& v) {
    v += "-changed";
}
void change(ui::Font& v) {
    v.points += 3;
}
// Each value of the tuple finds its own overload. A program value of a type with none does not
// compile here until one is added.
template <class T>
requires std::is_arithmetic_v<T>
void change(T& v) {
    v = static_cast<T>(v + 7);
}

TEST(ProgramSnapshot, PutsBackEveryProgramWideValue) {
    // program_values() gives references, so make_tuple is needed to copy what they refer to. A
    // kept tuple of references would be compared with itself at the end.
    auto before =
        std::apply([](auto&... v) { return std::make_tuple(v...); }, plexa::program_values());
    {
        // The state is saved when this object is built and put back when the block ends, so
        // changes belong inside the braces and the checks after them.
        ProgramSnapshot snapshot;
        std::apply([](auto&... v) { (change(v), ...); }, plexa::program_values());
        // Shows that the changes took hold; without it the last check could pass with nothing to
        // put back.
        ASSERT_FALSE(plexa::program_values() == before);
    }
    EXPECT_TRUE(plexa::program_values() == before);
}

// What the double-click timing, the history search, the history saves and
// the tree's place holder keep between events.
TEST(ProgramSnapshot, PutsBackWhatSubsystemsKeepBetweenEvents) {
    const plexa::PressMemory press = plexa::press_memory();
    const int search = plexa::history_search_start();
    const bool told = plexa::history_save_failure_told();
    const bool had_provider = static_cast<bool>(plexa::tree_selection_provider());
    {
        ProgramSnapshot snapshot;
        // The second argument is what ends up as the row in the press memory, not the event's 3 or
        // 4.
        plexa::doubleclick(plexa::ClickEvent::press_now(3, 4), 5);
        plexa::history_search_start() = search + 9;
        // Negated, not set to true, so that it differs from the value before, whichever that was.
        plexa::history_save_failure_told() = !told;
        plexa::set_tree_selection_provider([] { return std::string("/left/behind"); });
        ASSERT_EQ(plexa::press_memory().row, 5);
        ASSERT_EQ(plexa::GetFileTreeName(), "/left/behind");
    }
    EXPECT_EQ(plexa::press_memory().row, press.row);
    EXPECT_EQ(plexa::press_memory().sec, press.sec);
    EXPECT_EQ(plexa::press_memory().left, press.left);
    EXPECT_EQ(plexa::history_search_start(), search);
    EXPECT_EQ(plexa::history_save_failure_told(), told);
    EXPECT_EQ(static_cast<bool>(plexa::tree_selection_provider()), had_provider);
}

TEST(ProgramSnapshot, PutsBackHeadlessStateEnvironmentAndDirectory) {
    ui::HeadlessBackend& h = headless();
    // The state is filled before the snapshot, so a snapshot that merely emptied everything would
    // fail the checks after the block.
    h.answers = {1};
    h.set_selection("before");
    h.resources["Plexa.FontSize"] = "2";
    const long clock = h.now();
    const int bells = h.bells;
    const size_t notices = h.notices.size();
    // One variable exists beforehand and one does not, to cover both ways back: a changed value
    // restored and an added one removed.
    setenv("PLEXA_SNAPSHOT_KEPT", "kept", 1);
    unsetenv("PLEXA_SNAPSHOT_ADDED");
    const auto cwd = std::filesystem::current_path();
    // Declared outside the block, so the directory still exists when the snapshot leaves it.
    TempDir elsewhere;
    bool timer_fired = false, posted_ran = false, watch_ran = false;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ui::Timer timer;  // outlives the test's windows, as no window's timer does
    {
        ProgramSnapshot snapshot;
        h.answers = {0, 0};
        ui::notice(nullptr, {"asked"}, "Yes", "No");
        ui::backend().bell(nullptr);
        h.set_selection("during");
        h.resources.clear();
        h.resources["OpenWindows.MultiClickTimeout"] = "7";
        h.advance(1234);
        // The timer, the posted call and the watch are left pending on purpose; the block ends
        // before any of them is given a chance to run.
        timer.arm(10, [&] { timer_fired = true; });
        h.post([&] { posted_ran = true; });
        h.watch_fd(fds[0], [&] { watch_ran = true; });
        setenv("PLEXA_SNAPSHOT_KEPT", "changed", 1);
        setenv("PLEXA_SNAPSHOT_ADDED", "added", 1);
        ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
    }
    EXPECT_EQ(h.answers, std::deque<int>{1});
    EXPECT_EQ(h.notices.size(), notices);
    EXPECT_EQ(h.bells, bells);
    EXPECT_EQ(h.selection(), "before");
    EXPECT_EQ(h.resources, (std::map<std::string, std::string>{{"Plexa.FontSize", "2"}}));
    EXPECT_EQ(h.now(), clock);
    // Now each leftover gets its chance: the byte makes fds[0] readable for the watch,
    // process_events would run the posted call, and 100 is well past the 10 of the timer. A flag
    // that turned true would mean that a callback had survived the snapshot.
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    h.process_events(0);
    h.advance(100);
    EXPECT_FALSE(posted_ran);
    EXPECT_FALSE(watch_ran);
    EXPECT_FALSE(timer_fired);
    EXPECT_STREQ(std::getenv("PLEXA_SNAPSHOT_KEPT"), "kept");
    EXPECT_EQ(std::getenv("PLEXA_SNAPSHOT_ADDED"), nullptr);
    EXPECT_EQ(std::filesystem::current_path(), cwd);
    close(fds[0]);
    close(fds[1]);
    // These were set before the snapshot, which therefore brought them back; the test has to clear
    // them itself.
    unsetenv("PLEXA_SNAPSHOT_KEPT");
    h.answers.clear();
    h.resources.clear();
    h.set_selection("");
}

// Windows the test built and left, and the tree's handles into them.
TEST(ProgramSnapshot, TakesDownLeftWindowsAndNullsTheirHandles) {
    ASSERT_EQ(g_windows, nullptr);
    const int position = plexa::TraceObjects.position;
    {
        ProgramSnapshot snapshot;
        g_windows = new Windows;
        ui::TreeNode* root = W().file_tree.canvas.add_node(nullptr, "/", ui::Font());
        // The same node goes into each handle, so one that was not cleared would still point into
        // a tree that is gone. The position is different: it returns to its earlier value, not to
        // zero.
        plexa::GlobalObject = root;
        plexa::RECT_selected = root;
        plexa::TraceObjects.slots[0] = root;
        plexa::TraceObjects.position = position + 5;
    }
    EXPECT_EQ(g_windows, nullptr);
    EXPECT_FALSE(plexa::GlobalObject);
    EXPECT_FALSE(plexa::RECT_selected);
    EXPECT_FALSE(plexa::TraceObjects.slots[0]);
    EXPECT_EQ(plexa::TraceObjects.position, position);
}

std::string source(const std::string& path) {
    // A file that cannot be opened gives an empty string. For globals.h this makes the search for
    // program_values() fail, so a wrong source directory does not pass unnoticed.
    std::ifstream in(std::string(PLEXA_SOURCE_DIR) + "/" + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names a run of declarations (after "extern" or inside a call's
// parentheses) declares or lists: the last word before each comma.
std::vector<std::string> declared_names(std::string text) {
    // Commas inside template arguments would split one declaration in two, so the arguments go
    // first. The pattern matches only the innermost brackets, and each pass peels one layer:
    // std::map<int, std::vector<int>> a becomes std::map<int, std::vector> a, then std::map a.
    static const std::regex template_args("<[^<>]*>"), last_word("([A-Za-z_][A-Za-z_0-9]*)\\W*$");
    for (std::string prev; prev != text;) {
        prev = text;
        text = std::regex_replace(text, template_args, "");
    }
    std::vector<std::string> names;
    std::stringstream pieces(text);
    for (std::string piece; std::getline(pieces, piece, ',');) {
        std::smatch m;
        if (std::regex_search(piece, m, last_word)) names.push_back(m[1]);
    }
    return names;
}

// Every mutable value a header of the program declares extern, as the
// snapshot's own list or program_values() names it.
TEST(ProgramSnapshot, NamesEveryExternValueOfTheProgram) {
    static const std::regex comment("//[^\n]*"), extern_decl("\\bextern\\s+([^;]*);");
    std::vector<std::string> in_globals, elsewhere;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(PLEXA_SOURCE_DIR) + "/src")) {
        if (entry.path().extension() != ".h") continue;
        const std::string rel =
            std::filesystem::relative(entry.path(), PLEXA_SOURCE_DIR).generic_string();
        // Comments are removed before the search, as the word extern in prose would start a match
        // that runs to the next semicolon.
        const std::string text = std::regex_replace(source(rel), comment, "");
        for (std::sregex_iterator it(text.begin(), text.end(), extern_decl), end; it != end; ++it) {
            const std::string decl = (*it)[1];
            if (decl.starts_with("const ") || decl.starts_with("\"C\"")) continue;
            // Names from globals.h are held against program_values(), those of the other headers
            // against kSnapshotExterns.
            auto& into = rel == "src/core/globals.h" ? in_globals : elsewhere;
            for (auto& n : declared_names(decl)) into.push_back(n);
        }
    }

    const std::string globals = std::regex_replace(source("src/core/globals.h"), comment, "");
    std::smatch listed;
    ASSERT_TRUE(std::regex_search(
        globals, listed,
        std::regex("program_values\\(\\)\\s*\\{\\s*return std::tie\\(([^)]*)\\)")));
    // Compared as lists, so the order counts too: program_values() must name the values in the
    // order globals.h declares them. The size check then ties the text that was read to the
    // compiled tuple.
    EXPECT_EQ(declared_names(listed[1]), in_globals);
    EXPECT_EQ(in_globals.size(), std::tuple_size_v<decltype(plexa::program_values())>);

    const std::set<std::string> taken(std::begin(kSnapshotExterns), std::end(kSnapshotExterns));
    // The directory walk has no fixed order, so these are compared as sets.
    EXPECT_EQ(std::set<std::string>(elsewhere.begin(), elsewhere.end()), taken);
}

}  // namespace
}  // namespace plexa_test
