/* The floor of a whole run: reads every byte of the input file and writes as
 * many bytes as the run wrote, through one 1 MiB buffer.
 *   io_floor INPUT OUTPUT OUTPUT_BYTES */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char buffer[1 << 20];

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: io_floor INPUT OUTPUT OUTPUT_BYTES\n");
    return 2;
  }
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
