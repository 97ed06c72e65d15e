#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace uvv {

class Shell;

// The state the Ping and Traceroute pages share, owned by the main window: the host of the latest
// ping or trace, and whether the user has already been told that ICMP is not available.
struct PingTarget {
    // Dotted address of the host of the latest run.
    QString TargetAddress;
    // Its reverse-looked-up name.
    QString TargetHostName;
    // True once the ICMP notice has been shown; it is shown once per program run.
    bool icmpNoticeShown = false;
};

// Tells the user, the first time per program run, that no ICMP socket could be opened and how to
// allow it (`reason`, from the echo service). Later calls, and an empty reason, show nothing.
QCoro::Task<> TellIcmpUnavailable(Shell& shell, PingTarget& target, QString reason);

}  // namespace uvv
