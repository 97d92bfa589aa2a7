/* Runs a command at a pseudo-terminal, as a user at a terminal runs it: the
 * terminal is its standard input, output and error, and what it shows is
 * copied to standard output, as a terminal emulator reads it. Exits with
 * the command's status (128 + the signal's number when a signal ended it).
 *   on_terminal COMMAND [ARGUMENT ...] */
#include <errno.h>
#include <pty.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

static char buffer[1 << 16];

int main(int argc, char** argv) {
  if (argc < 2) return fprintf(stderr, "usage: on_terminal COMMAND [ARGUMENT ...]\n"), 2;
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, NULL, NULL, NULL);
  if (pid < 0) return perror("forkpty"), 2;
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  for (;;) {
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n > 0) {
      if (write(1, buffer, (size_t)n) != n) break;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break; /* the command's side is closed (EIO): it has shown its last line */
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
