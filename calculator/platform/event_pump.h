#pragma once

namespace tolvane::platform {

// Processes every pending event, then returns.
void do_events();

}  // namespace tolvane::platform
