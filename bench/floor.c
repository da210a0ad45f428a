/* The floor of a keystroke's cost on a terminal: raw mode, then for each key one poll, one read
   and one write of a cursor move and the character. bench_keycost sets the logger beside it. */
#include <poll.h>
#include <stdio.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
  struct termios saved, raw;
  if (tcgetattr(0, &saved) != 0) return 1;
  raw = saved;
  cfmakeraw(&raw);
  tcsetattr(0, TCSANOW, &raw);
  /* The screen cleared: the measuring side knows raw mode is on. */
  static const char ready[] = "\x1b[H\x1b[2Jfloor";
  if (write(1, ready, sizeof ready - 1) < 0) return 1;
  int col = 0;
  for (;;) {
    struct pollfd p = {0, POLLIN, 0};
    if (poll(&p, 1, -1) < 0) continue;
    char in[256];
    ssize_t n = read(0, in, sizeof in);
    if (n <= 0 || in[0] == 3) break; /* the terminal gone, or CTRL+C */
    char out[32];
    int len = snprintf(out, sizeof out, "\x1b[9;%dH%c", col + 2, in[n - 1]);
    if (write(1, out, (size_t)len) < 0) break;
    col = (col + 1) % 6;
  }
  tcsetattr(0, TCSANOW, &saved);
  return 0;
}
