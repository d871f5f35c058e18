// Times programs from their start to the first paint of their window, and reads their
// resident memory once shown, from outside: an X client watches for new top-level windows
// and the first damage done to any of them. Runs each program in turn and prints medians.
//
//   startup_bench RUNS PROGRAM FLOOR    (on an X display, for example under xvfb-run)

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
  double milliseconds;
  long resident_kilobytes;
};

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}

Start Measure(Display* display, int damage_event, const char* program) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);

  const Clock::time_point started = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::vector<Damage> damages;
  double milliseconds = -1;
  while (milliseconds < 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      damages.push_back(XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty));
    } else if (event.type == damage_event + XDamageNotify) {
      milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // shown and settled
  const long resident = ResidentKilobytes(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XSelectInput(display, root, NoEventMask);
  XSync(display, True);
  return {milliseconds, resident};
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: startup_bench RUNS PROGRAM FLOOR\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  int damage_event = 0, damage_error = 0;
  if (display == nullptr || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "startup_bench needs an X display with the DAMAGE extension\n");
    return 1;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<double> times[2];
  std::vector<long> memory[2];
  for (int run = 0; run < runs; ++run) {
    for (int which = 0; which < 2; ++which) {
      const Start start = Measure(display, damage_event, argv[2 + which]);
      times[which].push_back(start.milliseconds);
      memory[which].push_back(start.resident_kilobytes);
    }
  }
  const double program_ms = Median(times[0]), floor_ms = Median(times[1]);
  const long program_kb = Median(memory[0]), floor_kb = Median(memory[1]);
  std::printf("medians of %d runs, start to first paint and resident memory once shown:\n", runs);
  std::printf("  %-12s %7.1f ms %8ld kB\n", "program", program_ms, program_kb);
  std::printf("  %-12s %7.1f ms %8ld kB\n", "floor", floor_ms, floor_kb);
  std::printf(
      "  time %.2fx the floor's (goal at most 1.2x), memory %+.1f MB (goal at most +8 MB)\n",
      program_ms / floor_ms, (program_kb - floor_kb) / 1024.0);
  XCloseDisplay(display);
  return 0;
}
