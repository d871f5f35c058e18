#pragma once

#include <QApplication>
#include <QTimer>
#include <chrono>

// The program's event loop, run as main() runs it, but for at most `limit`: a loop still
// running then is ended, so that a test waiting for the program to end fails at once instead of
// hanging until ctest gives up on it.
struct ExecOutcome {
  bool ended;  // by the program itself, within the limit
  int exit_code;
};

inline ExecOutcome ExecWithin(std::chrono::milliseconds limit) {
  bool timed_out = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    timed_out = true;
    QApplication::exit(-1);
  });
  watchdog.start(limit);
  const int exit_code = QApplication::exec();
  return {!timed_out, exit_code};
}
