/*
 * Supplies Qt with its own accessible interface for two kinds of window. Once installed, the
 * factory is asked by class name when an object needs an interface, and answers with a ModalWindow
 * for a match. That object adds the modal state and the window's texts to what QAccessibleWidget
 * reports.
 */
#include "ui/accessible_windows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMessageBox>

namespace {

class ModalWindow : public QAccessibleWidget {
 public:
  ModalWindow(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // Read at each query, so it follows the window's current modality.
    state.modal = widget()->isModal();
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return widget()->windowTitle();
    if (const auto* box = qobject_cast<const QMessageBox*>(widget());
        box != nullptr && kind == QAccessible::Value) {
      return box->text();
    }
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* ModalWindowFactory(const QString& class_name, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  // Returning null leaves the object to other factories and Qt's own interfaces.
  if (widget == nullptr || !widget->isWindow()) return nullptr;
  if (class_name == QLatin1String("QMessageBox"))
    return new ModalWindow(widget, QAccessible::AlertMessage);
  if (class_name == QLatin1String("Form2")) return new ModalWindow(widget, QAccessible::Dialog);
  return nullptr;
}

}  // namespace

void InstallAccessibleModalWindows() {
  static const bool installed = [] {
    QAccessible::installFactory(ModalWindowFactory);
    return true;
  }();
  (void)installed;
}
