// Test helper: holds every packet of one NFQUEUE queue for a fixed time, then accepts it.
// Usage: nfq_delay QUEUE_NUMBER DELAY_MS. Writes "ready" on standard output once it listens;
// runs until SIGTERM or SIGINT.
#include <libnetfilter_queue/libnetfilter_queue.h>
#include <arpa/inet.h>
#include <linux/netfilter.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

volatile sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

std::int64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Held {
    std::uint32_t id;
    std::int64_t releaseAt;
};

struct State {
    std::deque<Held> held;
    std::int64_t delayNs = 0;
};

int onPacket(nfq_q_handle*, nfgenmsg*, nfq_data* data, void* user) {
    auto* state = static_cast<State*>(user);
    const nfqnl_msg_packet_hdr* header = nfq_get_msg_packet_hdr(data);
    if (header != nullptr) state->held.push_back({ntohl(header->packet_id), nowNs() + state->delayNs});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s QUEUE_NUMBER DELAY_MS\n", argv[0]);
        return 2;
    }
    const int queue = std::atoi(argv[1]);
    State state;
    state.delayNs = std::int64_t(std::atoi(argv[2])) * 1000000;

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    nfq_handle* handle = nfq_open();
    if (handle == nullptr) {
        std::perror("nfq_open");
        return 1;
    }
    nfq_q_handle* q = nfq_create_queue(handle, static_cast<std::uint16_t>(queue), &onPacket, &state);
    if (q == nullptr || nfq_set_mode(q, NFQNL_COPY_META, 0) < 0) {
        std::perror("nfq_create_queue");
        nfq_close(handle);
        return 1;
    }
    nfq_set_queue_maxlen(q, 4096);
    const int fd = nfq_fd(handle);
    std::printf("ready\n");
    std::fflush(stdout);

    alignas(8) static char buffer[65536 + 4096];
    while (!g_stop) {
        const std::int64_t now = nowNs();
        while (!state.held.empty() && state.held.front().releaseAt <= now) {
            nfq_set_verdict(q, state.held.front().id, NF_ACCEPT, 0, nullptr);
            state.held.pop_front();
        }
        timespec wait{1, 0};
        if (!state.held.empty()) {
            const std::int64_t left = state.held.front().releaseAt - now;
            wait.tv_sec = left / 1000000000;
            wait.tv_nsec = left % 1000000000;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ppoll(&p, 1, &wait, nullptr);
        if (ready <= 0) continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) nfq_handle_packet(handle, buffer, static_cast<int>(n));
        // ENOBUFS: the kernel dropped queue messages; those packets are lost, the rest go on.
    }
    nfq_destroy_queue(q);
    nfq_close(handle);
    return 0;
}
