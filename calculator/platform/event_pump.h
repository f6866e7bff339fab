#pragma once

namespace tolvane::platform {

// Processes every pending event except the user's input, then returns. Keys and
// clicks that the user has already queued wait for the outer event loop, so that
// each one reaches the control that holds the focus once the caller has finished
// (a key typed ahead of a move lands where the move went, not where it started).
void do_events();

}  // namespace tolvane::platform
