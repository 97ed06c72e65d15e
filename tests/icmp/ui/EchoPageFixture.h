#pragma once

// What the Ping and Traceroute page tests share: a fake shell with a table resolver and a scripted
// echo service, the engine over it, the shared ping target, a page frame and a host box.

#include "icmp/ScriptedIcmpService.h"
#include "support/Fakes.h"
#include "support/FakeShell.h"

#include "icmp/core/PingTraceroute.h"
#include "icmp/ui/PingTarget.h"

#include <QComboBox>
#include <QGroupBox>

#include <gtest/gtest.h>

namespace uvv::test {

class EchoPageFixture : public ::testing::Test {
protected:
    EchoPageFixture() {
        shell.platform().resolver = &resolver;
        shell.platform().icmp = &icmp;
        frame.resize(450, 318);
        hostBox.setEditable(true);
    }

    FakeShell shell;
    TableNameResolver resolver;
    ScriptedIcmpService icmp;
    PingTraceroute engine{icmp};
    PingTarget target;
    QGroupBox frame;
    QComboBox hostBox;
};

}  // namespace uvv::test
