#pragma once

namespace uvv {

class Shell;

// Start of the socket service. Linux needs no start, so this always succeeds; it still counts the
// start so that every caller's matching SocketsCleanup can be checked.
bool SocketsStartup();

// Release of one start. Releasing more often than starting is a failure, reported with
// "Windows Sockets Error Occurred In Cleanup." (information icon).
void SocketsCleanup(Shell& shell);

// Starts not yet released (for checks that every path out of an operation released its start).
int SocketsStartCount();

}  // namespace uvv
