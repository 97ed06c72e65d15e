#pragma once

#include <QString>

#include <cstdint>

namespace uvv {

// The one translation of the system's socket errors into the codes every tool reports (the
// Windows Sockets numbering: 10061 for a refused connection, 11001 for a host not found) and
// into the texts of those codes.

// The code of a system error number (errno), or 0 when the error has no code of its own.
std::int32_t SocketErrorCode(int systemError);

// The code of a getaddrinfo(3) result (EAI_*), or 0 when it has none; EAI_SYSTEM gives the code
// of `systemError`.
std::int32_t ResolverErrorCode(int eaiError, int systemError = 0);

// The text of a code ("Connection refused."), or the empty text for a code without one.
QString GetSocketErrorText(std::int32_t code);

}  // namespace uvv
