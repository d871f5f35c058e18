#pragma once

#include <QWidget>

// What Qt's own accessibility leaves out, for screen readers:
// - the formula window and the message boxes are modal: a reader then keeps to the window
//   until it closes; message boxes stay alerts, read by their caption and message;
// - a field's text is one run of attributes: Qt reports an empty run at every offset, and
//   Orca, which reads a text run by run, then drops a field's last character;
// - an Announcer is a notification.
void InstallAccessibleWidgets();

// Shows nothing: each Announce has a screen reader speak the text once, whatever has the
// focus, as a reader does not speak a change in a field without it.
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);
  void Announce(const QString& text);
};
