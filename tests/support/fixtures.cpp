/*
 * Keeps one headless backend registered with the ui layer from SetUp to TearDown; headless()
 * dereferences it, so call it only in between.
 */
#include "support/fixtures.h"

namespace plexa_test {

static ui::HeadlessBackend* g_backend = nullptr;

void HeadlessEnvironment::SetUp() {
    g_backend = new ui::HeadlessBackend;
    ui::set_backend(g_backend);
}

void HeadlessEnvironment::TearDown() {
    ui::set_backend(nullptr);
    delete g_backend;
    g_backend = nullptr;
}

ui::HeadlessBackend& headless() {
    return *g_backend;
}

}  // namespace plexa_test
