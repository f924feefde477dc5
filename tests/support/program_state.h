// What one test may change that would outlive it in the test program: the
// program-wide values, the file tree's shared handles, the window set, the
// backend and everything the headless backend keeps, the environment and the
// working directory. A ProgramSnapshot takes them when made and puts them back
// when it goes, so the next test starts where this one did.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <vector>

#include "app/startup.h"
#include "command/history.h"
#include "command/history_manager.h"
#include "core/click.h"
#include "core/globals.h"
#include "core/place_holders.h"
#include "filetree/tree_state.h"
#include "support/fixtures.h"
#include "ui/headless.h"
#include "ui/services.h"
#include "ui/windows/windows.h"

extern char** environ;

namespace plexa_test {

// The names declared extern in the program's headers, outside core/globals.h,
// that the snapshot takes (core/globals.h lists its own in program_values()).
inline constexpr std::string_view kSnapshotExterns[] = {"GlobalObject", "RECT_selected",
                                                        "TraceObjects", "g_windows"};

class ProgramSnapshot {
public:
    ProgramSnapshot()
        : globals_(plexa::program_values()),
          global_object_(plexa::GlobalObject),
          rect_selected_(plexa::RECT_selected),
          trace_(plexa::TraceObjects),
          windows_(g_windows),
          press_memory_(plexa::press_memory()),
          history_search_start_(plexa::history_search_start()),
          history_save_failure_told_(plexa::history_save_failure_told()),
          tree_selection_provider_(plexa::tree_selection_provider()),
          backend_(&ui::backend()),
          headless_(headless()),
          environment_(environment()),
          cwd_(std::filesystem::current_path()) {}

    ~ProgramSnapshot() {
        // A window set has no copy: one the test built and left is taken down
        // when there was none before; one it replaced is gone for good.
        if (g_windows && !windows_) plexa::destroy_windows();
        // Watches, posted work and timers go back too: whatever the test left
        // armed points into the windows just destroyed.
        headless() = headless_;
        ui::set_backend(backend_);
        plexa::program_values() = globals_;
        // A handle whose node is gone is null and comes back null.
        plexa::GlobalObject = global_object_;
        plexa::RECT_selected = rect_selected_;
        plexa::TraceObjects = trace_;
        // What subsystems keep to themselves between events.
        plexa::press_memory() = press_memory_;
        plexa::history_search_start() = history_search_start_;
        plexa::history_save_failure_told() = history_save_failure_told_;
        plexa::tree_selection_provider() = tree_selection_provider_;
        restore_environment();
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
    }

    ProgramSnapshot(const ProgramSnapshot&) = delete;
    ProgramSnapshot& operator=(const ProgramSnapshot&) = delete;

    static std::map<std::string, std::string> environment() {
        std::map<std::string, std::string> env;
        for (char** e = environ; e && *e; ++e) {
            std::string_view entry(*e);
            size_t eq = entry.find('=');
            if (eq == std::string_view::npos) continue;
            env.emplace(entry.substr(0, eq), entry.substr(eq + 1));
        }
        return env;
    }

private:
    void restore_environment() const {
        for (const auto& [name, value] : environment())
            if (!environment_.contains(name)) unsetenv(name.c_str());
        for (const auto& [name, value] : environment_) {
            const char* now = std::getenv(name.c_str());
            if (!now || value != now) setenv(name.c_str(), value.c_str(), 1);
        }
    }

    template <class>
    struct copies;
    template <class... T>
    struct copies<std::tuple<T...>> {
        using type = std::tuple<std::remove_cvref_t<T>...>;
    };

    copies<decltype(plexa::program_values())>::type globals_;
    ui::TreeNodeRef global_object_, rect_selected_;
    plexa::Trace trace_;
    Windows* windows_;
    plexa::PressMemory press_memory_;
    int history_search_start_;
    bool history_save_failure_told_;
    std::function<std::string()> tree_selection_provider_;
    ui::Backend* backend_;
    ui::HeadlessBackend headless_;
    std::map<std::string, std::string> environment_;
    std::filesystem::path cwd_;
};

// The base of every fixture whose tests touch the program's state.
class ProgramStateTest : public ::testing::Test {
private:
    ProgramSnapshot snapshot_;
};

}  // namespace plexa_test
