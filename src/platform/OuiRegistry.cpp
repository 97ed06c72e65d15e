#include "platform/OuiRegistry.h"

#include <QFile>
#include <QMutex>
#include <QSet>

#include <map>

namespace uvv {

namespace {

constexpr std::array<int, 3> kPrefixBits = {24, 28, 36};

// The index into the blocks of a registry's name, or -1 for one that is not known.
int blockIndexOf(QByteArrayView registry) {
    if (registry == "MA-L") return 0;
    if (registry == "MA-M") return 1;
    if (registry == "MA-S" || registry == "IAB") return 2;
    return -1;
}

// The fields of one CSV record starting at `at`; `at` moves past its line end. A quoted field may
// span lines.
QList<QByteArray> readRecord(QByteArrayView text, qsizetype& at) {
    QList<QByteArray> fields;
    QByteArray field;
    bool quoted = false;
    while (at < text.size()) {
        const char c = text[at++];
        if (quoted) {
            if (c != '"') field += c;
            else if (at < text.size() && text[at] == '"') field += text[at++];
            else quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
        } else if (c == '\n') {
            break;
        } else if (c != '\r') {
            field += c;
        }
    }
    fields << field;
    return fields;
}

// The value of a hexadecimal assignment of exactly `digits` digits; -1 otherwise.
std::int64_t hexValue(QByteArrayView text, int digits) {
    if (text.size() != digits) return -1;
    std::int64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

int OuiRegistry::addCsv(QByteArrayView text) {
    // Many blocks share an owner ("Private", the large makers): one copy of each name.
    QSet<QString> names;
    int added = 0;
    qsizetype at = 0;
    readRecord(text, at);  // the header
    while (at < text.size() && size() < kMaxEntries) {
        const QList<QByteArray> fields = readRecord(text, at);
        if (fields.size() < 3) continue;
        const int index = blockIndexOf(fields[0].trimmed());
        if (index < 0) continue;
        const std::int64_t prefix = hexValue(fields[1].trimmed(), kPrefixBits[index] / 4);
        if (prefix < 0) continue;
        QString name = QString::fromUtf8(fields[2].trimmed());
        if (const auto known = names.constFind(name); known != names.constEnd()) name = *known;
        else names.insert(name);
        blocks_[index].insert(static_cast<std::uint64_t>(prefix), name);
        ++added;
    }
    return added;
}

QString OuiRegistry::vendorOf(QByteArrayView mac) const {
    if (mac.size() != 6) return {};
    std::uint64_t value = 0;
    for (const char byte : mac) value = (value << 8) | static_cast<std::uint8_t>(byte);
    for (int index = 2; index >= 0; --index) {
        const auto it = blocks_[index].constFind(value >> (48 - kPrefixBits[index]));
        if (it != blocks_[index].constEnd()) return *it;
    }
    return {};
}

int OuiRegistry::size() const {
    return static_cast<int>(blocks_[0].size() + blocks_[1].size() + blocks_[2].size());
}

std::shared_ptr<const OuiRegistry> OuiRegistry::shared(const QString& folder) {
    static QMutex mutex;
    static std::map<QString, std::shared_ptr<const OuiRegistry>> loaded;
    QMutexLocker lock(&mutex);
    if (const auto it = loaded.find(folder); it != loaded.end()) return it->second;
    auto registry = std::make_shared<OuiRegistry>();
    for (const char* name : {"oui.csv", "mam.csv", "oui36.csv", "iab.csv"}) {
        QFile file(folder + u'/' + QLatin1StringView(name));
        if (file.open(QIODevice::ReadOnly)) registry->addCsv(file.read(kMaxFileBytes));
    }
    loaded.emplace(folder, registry);
    return registry;
}

}  // namespace uvv
