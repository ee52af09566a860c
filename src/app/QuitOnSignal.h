// SIGTERM and SIGHUP (a logout, a shutdown) end the program through its event loop, so that the
// work on the way out (the recovery copy of unsaved changes) is done as on a normal quit.
#pragma once

namespace QuitOnSignal {

// Call once the application object exists.
void install();

} // namespace QuitOnSignal
