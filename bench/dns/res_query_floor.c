/* The floor for one DNS query on this machine: a plain loop over res_nquery against one server.
 * Usage: res_query_floor SERVER QUERY_FILE
 * QUERY_FILE holds one "NAME TYPE" per line (TYPE is A). The resolver state is pointed at SERVER
 * alone before any query, so nothing goes to the configured name servers. Prints
 * "<queries> <failed> <nanoseconds>" for the whole loop, without the process start-up. */
#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netinet/in.h>
#include <resolv.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s SERVER QUERY_FILE\n", argv[0]);
        return 2;
    }
    static char names[10000][256];
    int count = 0;
    FILE* file = fopen(argv[2], "r");
    if (!file) {
        perror(argv[2]);
        return 2;
    }
    char line[512];
    while (count < 10000 && fgets(line, sizeof line, file))
        if (sscanf(line, "%255s", names[count]) == 1) ++count;
    fclose(file);

    struct __res_state state;
    memset(&state, 0, sizeof state);
    if (res_ninit(&state) != 0) {
        fprintf(stderr, "res_ninit failed\n");
        return 2;
    }
    state.nscount = 1;
    state.nsaddr_list[0].sin_family = AF_INET;
    state.nsaddr_list[0].sin_port = htons(53);
    if (inet_pton(AF_INET, argv[1], &state.nsaddr_list[0].sin_addr) != 1) {
        fprintf(stderr, "bad server address %s\n", argv[1]);
        return 2;
    }
    state.retry = 1;
    state.retrans = 2;
    state.options &= ~(unsigned long)(RES_DNSRCH | RES_DEFNAMES);

    unsigned char answer[4096];
    int failed = 0;
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int i = 0; i < count; ++i)
        if (res_nquery(&state, names[i], ns_c_in, ns_t_a, answer, sizeof answer) < 0) ++failed;
    clock_gettime(CLOCK_MONOTONIC, &end);
    res_nclose(&state);
    const long long ns =
        (long long)(end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec);
    printf("%d %d %lld\n", count, failed, ns);
    return 0;
}
