// Times programs from exec to a fully painted window, and reads their resident memory once
// shown, from outside: an X client watches for new top-level windows and every damage done to
// them, and takes the last damage before the window stays still as the moment it was painted
// (the first damage can be the server clearing the background at map). Runs the program and
// the floor in turn, the order reversed every round, and prints the median of the per-round
// ratios with its quartiles; then counts each one's instructions to that moment with callgrind,
// which are steady where times are not.
//
//   startup_bench RUNS PROGRAM FLOOR    (on an X display, for example under xvfb-run)
//
// Pin it to one core for steadier times: taskset -c 2 startup_bench ...

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kCursorWidth = 4;  // pixels, at any scale up to 2x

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

pid_t Spawn(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for the next X event up to a deadline; false when none came.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
  while (XPending(display) == 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    poll(&descriptor, 1, static_cast<int>(left.count()));
  }
  XNextEvent(display, &event);
  return true;
}

// Starts a command and returns when its windows have stayed undamaged for `quiet`: the time
// from exec to their last damage, and the running process.
std::pair<double, pid_t> RunUntilPainted(Display* display, int damage_event,
                                         const std::vector<std::string>& command,
                                         Clock::duration quiet) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);

  const Clock::time_point started = Clock::now();
  const pid_t pid = Spawn(command);
  std::vector<Damage> damages;
  double last_damage = -1;
  Clock::time_point deadline = started + std::chrono::seconds(120);
  XEvent event;
  while (NextEvent(display, event, deadline)) {
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      damages.push_back(XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty));
    } else if (event.type == damage_event + XDamageNotify) {
      const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
      XDamageSubtract(display, notify.damage, None, None);  // report the next damage too
      // A text cursor blinking in a focused field is no painting of the window.
      if (notify.area.width <= kCursorWidth) continue;
      last_damage = Milliseconds(Clock::now() - started).count();
      deadline = Clock::now() + quiet;
    }
  }
  for (const Damage damage : damages) XDamageDestroy(display, damage);
  XSelectInput(display, root, NoEventMask);
  XSync(display, True);
  return {last_damage, pid};
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

Start Measure(Display* display, int damage_event, const char* program) {
  const auto [milliseconds, pid] =
      RunUntilPainted(display, damage_event, {program}, std::chrono::milliseconds(300));
  const long resident = ResidentKilobytes(pid);
  Stop(pid);
  return {milliseconds, resident};
}

// Instructions from exec to the painted window, as callgrind counts them; -1 without valgrind.
long long Instructions(Display* display, int damage_event, const char* program) {
  char out[] = "/tmp/startup_bench.callgrind.XXXXXX";
  const int file = mkstemp(out);
  if (file < 0) return -1;
  close(file);
  const auto [milliseconds, pid] =
      RunUntilPainted(display, damage_event,
                      {"valgrind", "--tool=callgrind", "--quiet",
                       std::string("--callgrind-out-file=") + out, program},
                      std::chrono::seconds(3));
  Stop(pid);  // callgrind writes its counts as the program ends
  std::ifstream counts(out);
  std::string line;
  long long total = -1;
  while (std::getline(counts, line)) {
    if (line.starts_with("totals:")) total = std::stoll(line.substr(7));
  }
  std::remove(out);
  return milliseconds < 0 ? -1 : total;
}

// Programs make windows that take no damage (input-only ones) or are gone before the watch
// reaches them: nothing to time there.
int IgnoreWindowErrors(Display*, XErrorEvent*) { return 0; }

template <typename T>
T Quantile(std::vector<T> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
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
  XSetErrorHandler(IgnoreWindowErrors);
  const int runs = std::max(1, std::atoi(argv[1]));
  const char* programs[] = {argv[2], argv[3]};
  std::vector<double> times[2], ratios;
  std::vector<long> memory[2];
  for (int run = 0; run < runs; ++run) {
    Start starts[2];
    for (int step = 0; step < 2; ++step) {
      const int which = run % 2 == 0 ? step : 1 - step;  // program first, then floor first
      starts[which] = Measure(display, damage_event, programs[which]);
    }
    for (int which = 0; which < 2; ++which) {
      times[which].push_back(starts[which].milliseconds);
      memory[which].push_back(starts[which].resident_kilobytes);
    }
    ratios.push_back(starts[0].milliseconds / starts[1].milliseconds);
  }
  const long program_kb = Quantile(memory[0], 0.5), floor_kb = Quantile(memory[1], 0.5);
  std::printf("%d rounds, exec to a fully painted window, resident memory once shown (medians):\n",
              runs);
  std::printf("  %-8s %7.1f ms %8ld kB\n", "program", Quantile(times[0], 0.5), program_kb);
  std::printf("  %-8s %7.1f ms %8ld kB\n", "floor", Quantile(times[1], 0.5), floor_kb);
  std::printf("  time: %.2fx the floor's, quartiles %.2fx to %.2fx (goal at most 1.2x)\n",
              Quantile(ratios, 0.5), Quantile(ratios, 0.25), Quantile(ratios, 0.75));
  std::printf("  memory: %+.1f MB over the floor (goal at most +8 MB)\n",
              static_cast<double>(program_kb - floor_kb) / 1024.0);

  const long long program_instructions = Instructions(display, damage_event, programs[0]);
  const long long floor_instructions = Instructions(display, damage_event, programs[1]);
  if (program_instructions > 0 && floor_instructions > 0) {
    std::printf("callgrind, instructions to the painted window:\n");
    std::printf(
        "  program %.1fM, floor %.1fM: %.2fx the floor's (goal at most 1.25x)\n",
        static_cast<double>(program_instructions) / 1e6,
        static_cast<double>(floor_instructions) / 1e6,
        static_cast<double>(program_instructions) / static_cast<double>(floor_instructions));
  } else {
    std::printf("callgrind: not counted (is valgrind installed?)\n");
  }
  XCloseDisplay(display);
  return 0;
}
