#include "netbios/core/MACAddress.h"

#include "platform/SystemFacts.h"

#include <QStringList>

namespace uvv {

QString MacAddressText(QByteArrayView bytes) {
    QStringList pairs;
    for (qsizetype i = 0; i < bytes.size() && i < 6; ++i)
        pairs << QStringLiteral("%1").arg(static_cast<unsigned char>(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(QLatin1Char('-'));
}

QString GetAdapterMacList(SystemFacts& facts) {
    const InterfaceList list = facts.networkInterfaces();
    if (list.error != 0) return {};
    QString text;
    for (const NetworkInterface& adapter : list.interfaces) {
        // Links without an Ethernet-style address (tunnels, loopback) have no adapter status.
        if (adapter.loopback || adapter.hardwareAddress.size() != 6) continue;
        text += MacAddressText(adapter.hardwareAddress) + QLatin1Char('|');
    }
    return text;
}

}  // namespace uvv
