/*
 * Drives the formula window through the real main window and checks how it looks, closes, blocks
 * input, scales, speaks to screen readers and is placed. Tests that need the window go through
 * OpenForm2, which clicks the main window's button and runs the test's callback while the dialog
 * is up, so checks on the open window sit inside the callback and checks on what it left behind
 * come after the call. The main window is rebuilt around each test. The placement test is the
 * exception: it calls CentredOnScreen directly with rows of numbers.
 */
#include "ui/form2.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include "tests/offscreen_screens.h"
#include "tests/when_modal_opens.h"
#include "tests/window_test_environment.h"
#include "ui/accessibility.h"
#include "ui/form1.h"
#include "ui/placement.h"

namespace {

QPushButton* CloseButton(QDialog* form2) {
  return form2->findChild<QPushButton*>(QStringLiteral("Command1"));
}

}  // namespace

// QTest runs the private slots as tests, apart from init, cleanup and the _data function, which
// feeds the test of the same name. Helpers and initMain are declared outside that section, so they
// are not run as tests.
class Form2Test : public QObject {
  Q_OBJECT

 public:
  Form2Test() { InstallAccessibleWidgets(); }  // as the program sets it up

 private:
  // Owned here, made anew by init and destroyed by cleanup. The dialogs are its children, so it
  // must outlive them.
  std::unique_ptr<Form1> form1_;

  QAbstractButton* Command(const char* name) const {
    return form1_->findChild<QAbstractButton*>(QString::fromLatin1(name));
  }
  QLineEdit* Field(int number) const {
    return form1_->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
  }
  // Clicks 计算原理 and runs `inspect` while the window is open.
  void OpenForm2(std::function<void(QDialog*)> inspect) {
    // The watcher has to exist before the click, because the click does not return while the
    // dialog is up. A failed check inside the callback returns from the callback alone: the test
    // is marked as failed, but the code after OpenForm2 still runs.
    WhenModalOpens watch([&](QWidget* form2) { inspect(qobject_cast<QDialog*>(form2)); });
    QTest::mouseClick(Command("Command3"), Qt::LeftButton);
    QVERIFY(watch.Opened());  // the click returned only after the window closed
    // A dialog that was merely hidden would still be listed among the children, so this demands
    // that it is destroyed by the time the click returns.
    QVERIFY(form1_->findChildren<Form2*>().isEmpty());
  }

 public:
  // QTEST_MAIN calls this before it constructs the application object, early enough for settings
  // that are read at construction.
  static void initMain() { PinWindowTestEnvironment(); }

 private Q_SLOTS:
  void init() {
    form1_ = std::make_unique<Form1>();
    AttachCalculationPrinciple(*form1_);
    form1_->show();
    // Waiting also ensures that windowHandle() is there for the tests that send input to it or
    // move it to another screen.
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
  }
  void cleanup() { form1_.reset(); }

  void OpensModalAndReturnsWhenClosed();
  void WindowAndButton();
  void ReopeningGivesANewWindowWithTheSamePicture();
  void CloseBoxClosesItToo();
  void EscapeLeavesItOpenEnterPressesTheButton();
  void MainWindowTakesNoInputMeanwhile();
  void PixelsOfThePicture();
  void ScreenReadersHearThePictureAsText();
  void ThePictureFollowsTheScreensScale();
  void OpensOnTheMainWindowsScreen();
  void PlacedWithItsTitleBarOnTheScreen_data();
  void PlacedWithItsTitleBarOnTheScreen();
};

void Form2Test::OpensModalAndReturnsWhenClosed() {
  OpenForm2([&](QDialog* form2) {
    QVERIFY(qobject_cast<Form2*>(form2) != nullptr);
    QCOMPARE(form2->parentWidget(), form1_.get());
    QCOMPARE(form2->windowModality(), Qt::ApplicationModal);
    QTest::mouseClick(CloseButton(form2), Qt::LeftButton);
  });
}

void Form2Test::WindowAndButton() {
  OpenForm2([&](QDialog* form2) {
    QCOMPARE(form2->windowTitle(), QString("Tarvolen 计算原理  -  [编程: Dovrek]"));
    QCOMPARE(form2->size(), QSize(450, 500));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(form2->minimumSize(), form2->maximumSize());
    const Qt::WindowFlags flags = form2->windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowContextHelpButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(form2->windowIcon().availableSizes().contains(QSize(16, 16)));
    QPushButton* close = CloseButton(form2);
    QCOMPARE(close->text(), QString("关闭"));
    QCOMPARE(close->geometry(), QRect(360, 16, 73, 25));
    // The picture behind it is no control: the button is the only one that takes the focus.
    QCOMPARE(form2->findChildren<QAbstractButton*>().size(), 1);
    for (QWidget* child : form2->findChildren<QWidget*>()) {
      QCOMPARE(child->focusPolicy() != Qt::NoFocus, child == close);
    }
    QCOMPARE(form2->focusWidget(), close);
    // With no default button, Enter depends on the focused button's own key handling, which the
    // Enter test below relies on.
    QVERIFY(!close->isDefault() && !close->autoDefault());
    QTest::mouseClick(close, Qt::LeftButton);
  });
}

void Form2Test::ReopeningGivesANewWindowWithTheSamePicture() {
  QImage first, second;
  bool first_destroyed = false;
  OpenForm2([&](QDialog* form2) {
    first = form2->grab().toImage();
    // The flag is a local captured by reference, which is sound because the window is destroyed
    // before OpenForm2 returns. It also proves the second window is new, where comparing addresses
    // would not: a new object may reuse an old address.
    connect(form2, &QObject::destroyed, [&] { first_destroyed = true; });
    QTest::mouseClick(CloseButton(form2), Qt::LeftButton);
  });
  QVERIFY(first_destroyed);
  OpenForm2([&](QDialog* form2) {
    second = form2->grab().toImage();
    QTest::mouseClick(CloseButton(form2), Qt::LeftButton);
  });
  // Two null images compare equal, so without this the comparison would pass even if nothing had
  // been grabbed.
  QVERIFY(!first.isNull());
  QCOMPARE(second, first);
}

void Form2Test::CloseBoxClosesItToo() {
  Field(1)->setText("1");
  Field(5)->setText("x");
  // close() returns true when the close event is accepted, the same event the title bar's box
  // leads to.
  OpenForm2([](QDialog* form2) { QVERIFY(form2->close()); });
  QCOMPARE(Field(1)->text(), QString("1"));
  QCOMPARE(Field(5)->text(), QString("x"));
  for (int number : {2, 3, 4, 6}) QVERIFY(Field(number)->text().isEmpty());
}

void Form2Test::EscapeLeavesItOpenEnterPressesTheButton() {
  OpenForm2([](QDialog* form2) {
    // A QDialog closes on Escape by default, so the key is tried both on the focused button and on
    // the dialog itself.
    QTest::keyClick(CloseButton(form2), Qt::Key_Escape);
    QTest::keyClick(form2, Qt::Key_Escape);
    QVERIFY(form2->isVisible());
    QTest::keyClick(CloseButton(form2), Qt::Key_Space);  // the button itself
    QVERIFY(!form2->isVisible());
  });
  const struct {
    Qt::Key key;
    Qt::KeyboardModifier modifier;
  } kEnters[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
  // Each key needs a fresh window, since its second press closes the one it is tried on. The
  // keypad's Enter carries KeypadModifier, as a real one does, while Shift with either key must
  // leave the window open.
  for (const auto& enter : kEnters) {
    OpenForm2([&](QDialog* form2) {
      QTest::keyClick(CloseButton(form2), enter.key, Qt::ShiftModifier);
      QVERIFY(form2->isVisible());
      QTest::keyClick(CloseButton(form2), enter.key, enter.modifier);  // the focused button
      QVERIFY(!form2->isVisible());
    });
  }
}

void Form2Test::MainWindowTakesNoInputMeanwhile() {
  // Fields 4 to 6 start empty, so any text found there at the end got in while the dialog was
  // open.
  for (int number : {1, 2, 3}) Field(number)->setText(QString::number(number));
  OpenForm2([&](QDialog* form2) {
    // Input as the window system delivers it, to the blocked main window.
    QAbstractButton* command1 = Command("Command1");
    // The overload for a QWindow is used because the one for a QWidget hands the event straight to
    // the widget. Its position is in window coordinates, hence mapTo.
    QTest::mouseClick(form1_->windowHandle(), Qt::LeftButton, {},
                      command1->mapTo(form1_.get(), command1->rect().center()));
    // Focus set from code makes field 4 the target of the digits, should they get past the dialog.
    Field(4)->setFocus();
    for (const char key : {'1', '2', '3'}) QTest::keyClick(form1_->windowHandle(), key);
    QCOMPARE(QApplication::activeModalWidget(), form2);
    QTest::mouseClick(CloseButton(form2), Qt::LeftButton);
  });
  for (int number : {4, 5, 6})
    QVERIFY2(Field(number)->text().isEmpty(), qPrintable(Field(number)->text()));
}

void Form2Test::PixelsOfThePicture() {
  OpenForm2([](QDialog* form2) {
    const QImage image = form2->grab().toImage();
    // Counts the pixels in an area that satisfy a predicate. QRect's bottom() and right() are the
    // last row and column inside it, so the loops include them: {0, 0, 20, 20} covers 0 to 19 both
    // ways, 400 pixels.
    const auto count = [&](QRect area, auto matches) {
      int found = 0;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) found += matches(image.pixelColor(x, y));
      }
      return found;
    };
    const auto white = [](QColor c) { return c == QColor(Qt::white); };
    // Smoothed glyph edges blend into the white ground, so colours are matched by range and the
    // text areas need a minimum count, not an exact one.
    const auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    const auto black = [](QColor c) { return c.red() < 40 && c.green() < 40 && c.blue() < 40; };
    QCOMPARE(image.size(), QSize(450, 500));
    QCOMPARE(count({0, 0, 20, 20}, white), 20 * 20);       // white ground
    QCOMPARE(count({440, 60, 10, 430}, white), 10 * 430);  // the right margin
    QVERIFY(count({0, 15, 300, 25}, blue) > 50);           // the first heading
    QVERIFY(count({30, 50, 250, 150}, black) > 300);       // the first formulas
    QVERIFY(count({0, 420, 450, 70}, blue) > 200);         // the two instructions
    const QColor window = form2->palette().color(QPalette::Window);
    // The picture ends one row short of the window: row 499, the last of 500, shows the window's
    // own colour. The check after it keeps this meaningful, as a white window colour could not be
    // told from the picture's ground.
    QCOMPARE(count({0, 499, 450, 1}, [&](QColor c) { return c == window; }), 450);
    QVERIFY(window != QColor(Qt::white));
  });
}

void Form2Test::ScreenReadersHearThePictureAsText() {
  OpenForm2([](QDialog* form2) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form2);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QVERIFY(window->state().modal);                         // so a screen reader keeps to it
    QCOMPARE(window->text(QAccessible::Value), QString());  // the picture's text is its own
    QStringList names;
    QString description;
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* child = window->child(i);
      names << child->text(QAccessible::Name);
      if (child->role() == QAccessible::Graphic)
        description = child->text(QAccessible::Description);
    }
    QCOMPARE(names, (QStringList{"计算原理", "关闭"}));
    // The description is split first, so each entry must equal a whole line, not just occur within
    // one.
    for (const char* line :
         {"1. 星形电阻转换为三角形电阻:", "R12 = (R1×R2 + R2×R3 + R3×R1) / R3",
          "R31 = (R1×R2 + R2×R3 + R3×R1) / R2",
          "三角形电阻(负载)转换为星形电阻(负载):", "R2 = R23×R12 / (R12 + R23 + R31)",
          "请输入星形负载R3,R2,R1.求出相应的三角形负载:R12,R23,R31;",
          "请输入三角形负载R12,R23,R31;求出相应的星形负载:R3,R2,R1"}) {
      QVERIFY2(description.split('\n').contains(QString(line)), line);
    }
    QCOMPARE(description.count('\n'), 9);  // ten lines, as the picture has
  });
}

void Form2Test::ThePictureFollowsTheScreensScale() {
  QScreen* dense = AddOffscreenScreen("dense", 2.0);
  if (dense == nullptr) QSKIP("the platform has no second screen to move to");
  OpenForm2([dense](QDialog* form2) {
    auto* picture = form2->findChild<QLabel*>("Image1");
    QCOMPARE(picture->pixmap().devicePixelRatio(), 1.0);
    form2->windowHandle()->setScreen(dense);
    // The new ratio may arrive through the event loop, so this retries while events are processed.
    QTRY_COMPARE(picture->pixmap().devicePixelRatio(), 2.0);
    // Sizes here are in device pixels: 902 x 998 at ratio 2 is 451 x 499 in logical ones.
    QCOMPARE(picture->pixmap().size(), QSize(902, 998));
  });
}

// With the main window moved to a second screen, the formula window opens centred on that one.
void Form2Test::OpensOnTheMainWindowsScreen() {
  QScreen* beside = AddOffscreenScreen("beside", 1.0);
  if (beside == nullptr) QSKIP("the platform has no second screen to move to");
  form1_->windowHandle()->setScreen(beside);
  form1_->move(beside->geometry().topLeft() + QPoint(50, 50));
  QTRY_COMPARE(form1_->screen(), beside);
  OpenForm2([beside](QDialog* form2) {
    const QRect available = beside->availableGeometry();
    // Asks that the whole window lie in that screen's free area, not that it be exactly centred.
    QVERIFY2(
        available.contains(form2->geometry()),
        qPrintable(QStringLiteral("opened at %1,%2; the main window's screen is free from %3,%4")
                       .arg(form2->x())
                       .arg(form2->y())
                       .arg(available.x())
                       .arg(available.y())));
    form2->close();
  });
}

void Form2Test::PlacedWithItsTitleBarOnTheScreen_data() {
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QMargins>("frame");
  QTest::addColumn<QPoint>("placed");
  // Left, top, right and bottom: the 31 is the title bar's side. Centring ignores the frame: (1366
  // - 450) / 2 = 458 and (728 - 500) / 2 = 114.
  const QMargins windows_frame(8, 31, 8, 8);
  // 450 x 500 on the free area of 1366 x 768 less a 40-pixel task bar, at each scale.
  QTest::newRow("100 %, centred") << QRect(0, 0, 1366, 728) << windows_frame << QPoint(458, 114);
  // Centring would put the top at about -7, so it is held at 31, leaving room for the title bar.
  // Across, 461 / 2 is cut to 230.
  QTest::newRow("150 %, the title bar kept")
      << QRect(0, 0, 911, 485) << windows_frame << QPoint(230, 31);
  QTest::newRow("200 %, both ways") << QRect(0, 0, 683, 364) << windows_frame << QPoint(116, 31);
  // Centring would give x = -25, so the left edge is held at the frame's 8.
  QTest::newRow("a screen narrower than the window")
      << QRect(0, 0, 400, 364) << windows_frame << QPoint(8, 31);
  // The same offsets as in the 150 % row, added to the area's corner: -1366 + 230 = -1136 and -740
  // + 31 = -709.
  QTest::newRow("150 % on a screen above and left of the first")
      << QRect(-1366, -740, 911, 485) << windows_frame << QPoint(-1136, -709);
  QTest::newRow("a frame not known yet") << QRect(0, 0, 911, 485) << QMargins() << QPoint(230, 0);
}

// A window taller than the free area keeps its title bar, and so 关闭, inside it.
void Form2Test::PlacedWithItsTitleBarOnTheScreen() {
  QFETCH(QRect, available);
  QFETCH(QMargins, frame);
  QFETCH(QPoint, placed);
  // The size must come back unchanged even where the area is too small for it.
  QCOMPARE(CentredOnScreen(QSize(450, 500), available, frame), QRect(placed, QSize(450, 500)));
}

// The class is declared in a .cpp file, so moc's output for it has to be included below.
QTEST_MAIN(Form2Test)
#include "form2_test.moc"
