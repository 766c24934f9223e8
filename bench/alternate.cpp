// alternate: times whole runs of programs, taking turns between them.
//
// Usage: alternate RUNS WARMUP COMMAND ...
//
// Each COMMAND is a program and its arguments in one word list split at
// blanks; the program is looked up in PATH.  Every round runs each
// command once, in one round in the order given and in the next in the
// reverse order, so that a machine that gets busier or quieter during the
// bench weighs on all of them alike.  WARMUP rounds come first and are
// not counted.  The programs' output goes to /dev/null.  For each
// command one line is printed:
//
//   INDEX MEAN MEDIAN MIN     (microseconds, from spawn to reaped)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

static double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: alternate RUNS WARMUP COMMAND ...\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]), warmup = std::atoi(argv[2]);
  std::vector<std::vector<std::string>> words;
  for (int i = 3; i < argc; i++) {
    std::istringstream in(argv[i]);
    words.emplace_back();
    for (std::string w; in >> w;)
      words.back().push_back(w);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

  const size_t count = words.size();
  std::vector<std::vector<double>> times(count);
  for (int round = 0; round < warmup + runs; round++) {
    for (size_t k = 0; k < count; k++) {
      size_t index = round % 2 == 0 ? k : count - 1 - k;
      std::vector<char *> args;
      for (std::string &w : words[index])
        args.push_back(&w[0]);
      args.push_back(nullptr);
      double start = Now();
      pid_t pid;
      if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "alternate: cannot start %s\n", args[0]);
        return 1;
      }
      int status;
      waitpid(pid, &status, 0);
      double took = Now() - start;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "alternate: %s failed\n", args[0]);
        return 1;
      }
      if (round >= warmup)
        times[index].push_back(took);
    }
  }
  for (size_t k = 0; k < count; k++) {
    std::vector<double> &t = times[k];
    std::sort(t.begin(), t.end());
    double sum = 0;
    for (double v : t)
      sum += v;
    std::printf("%zu %.1f %.1f %.1f\n", k, sum / t.size(), t[t.size() / 2], t[0]);
  }
  return 0;
}
