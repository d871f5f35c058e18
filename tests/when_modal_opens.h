#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

// Watches, for as long as it lives, for the first modal window to open, and runs `inspect` on
// it while that window's own event loop runs. Closes the window afterwards if `inspect` did not
// (a message box with its OK button), so that a failed check inside does not leave the test
// waiting. A modal window that stays open past the wait fails the test and is closed.
class WhenModalOpens {
 public:
  explicit WhenModalOpens(std::function<void(QWidget*)> inspect, int wait_ms = 10'000)
      : inspect_(std::move(inspect)), wait_ms_(wait_ms) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
    waited_.start();
  }
  WhenModalOpens(const WhenModalOpens&) = delete;
  WhenModalOpens& operator=(const WhenModalOpens&) = delete;

  bool Opened() const { return opened_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      if (waited_.elapsed() > wait_ms_) CloseStrayModals();
      return;
    }
    timer_.stop();
    opened_ = true;
    inspect_(modal);
    if (!modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    } else {
      modal->close();
    }
  }

  // A modal window the watch never saw as the active one would block the test for ever.
  void CloseStrayModals() {
    timer_.stop();
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && window->isModal()) {
        QTest::qFail("a modal window opened but was never active", __FILE__, __LINE__);
        window->close();
      }
    }
  }

  std::function<void(QWidget*)> inspect_;
  int wait_ms_;
  QTimer timer_;
  QElapsedTimer waited_;
  bool opened_ = false;
};
