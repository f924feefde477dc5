/*
 * Stacks the entries of keys in one column, so their order in keys is their order in the window.
 */
#include "ui/windows/function_keys.h"

#include "ui/windows/layout.h"

FunctionKeys::FunctionKeys(ui::Window* owner) : ui::Window("Function Keys", 518, 155, owner) {
    ui::Column c(*this);
    for (auto& k : keys) c.add(k);
}
