/*
 * Supplies Qt with accessible interfaces for line edits, announcers and two kinds of window, and
 * declines other objects so that Qt's own handling applies. InstallAccessibleWidgets registers the
 * factory, which picks an interface by class name when Qt asks for one. The interfaces keep no
 * copy of text or state: each query reads the live widget, and edits go straight to it. Announcer
 * is the widget side of the notification role, and speaks by being hidden, renamed and shown.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextBoundaryFinder>
#include <utility>

namespace {

class ModalWindow : public QAccessibleWidget {
 public:
  ModalWindow(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // Read at each query, so it follows a window whose modality changes after the interface was
    // made.
    state.modal = widget()->isModal();
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return widget()->windowTitle();
    // A message box gives its message as its value, beside the caption as its name; other windows
    // fall through to Qt's answer.
    if (const auto* box = qobject_cast<const QMessageBox*>(widget());
        box != nullptr && kind == QAccessible::Value) {
      return box->text();
    }
    return QAccessibleWidget::text(kind);
  }
};

// The piece of a text that holds the character at offset: the character, its word or its
// sentence, or the whole text for a line, a paragraph or no boundary (a field is one line).
std::pair<int, int> PieceAt(const QString& text, int offset,
                            QAccessible::TextBoundaryType boundary) {
  const int length = static_cast<int>(text.size());
  QTextBoundaryFinder::BoundaryType type;
  switch (boundary) {
    case QAccessible::CharBoundary:
      type = QTextBoundaryFinder::Grapheme;
      break;
    case QAccessible::WordBoundary:
      type = QTextBoundaryFinder::Word;
      break;
    case QAccessible::SentenceBoundary:
      type = QTextBoundaryFinder::Sentence;
      break;
    default:
      return {0, length};
  }
  // Offsets outside the text, the cursor's place at its end included, give an empty piece there.
  // This also keeps offset + 1 below within the text.
  if (offset < 0 || offset >= length) return {offset, offset};
  QTextBoundaryFinder finder(type, text);
  // Searching back from one past the offset finds a boundary at the offset itself too. In "12.5"
  // by characters, offset 2 searches back from 3 to 2, then forward to 3: the piece is {2, 3}.
  finder.setPosition(offset + 1);
  const int start = static_cast<int>(finder.toPreviousBoundary());
  finder.setPosition(start);
  const int end = static_cast<int>(finder.toNextBoundary());
  return {start, end};
}

// A resistance field as Qt's own line edit presents it, but for its attributes: one run over
// the whole text.
class Field : public QAccessibleWidget,
              public QAccessibleTextInterface,
              public QAccessibleEditableTextInterface {
 public:
  explicit Field(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

  // The result is a void pointer, so each cast must first move to the right base: with several
  // bases their addresses differ, and the caller casts back blindly.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Edit()->isReadOnly();
    state.readOnly = Edit()->isReadOnly();
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    // Qt's general widget interface doesn't know a line edit's text, so the value is answered
    // here.
    if (kind == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(kind);
  }

  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Value) {
      Edit()->setText(text);
      return;
    }
    QAccessibleWidget::setText(kind, text);
  }

  // Reading.
  QString text(int start, int end) const override { return Edit()->text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  QString attributes(int offset, int* start, int* end) const override {
    (void)offset;
    *start = 0;
    *end = characterCount();
    return QString();
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override {
    // Both ends must be written before the next line reads them.
    std::tie(*start, *end) = PieceAt(Edit()->text(), offset, boundary);
    return text(*start, *end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override {
    // Steps to the character just before the current piece and takes the piece that holds it. With
    // the cursor at the end of "12.5", offset 4, the empty piece starts at 4, so the character at
    // 3, "5", is returned. Whole-text boundaries start at 0 and have nothing before them.
    const int piece_start = PieceAt(Edit()->text(), offset, boundary).first;
    if (piece_start <= 0) {
      *start = *end = 0;
      return QString();
    }
    return textAtOffset(piece_start - 1, boundary, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override {
    // The end of a piece is the offset of the next one's first character: by characters, offset 2
    // in "12.5" leads to "5" at 3.
    const int piece_end = PieceAt(Edit()->text(), offset, boundary).second;
    if (piece_end >= characterCount()) {
      *start = *end = characterCount();
      return QString();
    }
    return textAtOffset(piece_end, boundary, start, end);
  }

  // The cursor and the selection (a line edit has one at most).
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // The ends are already 0 here, so a caller gets defined values even without a selection.
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = Edit()->selectionEnd();
  }
  // Replaces the selection there is, as a line edit can't hold a second.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Edit()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    // QLineEdit takes a start and a length, not an end.
    if (index == 0) Edit()->setSelection(start, end - start);
  }

  // Where the characters are: a magnifier's or a pointer's question.
  QRect characterRect(int offset) const override {
    const QString text = Edit()->text();
    if (offset < 0 || offset >= text.size()) return QRect();
    const QFontMetrics metrics = Edit()->fontMetrics();
    const int width = metrics.horizontalAdvance(text.mid(offset, 1));
    const QRect contents = Edit()->contentsRect();
    // The width comes from the font and the place from MiddleX, so the box is laid around the
    // middle, then moved to screen coordinates.
    const QPoint left(MiddleX(offset) - width / 2,
                      contents.top() + (contents.height() - metrics.height()) / 2);
    return QRect(Edit()->mapToGlobal(left), QSize(width, metrics.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int end) override {
    // The end is brought into view first and the start last, so the start stays visible when the
    // range is wider than the field. The cursor is left at the start.
    Edit()->setCursorPosition(end);
    Edit()->setCursorPosition(start);
  }

  // Editing, each as an edit that Ctrl+Z takes back.
  void deleteText(int start, int end) override {
    // Goes through the selection because setText would clear the undo history.
    Edit()->setSelection(start, end - start);
    Edit()->del();
  }
  void insertText(int offset, const QString& text) override {
    // Moving the cursor also drops a selection, which insert would otherwise replace.
    Edit()->setCursorPosition(offset);
    Edit()->insert(text);
  }
  void replaceText(int start, int end, const QString& text) override {
    Edit()->setSelection(start, end - start);
    Edit()->insert(text);
  }

 private:
  // The cast holds because the constructor accepts nothing but a QLineEdit.
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

  // The middle of the character at offset, where a click goes from before it to after it:
  // the line edit tells where a click puts the cursor, not where it draws a character.
  int MiddleX(int offset) const {
    const int y = Edit()->rect().center().y();
    int low = 0;
    int high = Edit()->width();
    while (low < high) {
      const int x = (low + high) / 2;
      if (Edit()->cursorPositionAt(QPoint(x, y)) > offset)
        high = x;
      else
        low = x + 1;
    }
    return low;
  }
};

// Qt asks with the object's own class name first and then with those of its base classes, so a
// null answer passes the question on, and a subclass is still matched by its base's name. Qt owns
// the interface returned.
QAccessibleInterface* Factory(const QString& class_name, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (class_name == QLatin1String("QLineEdit")) return new Field(static_cast<QLineEdit*>(widget));
  if (class_name == QLatin1String("Announcer"))
    return new QAccessibleWidget(widget, QAccessible::Notification);
  if (!widget->isWindow()) return nullptr;
  if (class_name == QLatin1String("QMessageBox"))
    return new ModalWindow(widget, QAccessible::AlertMessage);
  if (class_name == QLatin1String("Form2")) return new ModalWindow(widget, QAccessible::Dialog);
  return nullptr;
}

}  // namespace

void InstallAccessibleWidgets() {
  // The static's initialiser runs once, so repeated calls don't install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  setFixedSize(0, 0);
  // An explicit hide also keeps the parent's own show from bringing it into view.
  hide();  // until there is something to say
}

// A reader speaks a notification as it comes into view: hidden and shown again, the same
// text is spoken again.
void Announcer::Announce(const QString& text) {
  hide();
  // Renamed while hidden, so a reader told of the show finds the new text.
  setAccessibleName(text);
  show();
}
