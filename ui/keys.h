#pragma once

#include <QKeyEvent>

// Enter or the keypad's Enter with no other modifier: the key that presses the focused button,
// as on Windows.
inline bool IsPlainEnter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
