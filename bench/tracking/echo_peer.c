/*
 * tracking_bench_echo: the raw peer of the tracking benchmark. Its standard input and output are
 * one end of a Unix-domain socket pair; it answers every 72-byte block with the same block until
 * the other end closes.
 */
#include <unistd.h>

enum { BLOCK_BYTES = 72 };

static int Exactly(int fd, char *buffer, size_t n, int writing) {
    while (n > 0) {
        ssize_t done = writing ? write(fd, buffer, n) : read(fd, buffer, n);
        if (done <= 0) return 0;
        buffer += done;
        n -= (size_t)done;
    }
    return 1;
}

int main(void) {
    char block[BLOCK_BYTES];
    while (Exactly(0, block, sizeof block, 0) && Exactly(1, block, sizeof block, 1)) {
    }
    return 0;
}
