// Runs a program and prints its peak resident memory in KiB on stderr,
// then ends with the program's status.
//   peak_rss PROGRAM [ARGUMENT ...]
// The kernel counts a process's peak across exec, and a child starts out
// with its parent's pages, so the measurement has to come from a parent
// as small as this one, not from a test runner that holds big buffers.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: peak_rss PROGRAM [ARGUMENT ...]\n");
    return 2;
  }
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("peak_rss: fork");
    return 2;
  }
  if (pid == 0) {
    execv(argv[1], argv + 1);
    std::perror("peak_rss: exec");
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) {
    std::perror("peak_rss: wait");
    return 2;
  }
  std::fprintf(stderr, "peak_rss_kib %ld\n", usage.ru_maxrss);
  if (WIFEXITED(status))
    return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}
