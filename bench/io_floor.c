/* The floor of a whole run: reads every byte of the input file and writes as
 * many bytes as the run wrote, through one 1 MiB buffer.
 *   io_floor INPUT OUTPUT OUTPUT_BYTES [HELD_BYTES]
 * With HELD_BYTES it also fills that much memory taken fresh from the
 * system (2 MiB-aligned, huge pages asked for, as the program takes its
 * arrays), one write to each byte: the floor of a design that holds its
 * arrays in memory, where the system must clear every page it hands out. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

static char buffer[1 << 20];

/* held bytes of fresh memory, each written once. */
static int hold(long long held) {
  const size_t huge = (size_t)1 << 21;
  if (held <= 0) return 0;
  size_t size = ((size_t)held + huge - 1) & ~(huge - 1);
  char* map = mmap(NULL, size + huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return perror("mmap"), 1;
  char* p = (char*)(((uintptr_t)map + huge - 1) & ~(uintptr_t)(huge - 1));
#ifdef MADV_HUGEPAGE
  madvise(p, size, MADV_HUGEPAGE);
#endif
  memset(p, 1, size);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    fprintf(stderr, "usage: io_floor INPUT OUTPUT OUTPUT_BYTES [HELD_BYTES]\n");
    return 2;
  }
  if (argc == 5 && hold(atoll(argv[4])) != 0) return 1;
  int in = open(argv[1], O_RDONLY);
  if (in < 0) return perror(argv[1]), 1;
  ssize_t got;
  while ((got = read(in, buffer, sizeof buffer)) > 0) {
  }
  if (got < 0) return perror(argv[1]), 1;
  close(in);
  int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return perror(argv[2]), 1;
  long long left = atoll(argv[3]);
  while (left > 0) {
    size_t n = left < (long long)sizeof buffer ? (size_t)left : sizeof buffer;
    ssize_t put = write(out, buffer, n);
    if (put <= 0) return perror(argv[2]), 1;
    left -= put;
  }
  return close(out) == 0 ? 0 : 1;
}
