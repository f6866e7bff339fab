#pragma once

namespace tolvane {

// Marks, for as long as the program runs, that Tolvane is running in this user session: on Windows a named
// mutex that the installer and the uninstaller look for, so that they do not replace or remove the files of a
// running program. Does nothing elsewhere.
void mark_running();

}  // namespace tolvane
