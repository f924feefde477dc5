// Connects the base window's command-entry controls to their handlers.
#pragma once

namespace plexa {

void install_command_handlers();

}  // namespace plexa
