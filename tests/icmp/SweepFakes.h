#pragma once

// Fakes for the parallel IP scan: a DNS transport that answers reverse queries from a table, and
// an echo service that answers by destination. Both can hold their answers until the test lets
// them go, and count how many are in flight at once.

#include "dns/core/DnsResolver.h"
#include "icmp/core/ReverseNames.h"
#include "platform/IcmpService.h"
#include "shell/waits/StopSignal.h"
#include "shell/waits/Wakeup.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <memory>

namespace uvv::test {

// Lets held answers go.
class Gate : public QObject {
    Q_OBJECT

public:
    bool held = false;
    void release() {
        held = false;
        emit opened();
    }

signals:
    void opened();
};

// Counts what is in flight and the most that ever was.
struct InFlight {
    int now = 0;
    int most = 0;
    void begin() { most = std::max(most, ++now); }
    void end() { --now; }
};

// How the table answers one query name.
struct DnsAnswer {
    enum class Kind { Pointer, Code, TimedOut };
    Kind kind = Kind::Code;
    QString pointer;  // Pointer: the PTR record's name
    int rcode = 3;    // Code: the response code of an answer without records
    static DnsAnswer name(const QString& n) { return {Kind::Pointer, n, 0}; }
    static DnsAnswer code(int c) { return {Kind::Code, QString(), c}; }
    static DnsAnswer timedOut() { return {Kind::TimedOut, QString(), 0}; }
};

// What every query object made by one TableDns shares: the answers and the record.
class TableDns {
public:
    struct Question {
        QString name;
        int type;
        int cls;
        DnsAddress server;
        int timeout;
    };

    // Names without an entry get NXDOMAIN. Per-server answers override the table.
    QHash<QString, DnsAnswer> answers;
    QHash<QString, DnsAnswer> answersFrom(DnsAddress server) const {
        return perServer.value(server);
    }
    QHash<DnsAddress, QHash<QString, DnsAnswer>> perServer;
    QList<DnsAddress> servers;
    QList<Question> asked;
    Gate gate;
    InFlight inFlight;

    DnsResolverMaker maker();
};

class TableDnsResolver : public DnsResolver {
public:
    explicit TableDnsResolver(TableDns& table) : table_(table) {}

    QCoro::Task<std::shared_ptr<const DnsResponse>> Query(QString name, int type, int cls,
                                                          const StopSignal* stop) override {
        table_.asked.append({name, type, cls, ServerAddress, Timeout});
        if (table_.gate.held) {
            table_.inFlight.begin();
            Wakeup wait(stop);
            wait.on(&table_.gate, &Gate::opened);
            wait.setDeadline(std::chrono::seconds(20));
            const WaitEnd end = co_await wait;
            table_.inFlight.end();
            if (end != WaitEnd::Ready) {
                LastError = end == WaitEnd::Stopped ? 10004 : 10060;
                co_return std::shared_ptr<const DnsResponse>();
            }
        }
        const QHash<QString, DnsAnswer> special = table_.answersFrom(ServerAddress);
        const DnsAnswer answer = special.contains(name) ? special.value(name)
                                                        : table_.answers.value(name, DnsAnswer::code(3));
        if (answer.kind == DnsAnswer::Kind::TimedOut) {
            LastError = 10060;
            co_return std::shared_ptr<const DnsResponse>();
        }
        auto response = std::make_shared<DnsResponse>();
        response->Rcode = answer.rcode;
        if (answer.kind == DnsAnswer::Kind::Pointer) {
            // An alias in front, as a classless delegation gives it.
            DnsRecord alias;
            alias.Name = name;
            alias.Type = 5;
            alias.CName = QStringLiteral("alias.") + name;
            response->Answers.append(alias);
            DnsRecord record;
            record.Name = alias.CName;
            record.Type = 12;
            record.Pointer = answer.pointer;
            response->Answers.append(record);
        }
        LastError = 0;
        co_return response;
    }
    QList<DnsAddress> SystemServers() override { return table_.servers; }

private:
    TableDns& table_;
};

inline DnsResolverMaker TableDns::maker() {
    return [this] { return std::make_unique<TableDnsResolver>(*this); };
}

// An echo service that answers by destination: listed addresses reply after their time, the
// others time out at once. Held sends wait for the gate.
class AddressedIcmpService : public IcmpService {
public:
    QHash<QString, std::uint32_t> alive;  // address text -> round trip in ms
    QList<QString> sent;
    Gate gate;
    InFlight inFlight;
    bool openFails = false;
    int opened = 0;

    std::unique_ptr<EchoHandle> open(Family) override {
        if (openFails) return nullptr;
        ++opened;
        return std::make_unique<Handle>(*this);
    }
    QString unavailableReason() const override {
        return openFails ? QStringLiteral("ICMP echo requests are not allowed for this user.")
                         : QString();
    }

private:
    class Handle : public EchoHandle {
    public:
        explicit Handle(AddressedIcmpService& owner) : owner_(owner) {}
        QCoro::Task<std::optional<EchoReply>> send(QHostAddress destination, QByteArray,
                                                   EchoRequestOptions, int, int,
                                                   const StopSignal* stop) override {
            const QString to = destination.toString();
            owner_.sent.append(to);
            if (owner_.gate.held) {
                owner_.inFlight.begin();
                Wakeup wait(stop);
                wait.on(&owner_.gate, &Gate::opened);
                wait.setDeadline(std::chrono::seconds(20));
                const WaitEnd end = co_await wait;
                owner_.inFlight.end();
                if (end == WaitEnd::Stopped) co_return std::nullopt;
            }
            EchoReply reply;
            reply.Status = 11010;
            if (const auto it = owner_.alive.constFind(to); it != owner_.alive.constEnd()) {
                reply.Status = 0;
                reply.RoundTripTime = *it;
            }
            co_return reply;
        }

    private:
        AddressedIcmpService& owner_;
    };
};

}  // namespace uvv::test
