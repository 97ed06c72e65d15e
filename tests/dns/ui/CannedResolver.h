#pragma once

// A DNS resolver for the DNS page tests that answers from a canned response.

#include "dns/core/DnsResolver.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

namespace uvv::test {

// Answers every query with the canned response (or the canned error) and records the questions.
// Query runs on a worker thread, so what it records is guarded.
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

    std::shared_ptr<const DnsResponse> Query(const QString& name, int type, int cls) override {
        {
            QMutexLocker lock(&mutex);
            questions.append({name, type, cls, ServerAddress, ServerPort, Timeout});
        }
        if (whileQuerying) whileQuerying();
        LastError = error;
        return error == 0 ? response : nullptr;
    }
    QList<DnsAddress> SystemServers() override { return systemServers; }

    QList<Question> asked() {
        QMutexLocker lock(&mutex);
        return questions;
    }

    std::shared_ptr<const DnsResponse> response = std::make_shared<DnsResponse>();
    std::int32_t error = 0;
    QList<DnsAddress> systemServers;
    // Runs on the worker thread inside Query.
    std::function<void()> whileQuerying;

private:
    QMutex mutex;
    QList<Question> questions;
};

}  // namespace uvv::test
