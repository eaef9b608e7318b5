#pragma once
// Ctrl+C, SIGTERM and SIGHUP while KVinstal installs. The handler only
// notes the signal and writes a byte into a pipe: the installation looks at
// the note between its steps and ends in order (its temporary folder and
// what it had made go with it), and the window's event loops wake up on the
// pipe and end. A second signal ends the process at once.

namespace kv::interruption {

// Installs the handlers; later calls do nothing.
void install();
// Whether a signal came since install().
bool requested();
// The read end of the pipe: readable from the first signal on; -1 before
// install().
int wakeUpDescriptor();

} // namespace kv::interruption
