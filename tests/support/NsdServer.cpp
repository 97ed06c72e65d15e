#include "NsdServer.h"
#include "NetNamespace.h"

#include "platform/Addresses.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

namespace uvv::test {

namespace {

const QString kNsd = QStringLiteral("/usr/sbin/nsd");
const QString kCheckZone = QStringLiteral("/usr/sbin/nsd-checkzone");

bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(text.toUtf8()) >= 0;
}

QString quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

}  // namespace

bool runInNetns(const QString& netns, const std::function<void()>& call) {
    bool entered = false;
    std::thread worker([&] {
        if (!netns.isEmpty()) {
            const QByteArray path = QByteArray("/run/netns/") + netns.toLocal8Bit();
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return;
            const int rc = ::setns(fd, CLONE_NEWNET);
            ::close(fd);
            if (rc != 0) return;
        }
        entered = true;
        const ThreadEvents events;
        call();
    });
    worker.join();
    return entered;
}

NsdServer::NsdServer(QList<NsdZone> zones, Options options)
    : zones_(std::move(zones)), options_(std::move(options)) {}

NsdServer::~NsdServer() { stop(); }

QString NsdServer::unavailableReason() {
    if (::geteuid() != 0) return QStringLiteral("nsd on port 53 and network namespaces need root");
    if (!QFileInfo(kNsd).isExecutable())
        return QStringLiteral("nsd is not installed (Debian package nsd)");
    return {};
}

DnsAddress NsdServer::serverAddress() const {
    return ParseAddress(options_.address).value_or(QHostAddress());
}

qint64 NsdServer::pid() const { return process_ ? process_->processId() : 0; }

QString NsdServer::logText() const {
    QFile file(dir_.filePath(QStringLiteral("nsd.log")));
    QString text;
    if (file.open(QIODevice::ReadOnly)) text = QString::fromUtf8(file.readAll());
    return text;
}

bool NsdServer::writeFiles() {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    const QString d = dir_.path();
    QString conf;
    conf += QStringLiteral("server:\n");
    const QStringList addresses = QStringList{options_.address} + options_.moreAddresses;
    bool ip6 = false;
    for (const QString& address : addresses) {
        conf += QStringLiteral("  ip-address: %1@%2\n").arg(address).arg(options_.port);
        ip6 = ip6 || address.contains(QLatin1Char(':'));
    }
    conf += QStringLiteral("  do-ip6: %1\n  server-count: 1\n  username: \"\"\n  chroot: \"\"\n")
                .arg(ip6 ? QStringLiteral("yes") : QStringLiteral("no"));
    conf += QStringLiteral("  zonesdir: %1\n").arg(quoted(d));
    conf += QStringLiteral("  database: \"\"\n");
    conf += QStringLiteral("  zonelistfile: %1\n").arg(quoted(d + QStringLiteral("/zone.list")));
    conf += QStringLiteral("  xfrdfile: %1\n").arg(quoted(d + QStringLiteral("/xfrd.state")));
    conf += QStringLiteral("  xfrdir: %1\n").arg(quoted(d));
    conf += QStringLiteral("  pidfile: %1\n").arg(quoted(d + QStringLiteral("/nsd.pid")));
    conf += QStringLiteral("  logfile: %1\n").arg(quoted(d + QStringLiteral("/nsd.log")));
    conf += QStringLiteral("  identity: %1\n  hide-version: no\n  hide-identity: no\n")
                .arg(quoted(options_.identity));
    conf += QStringLiteral("  verbosity: 1\n");
    if (options_.rateLimit >= 0)
        conf += QStringLiteral("  rrl-ratelimit: %1\n  rrl-whitelist-ratelimit: %1\n")
                    .arg(options_.rateLimit);
    conf += QStringLiteral("remote-control:\n  control-enable: no\n");
    for (int i = 0; i < zones_.size(); ++i) {
        const QString file = QStringLiteral("zone%1.zone").arg(i);
        if (!writeText(dir_.filePath(file), zones_[i].text)) {
            error_ = QStringLiteral("cannot write ") + file;
            return false;
        }
        conf += QStringLiteral("zone:\n  name: %1\n  zonefile: %2\n")
                    .arg(quoted(zones_[i].name), quoted(dir_.filePath(file)));
    }
    if (!writeText(dir_.filePath(QStringLiteral("nsd.conf")), conf)) {
        error_ = QStringLiteral("cannot write nsd.conf");
        return false;
    }
    return true;
}

bool NsdServer::checkZones() {
    for (int i = 0; i < zones_.size(); ++i) {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(kCheckZone, {zones_[i].name, dir_.filePath(QStringLiteral("zone%1.zone").arg(i))});
        if (!check.waitForFinished(30000) || check.exitStatus() != QProcess::NormalExit ||
            check.exitCode() != 0) {
            error_ = QStringLiteral("zone %1 does not load: %2")
                         .arg(zones_[i].name, QString::fromUtf8(check.readAll()));
            return false;
        }
    }
    return true;
}

bool NsdServer::waitUntilAnswering() {
    if (zones_.isEmpty()) {
        error_ = QStringLiteral("no zone to check the server with");
        return false;
    }
    const QDeadlineTimer deadline(options_.startTimeoutMs);
    const DnsAddress server = serverAddress();
    const QString name = zones_.first().name;
    while (!deadline.hasExpired()) {
        if (process_->state() == QProcess::NotRunning) {
            error_ = QStringLiteral("nsd ended while starting: ") +
                     QString::fromUtf8(process_->readAll()) + logText();
            return false;
        }
        bool answered = false;
        runInNetns(options_.netns, [&] {
            DnsResolver resolver;
            resolver.ServerAddress = server;
            resolver.ServerPort = options_.port;
            resolver.Timeout = 250;
            const auto response = QCoro::waitFor(resolver.Query(name, 6, 1));
            answered = response && response->Rcode == 0 && response->Answers.Count() == 1;
        });
        if (answered) return true;
        // Lets the process object notice that nsd ended, without sleeping blind.
        process_->waitForFinished(50);
    }
    error_ = QStringLiteral("nsd did not answer within %1 ms: ").arg(options_.startTimeoutMs) +
             logText();
    return false;
}

bool NsdServer::start() {
    error_.clear();
    if (const QString reason = unavailableReason(); !reason.isEmpty()) {
        error_ = reason;
        return false;
    }
    if (!writeFiles() || !checkZones()) return false;
    const QStringList nsdArgs{QStringLiteral("-d"), QStringLiteral("-c"),
                              dir_.filePath(QStringLiteral("nsd.conf"))};
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    if (options_.netns.isEmpty())
        process_->start(kNsd, nsdArgs);
    else  // ip netns exec replaces itself with nsd, so the process id stays nsd's.
        process_->start(QStringLiteral("ip"),
                        QStringList{QStringLiteral("netns"), QStringLiteral("exec"), options_.netns,
                                    kNsd} + nsdArgs);
    if (!process_->waitForStarted(10000)) {
        error_ = QStringLiteral("cannot start nsd: ") + process_->errorString();
        process_.reset();
        return false;
    }
    if (!waitUntilAnswering()) {
        stop();
        return false;
    }
    return true;
}

void NsdServer::stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        const qint64 id = process_->processId();
        if (id > 0) ::kill(static_cast<pid_t>(id), SIGTERM);
        if (!process_->waitForFinished(15000) && id > 0) {
            ::kill(static_cast<pid_t>(id), SIGKILL);
            process_->waitForFinished(5000);
        }
    }
    process_.reset();
}

}  // namespace uvv::test
