#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs `inspect` on the first modal window that opens, while its own event loop runs. Closes
// it afterwards if `inspect` did not (a message box with its OK button), so that a failed
// check inside does not leave the test waiting.
inline void WhenModalOpens(std::function<void(QWidget*)> inspect) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    inspect(modal);
    if (!modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    } else {
      modal->close();
    }
  });
  timer->start();
}
