#pragma once

// A DNS resolver for the DNS page tests that answers from a canned response.

#include "dns/core/DnsResolver.h"
#include "shell/waits/StopSignal.h"
#include "shell/waits/Wakeup.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

namespace uvv::test {

// Answers every query with the canned response (or the canned error) and records the questions.
class CannedResolver : public DnsResolver {
public:
    struct Question {
        QString name;
        int type;
        int cls;
        DnsAddress server;
        int port;
        int timeout;
    };

    QCoro::Task<std::shared_ptr<const DnsResponse>> Query(QString name, int type, int cls,
                                                          const StopSignal* stop) override {
        {
            QMutexLocker lock(&mutex);
            questions.append({name, type, cls, ServerAddress, ServerPort, Timeout});
        }
        if (whileQuerying) whileQuerying();
        if (holdUntilReleased) {
            // The answer waits until the test releases it.
            Wakeup released(&releaseSignal);
            co_await released;
        }
        if (holdUntilStopped) {
            // The server never answers: the query ends only with a stop.
            Wakeup wait(stop);
            co_await wait;
            LastError = 10004;
            co_return std::shared_ptr<const DnsResponse>();
        }
        LastError = error;
        co_return error == 0 ? response : std::shared_ptr<const DnsResponse>();
    }
    QList<DnsAddress> SystemServers() override { return systemServers; }

    QList<Question> asked() {
        QMutexLocker lock(&mutex);
        return questions;
    }

    std::shared_ptr<const DnsResponse> response = std::make_shared<DnsResponse>();
    std::int32_t error = 0;
    QList<DnsAddress> systemServers;
    // Runs inside Query, before it answers.
    std::function<void()> whileQuerying;
    // Set, every query waits until a stop ends it.
    bool holdUntilStopped = false;
    // Set, every query waits for release() before it answers.
    bool holdUntilReleased = false;
    void release() { releaseSignal.close(); }
    StopSignal releaseSignal;

private:
    QMutex mutex;
    QList<Question> questions;
};

}  // namespace uvv::test
