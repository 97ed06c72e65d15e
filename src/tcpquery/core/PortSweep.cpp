#include "tcpquery/core/PortSweep.h"

#include "platform/Addresses.h"
#include "tcpquery/core/FallbackFetch.h"

#include <QSocketNotifier>

#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace uvv {

namespace {

// What an epoll event carries: the slot and the generation of its port.
std::uint64_t eventTag(std::size_t slot, std::uint32_t generation) {
    return (std::uint64_t(generation) << 32) | std::uint64_t(slot);
}

// Errors that say the process is short of descriptors or memory for one more socket.
bool outOfRoom(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

}  // namespace

PortSweep::PortSweep(QList<QHostAddress> addresses, int first, int last,
                     std::chrono::milliseconds wait, int window, QNetworkAccessManager& web,
                     QObject* parent)
    : QObject(parent),
      addresses_(std::move(addresses)),
      next_(first),
      last_(last),
      wait_(wait),
      window_(std::max(1, window)),
      web_(web),
      probes_(static_cast<std::size_t>(std::max(1, window))) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &PortSweep::onDeadline);
}

PortSweep::~PortSweep() {
    abort();
    if (epoll_ >= 0) ::close(epoll_);
}

bool PortSweep::start() {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) {
        error_ = errno;
        return false;
    }
    ready_ = std::make_unique<QSocketNotifier>(epoll_, QSocketNotifier::Read);
    connect(ready_.get(), &QSocketNotifier::activated, this, &PortSweep::onReady);
    if (addresses_.isEmpty()) next_ = last_ + 1;
    settle();
    return true;
}

void PortSweep::abort() {
    aborted_ = true;
    deadline_.stop();
    for (Probe& p : probes_)
        if (p.phase != Phase::Free) release(p);
    next_ = last_ + 1;
    retry_.clear();
}

bool PortSweep::done() const {
    return aborted_ || (next_ > last_ && retry_.empty() && inFlight_ == 0);
}

std::vector<PortOutcome> PortSweep::takeFinished() {
    std::vector<PortOutcome> out;
    out.swap(finished_);
    told_ = 0;
    return out;
}

int PortSweep::lowestInFlight() const {
    int lowest = 0;
    for (const Probe& p : probes_)
        if (p.phase != Phase::Free && (lowest == 0 || p.port < lowest)) lowest = p.port;
    return lowest;
}

void PortSweep::fill() {
    for (std::size_t slot = 0; slot < probes_.size() && inFlight_ < window_; ++slot) {
        if (retry_.empty() && next_ > last_) break;
        Probe& p = probes_[slot];
        if (p.phase != Phase::Free) continue;
        int port = next_;
        if (!retry_.empty()) {
            port = retry_.back();
            retry_.pop_back();
        } else {
            ++next_;
        }
        const std::uint32_t generation = p.generation + 1;
        p = Probe();
        p.phase = Phase::Connecting;
        p.generation = generation;
        p.port = port;
        ++inFlight_;
        mostInFlight_ = std::max(mostInFlight_, inFlight_);
        startAttempt(p);
    }
}

void PortSweep::startAttempt(Probe& p) {
    const QHostAddress& address = addresses_.at(p.address);
    sockaddr_storage to{};
    const socklen_t length = SocketAddress(address, static_cast<std::uint16_t>(p.port), to);
    p.waitEnd = Clock::now() + wait_;
    p.deadline = p.waitEnd;
    p.fd = ::socket(to.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (p.fd < 0) {
        const int error = errno;
        if (outOfRoom(error)) {
            noRoom(p, error);
            return;
        }
        attemptFailed(p, error);
        return;
    }
    if (::connect(p.fd, reinterpret_cast<const sockaddr*>(&to), length) == 0) {
        connected(p);
        return;
    }
    const int error = errno;
    if (error != EINPROGRESS) {
        attemptFailed(p, error);
        return;
    }
    epoll_event watch{};
    watch.events = EPOLLOUT;
    watch.data.u64 = eventTag(static_cast<std::size_t>(&p - probes_.data()), p.generation);
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, p.fd, &watch) != 0) {
        const int failure = errno;
        if (outOfRoom(failure))
            noRoom(p, failure);
        else
            attemptFailed(p, failure);
    }
}

void PortSweep::noRoom(Probe& p, int error) {
    // The port is tried again once a port in flight frees its descriptor; the ports in flight
    // are all there is room for. With none in flight there is no room at all.
    const int port = p.port;
    release(p);
    if (inFlight_ == 0) {
        error_ = error;
        abort();
        return;
    }
    retry_.push_back(port);
    window_ = inFlight_;
}

void PortSweep::attemptFailed(Probe& p, int error) {
    closeSocket(p);
    if (error == ECONNREFUSED) p.refused = true;
    if (p.address + 1 < addresses_.size()) {
        ++p.address;
        startAttempt(p);
        return;
    }
    finish(p, p.refused ? PortState::Closed : PortState::Filtered);
}

void PortSweep::connected(Probe& p) {
    p.phase = Phase::Greeting;
    const Clock::time_point now = Clock::now();
    p.deadline = now + (p.waitEnd - now) / 2;
    epoll_event watch{};
    watch.events = EPOLLIN | EPOLLRDHUP;
    watch.data.u64 = eventTag(static_cast<std::size_t>(&p - probes_.data()), p.generation);
    // A connect that succeeded at once was never in the set.
    if (::epoll_ctl(epoll_, EPOLL_CTL_MOD, p.fd, &watch) == 0) return;
    if (errno == ENOENT && ::epoll_ctl(epoll_, EPOLL_CTL_ADD, p.fd, &watch) == 0) return;
    endGreeting(p);
}

void PortSweep::readGreeting(Probe& p) {
    // Like a socket's data event: what came since the last one replaces the response.
    QByteArray latest;
    bool ended = false;
    char buffer[16384];
    for (;;) {
        const qsizetype room = kMaxPortResponseBytes - p.received;
        if (room <= 0) {
            ended = true;
            break;
        }
        const ssize_t n = ::recv(p.fd, buffer, static_cast<size_t>(std::min<qsizetype>(room, sizeof buffer)), 0);
        if (n > 0) {
            latest.append(buffer, n);
            p.received += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    if (!latest.isEmpty()) p.response = latest;
    if (ended) endGreeting(p);
}

void PortSweep::endGreeting(Probe& p) {
    closeSocket(p);
    if (!p.response.trimmed().isEmpty()) {
        finish(p, PortState::Open);
        return;
    }
    startFetch(p);
}

void PortSweep::startFetch(Probe& p) {
    p.phase = Phase::Fetching;
    p.deadline = p.waitEnd;
    p.response.clear();
    p.fetch = std::make_unique<FallbackFetch>(web_, addresses_.at(p.address), p.port);
    const std::size_t slot = static_cast<std::size_t>(&p - probes_.data());
    const std::uint32_t generation = p.generation;
    connect(p.fetch.get(), &FallbackFetch::finished, this,
            [this, slot, generation] { fetchEnded(slot, generation); });
}

void PortSweep::fetchEnded(std::size_t slot, std::uint32_t generation) {
    Probe& p = probes_[slot];
    if (p.phase != Phase::Fetching || p.generation != generation) return;
    p.response = p.fetch->body();
    finish(p, PortState::Open);
    settle();
}

void PortSweep::finish(Probe& p, PortState state) {
    finished_.push_back({p.port, state, std::move(p.response)});
    release(p);
}

void PortSweep::release(Probe& p) {
    closeSocket(p);
    if (p.fetch) {
        // The fetch may be the one telling of its end just now: it goes once that is over.
        p.fetch->disconnect(this);
        p.fetch->abort();
        p.fetch.release()->deleteLater();
    }
    if (p.phase != Phase::Free) --inFlight_;
    p.phase = Phase::Free;
    p.response.clear();
}

void PortSweep::closeSocket(Probe& p) {
    // Closing the descriptor also takes it out of the epoll set.
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
}

void PortSweep::onReady() {
    if (aborted_) return;
    epoll_event events[128];
    for (;;) {
        const int n = ::epoll_wait(epoll_, events, 128, 0);
        if (n < 0 && errno == EINTR) continue;
        for (int i = 0; i < n; ++i) {
            const std::size_t slot = events[i].data.u64 & 0xFFFFFFFFu;
            const auto generation = static_cast<std::uint32_t>(events[i].data.u64 >> 32);
            if (slot >= probes_.size()) continue;
            Probe& p = probes_[slot];
            if (p.generation != generation || p.fd < 0) continue;
            if (p.phase == Phase::Connecting) {
                int error = 0;
                socklen_t length = sizeof error;
                if (::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
                if (error == 0)
                    connected(p);
                else
                    attemptFailed(p, error);
            } else if (p.phase == Phase::Greeting) {
                readGreeting(p);
            }
        }
        if (n < 128) break;
    }
    settle();
}

void PortSweep::onDeadline() {
    if (aborted_) return;
    const Clock::time_point now = Clock::now();
    for (Probe& p : probes_) {
        if (p.phase == Phase::Free || p.deadline > now) continue;
        switch (p.phase) {
        case Phase::Connecting: attemptFailed(p, ETIMEDOUT); break;
        case Phase::Greeting: endGreeting(p); break;
        case Phase::Fetching:
            p.fetch->abort();
            p.response = p.fetch->body();
            finish(p, PortState::Open);
            break;
        case Phase::Free: break;
        }
    }
    settle();
}

void PortSweep::settle() {
    if (aborted_) {
        // Ended for want of descriptors: the scan hears of it.
        if (error_ != 0) emit progressed();
        return;
    }
    fill();
    Clock::time_point nearest = Clock::time_point::max();
    for (const Probe& p : probes_)
        if (p.phase != Phase::Free) nearest = std::min(nearest, p.deadline);
    if (nearest == Clock::time_point::max()) {
        deadline_.stop();
    } else {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(nearest - Clock::now());
        deadline_.start(std::max(left, std::chrono::milliseconds(0)));
    }
    if (finished_.size() > told_ || done()) {
        told_ = finished_.size();
        emit progressed();
    }
}

}  // namespace uvv
