/*
 * Drives a live Form1 window, a converter between star and triangle resistor networks, through
 * synthetic mouse and keyboard events, then checks what a user would see, type or hear. Qt Test
 * builds a fresh window before each test function and each data row and destroys it afterwards, so
 * field texts, focus and undo history do not carry over. Application-wide settings such as
 * palette, font, style, locale and translators do carry over, so tests that change them put them
 * back. Controls are found by object name, and the six fields are handled as two groups of three.
 * Tests that expect a message box install a watcher before the click, and tests of the program's
 * end run the event loop with a time limit.
 */
#include "ui/form1.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "tests/exec_watchdog.h"
#include "tests/offscreen_screens.h"
#include "tests/when_modal_opens.h"
#include "tests/window_test_environment.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/pictures.h"
#include "ui/qt_translations.h"

using namespace std::chrono_literals;

namespace {

// The order matters: indexes 0 to 2 are the star fields in Frame1 and 3 to 5 the triangle fields
// in Frame2. Fill and Texts take 0 or 3 as the start of a group.
const QStringList kFields{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};

// The middles of the lines drawn under the fields, in window pixels: the upside-down Y in
// Frame1 (Line4 to Line6), the triangle in Frame2 (Line1 to Line3).
const QList<QPoint> kLineMiddles{{96, 152},  {88, 164},  {104, 164},
                                 {408, 160}, {392, 160}, {400, 168}};

// Whether a line passes through a point: black there or in a pixel next to it.
bool InkNear(const QImage& image, QPoint point) {
  // Looks at the 3 by 3 block around the point, so a line may be one pixel off in either
  // direction. The match is for pure black, and an antialiased grey pixel does not count.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (image.pixelColor(point + QPoint(dx, dy)) == QColor(Qt::black)) return true;
    }
  }
  return false;
}

// The columns inside a field's frame that hold ink darker than mid-grey, as [first, last].
QPair<int, int> InkColumns(const QImage& image) {
  // The outermost 3 pixels on each side are skipped so that the field's border is not taken for
  // text. With no ink inside, the result is {width, -1}, a first column behind the last, which
  // fails the position checks of the callers.
  constexpr int kFrame = 3;
  int first = image.width(), last = -1;
  for (int y = kFrame; y < image.height() - kFrame; ++y) {
    for (int x = kFrame; x < image.width() - kFrame; ++x) {
      if (qGray(image.pixel(x, y)) < 128) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

// The darkest pixel of an area of a grab.
int DarkestGrey(const QImage& image, const QRect& area) {
  // Starts at white, so an empty area gives 255. QRect's bottom() and right() are the last row and
  // column inside the area, hence the <= in both loops. The area is in image pixels, which match
  // window coordinates on a 1x screen.
  int darkest = 255;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x)
      darkest = std::min(darkest, qGray(image.pixel(x, y)));
  }
  return darkest;
}

// A dark colour scheme as qt6ct's "darker" or Adwaita-dark gives: light text on dark ground.
QPalette DarkPalette() {
  // Starts from the default palette and replaces six roles. setColor without a colour group sets
  // the active, inactive and disabled groups alike, so the result does not depend on which window
  // is active.
  QPalette dark;
  for (const auto& [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
           {QPalette::Window, QColor(45, 45, 45)},
           {QPalette::WindowText, QColor(230, 230, 230)},
           {QPalette::Base, QColor(30, 30, 30)},
           {QPalette::Text, QColor(230, 230, 230)},
           {QPalette::Button, QColor(60, 60, 60)},
           {QPalette::ButtonText, QColor(230, 230, 230)}}) {
    dark.setColor(role, colour);
  }
  return dark;
}

}  // namespace

// The fixture for the window tests. Qt Test runs the private slots in the order they are declared,
// calls init and cleanup around each run, and feeds a test from the slot of the same name ending
// in _data.
class Form1Test : public QObject {
  Q_OBJECT

 public:
  // Runs once, after QTEST_MAIN has made the application and before init builds the first window.
  Form1Test() { InstallAccessibleWidgets(); }  // as the program sets it up

 private:
  // Owned here and replaced for each run; empty between cleanup and the next init. Pointers taken
  // from Control, Field or Button are valid only within one run.
  std::unique_ptr<Form1> form_;

  // Searches the whole tree below the window, so a control inside a frame is found by its name
  // alone. An unknown name aborts the whole run through qFatal: QVERIFY leaves its function with a
  // bare return, which a helper that returns a value cannot use.
  QWidget* Control(const QString& name) const {
    auto* control = form_->findChild<QWidget*>(name);
    if (control == nullptr) qFatal("no control %s", qPrintable(name));
    return control;
  }
  // The cast gives null when the named control is of another class, and callers use the result
  // unchecked, so pass only names of line edits.
  QLineEdit* Field(const QString& name) const { return qobject_cast<QLineEdit*>(Control(name)); }
  QAbstractButton* Button(const QString& name) const {
    return qobject_cast<QAbstractButton*>(Control(name));
  }
  // Writes texts[i] into field first + i, so first plus the number of texts may not exceed 6.
  // setText also clears a field's undo history, which makes the filled text the state that undo
  // can go back to.
  void Fill(const QStringList& texts, int first) {
    for (int i = 0; i < texts.size(); ++i) Field(kFields[first + i])->setText(texts[i]);
  }
  // Reads one group of three, with first being 0 for the star or 3 for the triangle.
  QStringList Texts(int first) const {
    QStringList texts;
    for (int i = first; i < first + 3; ++i) texts << Field(kFields[i])->text();
    return texts;
  }
  // Clicks the middle of the button. When the click opens a message box that runs its own event
  // loop, this returns only after the box has closed, so a watcher has to be in place beforehand.
  void Click(const QString& name) { QTest::mouseClick(Button(name), Qt::LeftButton); }

 public:
  // Static because Qt Test calls it from main before the application object exists, which is the
  // moment for settings that the application reads as it starts.
  static void initMain() { PinWindowTestEnvironment(); }

 private Q_SLOTS:
  // Waits until the window is really on the screen, since visibility, focus and grabs are checked
  // right after. If the wait fails, Qt Test skips the test body for this run.
  void init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void ControlTable_data();
  void ControlTable();
  void UnitLabelsSizeToTheirText();
  void WindowIsFixedAndNamed();
  void TabFollowsTheTabColumn();
  void Conversion_data();
  void Conversion();
  void ForthAndBack();
  void BlankFieldShowsTheMessage_data();
  void BlankFieldShowsTheMessage();
  void OkHasNoPictureWhereTheStyleAsksForOne();
  void EnterConvertsNothing();
  void EnterPressesTheFocusedButton_data();
  void EnterPressesTheFocusedButton();
  void ResultsCanBeUndone();
  void LongTextsAreKept();
  void ColoursOfTheWindow();
  void LinesAreDrawnOnTheFrames();
  void DarkSchemeLeavesTheFramesReadable_data();
  void DarkSchemeLeavesTheFramesReadable();
  void CaptionsFitAtEveryDesktopFontSize_data();
  void CaptionsFitAtEveryDesktopFontSize();
  void WideResultsShowTheirLeadingDigits();
  void TextsWiderThanTheirFieldShowInTheToolTip();
  void ScreenReadersHearTheControlsAndNoDecoration();
  void MovingToADenseScreenPicksThe2xGlyphs();
  void FieldsUseASongFont();
  void ArrowButtonsShowArrowAndCaption();
  void ArrowsStayCrispAtEveryScale_data();
  void ArrowsStayCrispAtEveryScale();
  void AccessibleNames();
  void ConversionsAreToldToScreenReaders();
  void AFieldIsOneRunOfTextToScreenReaders();
  void PicturesComeAtTwiceTheSizeForDenseScreens();
  void OkSpeaksTheUsersLanguage();
  void ApplicationSetUpAsTheProgramEntryDoes();
  void Command3IsOnlyAConnectionPoint();
  void Command4EndsTheProgram();
  void CloseBoxEndsTheProgram();
};

// Each row is named after the control it describes, and ControlTable uses that name to find it.
// Positions are relative to the parent: Text1 at (56, 24) in Frame1 at (8, 8) stands at (64, 32)
// in the window, the offset that the pixel tests add by hand.
void Form1Test::ControlTable_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("text");
  // Twips divided by 15.
  const auto row = [](const char* name, const char* kind, const char* parent, QRect geometry,
                      const char* text) {
    QTest::newRow(name) << QString(kind) << QString(parent) << geometry << QString(text);
  };
  row("Frame1", "QGroupBox", "Form1", {8, 8, 177, 169}, "星形");
  row("Frame2", "QGroupBox", "Form1", {296, 8, 185, 169}, "三角形");
  row("Command4", "QPushButton", "Form1", {192, 8, 97, 25}, "退出");
  row("Command3", "QPushButton", "Form1", {192, 40, 97, 41}, "计算原理");
  row("Command1", "QToolButton", "Form1", {192, 88, 97, 41}, "星形到三角形");
  row("Command2", "QToolButton", "Form1", {192, 136, 97, 41}, "三角形到星形");
  row("Image1", "QLabel", "Frame1", {8, 24, 30, 30}, "");
  row("Image2", "QLabel", "Frame1", {8, 64, 30, 30}, "");
  row("Image3", "QLabel", "Frame1", {8, 104, 30, 30}, "");
  row("Label1", "QLabel", "Frame1", {40, 32, 17, 17}, "=");
  row("Label2", "QLabel", "Frame1", {40, 72, 17, 17}, "=");
  row("Label3", "QLabel", "Frame1", {40, 112, 17, 17}, "=");
  row("Text1", "QLineEdit", "Frame1", {56, 24, 81, 25}, "");
  row("Text2", "QLineEdit", "Frame1", {56, 64, 81, 25}, "");
  row("Text3", "QLineEdit", "Frame1", {56, 104, 81, 25}, "");
  row("Image4", "QLabel", "Frame2", {8, 24, 30, 30}, "");
  row("Image5", "QLabel", "Frame2", {8, 64, 30, 30}, "");
  row("Image6", "QLabel", "Frame2", {8, 104, 30, 30}, "");
  // The triangle's equals signs have 9 px against the star's 17 px, which makes them the tight
  // case in CaptionsFitAtEveryDesktopFontSize.
  row("Label4", "QLabel", "Frame2", {40, 32, 9, 9}, "=");
  row("Label5", "QLabel", "Frame2", {40, 72, 9, 9}, "=");
  row("Label6", "QLabel", "Frame2", {40, 112, 9, 9}, "=");
  row("Text4", "QLineEdit", "Frame2", {56, 24, 89, 25}, "");
  row("Text5", "QLineEdit", "Frame2", {56, 64, 89, 25}, "");
  row("Text6", "QLineEdit", "Frame2", {56, 104, 89, 25}, "");
}

void Form1Test::ControlTable() {
  QFETCH(QString, kind);
  QFETCH(QString, parent);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  QWidget* control = Control(QTest::currentDataTag());
  // Compares class names along the inheritance chain, so a subclass of the listed Qt class passes
  // as well.
  QVERIFY(control->inherits(kind.toLatin1()));
  QCOMPARE(control->parentWidget()->objectName(), parent);
  QCOMPARE(control->geometry(), geometry);
  QVERIFY(control->isVisible());
  // The table has one text column for several kinds of control. The casts pick the property that
  // holds it: a title for frames, a text for buttons and labels.
  if (auto* frame = qobject_cast<QGroupBox*>(control)) QCOMPARE(frame->title(), text);
  if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), text);
  if (auto* label = qobject_cast<QLabel*>(control)) {
    QCOMPARE(label->text(), text);
    // Labels stay out of the tab order, which TabFollowsTheTabColumn relies on.
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    if (text.isEmpty()) QVERIFY(!label->pixmap().isNull());  // the glyphs are pictures
  }
  if (auto* field = qobject_cast<QLineEdit*>(control)) {
    QVERIFY(field->text().isEmpty());
    QCOMPARE(field->alignment(), Qt::AlignRight | Qt::AlignVCenter);
  }
}

// The unit labels are not in the control table because their size depends on the installed font.
// Only their position is fixed; the size has to equal what the label asks for with its text.
void Form1Test::UnitLabelsSizeToTheirText() {
  const struct {
    const char* name;
    QPoint position;
  } units[] = {{"Label10", {144, 32}}, {"Label11", {144, 72}}, {"Label12", {144, 112}},
               {"Label7", {152, 32}},  {"Label8", {152, 72}},  {"Label9", {152, 112}}};
  for (const auto& unit : units) {
    auto* label = qobject_cast<QLabel*>(Control(unit.name));
    QCOMPARE(label->text(), QString("KΩ"));
    QCOMPARE(label->pos(), unit.position);
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pointSizeF(), 12.0);
  }
}

void Form1Test::WindowIsFixedAndNamed() {
  QCOMPARE(form_->windowTitle(), QString("Tarvolen V1.1  -  [编程: Dovrek]"));
  QCOMPARE(form_->size(), QSize(491, 186));
  // Equal minimum and maximum sizes are what keeps the user from resizing the window; the size
  // check above would pass for a resizable one too.
  QCOMPARE(form_->minimumSize(), form_->maximumSize());
  const Qt::WindowFlags flags = form_->windowFlags();
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!form_->windowIcon().isNull());
  QCOMPARE(form_->windowIcon().availableSizes().contains(QSize(16, 16)), true);
  QCOMPARE(form_->windowIcon().availableSizes().contains(QSize(32, 32)), true);
}

void Form1Test::TabFollowsTheTabColumn() {
  // Without an active window QApplication::focusWidget() is null, so activation has to come first.
  // Focus then falls on Text1, the start of the order below.
  QApplication::setActiveWindow(form_.get());
  QCOMPARE(QApplication::focusWidget(), Control("Text1"));
  // The buttons are visited by number, not from top to bottom: Command4 stands highest in the
  // window but comes last. The closing Text1 and Text2 show that Tab wraps round and goes on in
  // the same order.
  const QStringList order{"Text2",    "Text3",    "Text4",    "Text5", "Text6", "Command1",
                          "Command2", "Command3", "Command4", "Text1", "Text2"};
  for (const QString& next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), next);
  }
}

void Form1Test::Conversion_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("source");
  QTest::addColumn<QStringList>("written");
  // From star to triangle, the sum of the pairwise products is divided by the opposite resistor.
  // For 1, 2, 3 the sum is 2 + 6 + 3 = 11, which gives 11 / 3 = 3.67, 11 / 1 = 11.00 and 11 / 2 =
  // 5.50 for R12, R23 and R31.
  QTest::newRow("1 2 3") << "Command1" << QStringList{"1", "2", "3"}
                         << QStringList{"3.67", "11.00", "5.50"};
  // Negative values are computed like others: -2 + 6 - 3 = 1, divided by 3, -1 and 2.
  QTest::newRow("negative") << "Command1" << QStringList{"-1", "2", "3"}
                            << QStringList{"0.33", "-1.00", "0.50"};
  // A unit after the number is ignored, not applied as a factor: 2.2 and 4.7 with 1 give 10.34 +
  // 4.7 + 2.2 = 17.24, and 17.24 / 2.2 = 7.84.
  QTest::newRow("units typed") << "Command1" << QStringList{"2.2k", "4.7KΩ", "1"}
                               << QStringList{"17.24", "7.84", "3.67"};
  // Full-width digits, as a Chinese input method can produce them, count as the plain ones and
  // give the results of the first row.
  QTest::newRow("full-width") << "Command1" << QStringList{"１", "２", "３"}
                              << QStringList{"3.67", "11.00", "5.50"};
  // From triangle to star, the product of the two adjacent sides is divided by the sum of all
  // three. The sum is 20.17, so R1 = 3.67 * 5.50 / 20.17 = 1.0007, shown as 1.00. The rounding of
  // the inputs disappears in two decimals.
  QTest::newRow("back") << "Command2" << QStringList{"3.67", "11.00", "5.50"}
                        << QStringList{"1.00", "2.00", "3.00"};
  // Text without a number counts as 0 and is not treated as blank. The sum is then 0 + 2 + 3 = 5,
  // both products with R12 are 0, and R3 = 2 * 3 / 5 = 1.20.
  QTest::newRow("no number") << "Command2" << QStringList{"abc", "2", "3"}
                             << QStringList{"0.00", "0.00", "1.20"};
}

void Form1Test::Conversion() {
  QFETCH(QString, button);
  QFETCH(QStringList, source);
  QFETCH(QStringList, written);
  const int first_source = button == "Command1" ? 0 : 3;
  // The group that is not the source: 3 - 0 = 3 for Command1 and 3 - 3 = 0 for Command2.
  const int first_target = 3 - first_source;
  Fill(source, first_source);
  // Text in the target fields beforehand shows that a conversion replaces what is there, not only
  // fills blanks.
  Fill({"old", "old", "old"}, first_target);
  QApplication::setActiveWindow(form_.get());
  Click(button);
  QCOMPARE(Texts(first_target), written);
  // The source keeps the text exactly as typed, with units and full-width digits, and is not
  // rewritten as the parsed number.
  QCOMPARE(Texts(first_source), source);
  QCOMPARE(QApplication::focusWidget(), Control(button));
  for (const QString& name : kFields) QVERIFY(!Field(name)->hasSelectedText());
}

// A conversion starts from the two-decimal texts in the fields, not from remembered exact values.
// R1 comes out as 1.2064 / 54.37 = 0.0222 and is shown as 0.02. Going back, 0.02 + 1.11 + 0.0222 =
// 1.1522 is divided by 0.02, so R23 becomes 57.61 and not the 52.17 it began as.
void Form1Test::ForthAndBack() {
  Fill({"1.04", "52.17", "1.16"}, 3);
  Click("Command2");
  QCOMPARE(Texts(0), (QStringList{"0.02", "1.00", "1.11"}));
  Click("Command1");
  QCOMPARE(Texts(3), (QStringList{"1.04", "57.61", "1.15"}));
}

void Form1Test::BlankFieldShowsTheMessage_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("star");
  QTest::addColumn<QStringList>("triangle");
  QTest::addColumn<QString>("message");
  // A field holding only spaces counts as blank. The triangle's texts are no numbers, which shows
  // that only the source group is examined and that the other one is left alone.
  QTest::newRow("R2 spaces") << "Command1" << QStringList{"1", "   ", "3"}
                             << QStringList{"a", "b", "c"} << "请填写星形的每个电阻值！";
  QTest::newRow("star empty") << "Command1" << QStringList{"", "", ""} << QStringList{"1", "2", "3"}
                              << "请填写星形的每个电阻值！";
  QTest::newRow("triangle") << "Command2" << QStringList{"1", "2", "3"} << QStringList{"4", "", "6"}
                            << "请填写三角形的每个电阻值！";
  // The fields are filled, so the blank check passes and the calculation itself fails: the sum is
  // 0 + 6 + 0 = 6, and R23 would be 6 / 0. The blank target fields play no part.
  QTest::newRow("zero divisor") << "Command1" << QStringList{"0", "2", "3"}
                                << QStringList{"", "", ""}
                                << "无法换算：除数为零或数值超出范围，请检查电阻值！";
}

void Form1Test::BlankFieldShowsTheMessage() {
  QFETCH(QString, button);
  QFETCH(QStringList, star);
  QFETCH(QStringList, triangle);
  QFETCH(QString, message);
  Fill(star, 0);
  Fill(triangle, 3);
  QApplication::setActiveWindow(form_.get());
  // Has to exist before the click, which does not return while the box is open. A failed check
  // inside the callback leaves only the callback, and the failure is still recorded for the test.
  // The captured message outlives the watcher.
  WhenModalOpens watch([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    QVERIFY(box != nullptr);
    QCOMPARE(box->windowTitle(), QString("Mervane"));
    QCOMPARE(box->text(), message);
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    // A single button leaves no choice to make: the box informs and does not ask.
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButton(box->buttons().front()), QMessageBox::Ok);
    QVERIFY(box->buttons().front()->icon().isNull());  // its label alone, on every platform
    QVERIFY(box->isModal());
    QCOMPARE(box->parentWidget(), form_.get());
    // Announced as an alert, under its caption, with the message as what it says.
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(heard->role(), QAccessible::AlertMessage);
    QCOMPARE(heard->text(QAccessible::Name), QString("Mervane"));
    QCOMPARE(heard->text(QAccessible::Value), message);
    QCOMPARE(heard->text(QAccessible::Description), QString());  // the message said once
    QVERIFY(heard->state().modal);
  });
  Click(button);
  QVERIFY(watch.Opened());
  // A conversion that ends in a message writes nothing, not even those results that could have
  // been computed.
  QCOMPARE(Texts(0), star);
  QCOMPARE(Texts(3), triangle);
  QCOMPARE(form_->focusWidget(), Control(button));  // focus once the window is active again
}

// GNOME's and KDE's styles put a picture on dialog buttons; the message box's OK keeps its
// label alone there too.
void Form1Test::OkHasNoPictureWhereTheStyleAsksForOne() {
  class ButtonsWithIcons : public QProxyStyle {
   public:
    ButtonsWithIcons() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
      // Forces the hint for each dialog button box, whatever the base style answers; other hints
      // pass through to Fusion.
      if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
      return QProxyStyle::styleHint(hint, option, widget, returned);
    }
  };
  // The application takes ownership of the style and deletes it when the guard below sets Fusion
  // again, so nothing here deletes it. The guard also runs when a check returns early.
  QApplication::setStyle(new ButtonsWithIcons);
  const auto restore = qScopeGuard([] { QApplication::setStyle(QStringLiteral("Fusion")); });
  // An ordinary message box does get a picture under this style. Without this check the test could
  // pass merely because the style has no effect.
  QMessageBox probe(QMessageBox::NoIcon, "", "", QMessageBox::Ok);
  QVERIFY2(!probe.button(QMessageBox::Ok)->icon().isNull(), "the style gives OK no picture");

  // Set only at the end of the callback. It stays false when no box opens and when a check inside
  // returns early.
  bool inspected = false;
  WhenModalOpens watch([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    QVERIFY(box != nullptr);
    QVERIFY(box->button(QMessageBox::Ok)->icon().isNull());
    inspected = true;
  });
  Click("Command1");  // the star fields are blank
  QVERIFY(inspected);
}

void Form1Test::EnterConvertsNothing() {
  Fill({"1", "2", "3"}, 0);
  // No button is pressed by Enter in a field, not even as a default button.
  std::vector<std::pair<const char*, std::unique_ptr<QSignalSpy>>> clicks;
  // Each button gets its own spy. The spies are held by pointer because a QSignalSpy is a QObject
  // and cannot be moved into a vector.
  for (const char* name : {"Command1", "Command2", "Command3", "Command4"}) {
    clicks.emplace_back(name,
                        std::make_unique<QSignalSpy>(qobject_cast<QAbstractButton*>(Control(name)),
                                                     &QAbstractButton::clicked));
  }
  QApplication::setActiveWindow(form_.get());
  Field("Text3")->setFocus();
  // The callback has nothing to do; the watcher is here to report whether a box opened at all.
  WhenModalOpens watch([](QWidget*) {});
  // Return on the main block and Enter on the keypad are separate key codes in Qt, so both are
  // tried.
  QTest::keyClick(Field("Text3"), Qt::Key_Return);
  QTest::keyClick(Field("Text3"), Qt::Key_Enter);
  // What the keys set off directly or through posted events has run by now; a button pressed
  // with an animated click shows as down until it lets go.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QVERIFY(!watch.Opened());
  QCOMPARE(Texts(3), (QStringList{"", "", ""}));
  // Inside the loop, clicks is the spy of one button and hides the vector of the same name.
  for (const auto& [name, clicks] : clicks) {
    QVERIFY2(clicks->isEmpty(), name);
    QVERIFY2(!qobject_cast<QAbstractButton*>(Control(name))->isDown(), name);
  }
}

void Form1Test::EnterPressesTheFocusedButton_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
  // A real keypad sends its Enter with the keypad modifier set, so a handler that compares
  // modifiers has to accept it; the row sends the key that way.
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void Form1Test::EnterPressesTheFocusedButton() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QApplication::setActiveWindow(form_.get());
  // Sets the focus first, so the key arrives as it would for a user who has tabbed to the button.
  const auto press = [&](const char* name) {
    Control(name)->setFocus();
    QTest::keyClick(Control(name), Qt::Key(key), modifiers);
  };
  Fill({"1", "2", "3"}, 0);
  press("Command1");
  QCOMPARE(Texts(3), (QStringList{"3.67", "11.00", "5.50"}));
  // Equal sides give a result that is easy to check: 30 * 30 / 90 = 10.00 for each star resistor.
  Fill({"30", "30", "30"}, 3);
  press("Command2");
  QCOMPARE(Texts(0), (QStringList{"10.00", "10.00", "10.00"}));
  QSignalSpy formulas(form_.get(), &Form1::Command3Clicked);
  press("Command3");
  QCOMPARE(formulas.count(), 1);
  // Shift+Enter is not Enter.
  Control("Command3")->setFocus();
  // The count stays at 1 from the press before, so a second signal here would show that the
  // modifier was ignored.
  QTest::keyClick(Control("Command3"), Qt::Key(key), modifiers | Qt::ShiftModifier);
  QCOMPARE(formulas.count(), 1);
  // A default push button would also react to Enter pressed in a field, which EnterConvertsNothing
  // rules out. Command1 and Command2 are tool buttons and have no such property.
  for (const char* name : {"Command3", "Command4"})
    QVERIFY2(!qobject_cast<QPushButton*>(Control(name))->isDefault(), name);
}

// A conversion writes its results as edits: Ctrl+Z in a result field brings back what was
// there, and a second Ctrl+Y writes the result again.
void Form1Test::ResultsCanBeUndone() {
  // setText resets the history, so "9" is the oldest state that undo can reach; Text5 starts blank
  // for the second half of the test.
  Field("Text4")->setText("9");
  Field("Text5")->clear();
  Fill({"1", "2", "3"}, 0);
  Click("Command1");
  QLineEdit* result = Field("Text4");
  QCOMPARE(result->text(), QString("3.67"));
  QVERIFY(!result->hasSelectedText());
  // The cursor goes to the start so that a result too wide for the field shows its leading digits;
  // see WideResultsShowTheirLeadingDigits.
  QCOMPARE(result->cursorPosition(), 0);
  // One Ctrl+Z has to be enough: removing the old text and writing the new one count as a single
  // step. Were they two, the field would be blank here.
  QTest::keyClick(result, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(result->text(), QString("9"));
  QTest::keyClick(result, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(result->text(), QString("3.67"));
  QTest::keyClick(Field("Text5"), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Field("Text5")->text(), QString());
}

void Form1Test::LongTextsAreKept() {
  // 300,001 characters with the number 2 in the middle, far beyond the 32,767 at which a QLineEdit
  // cuts texts off by default. FieldsUseASongFont checks the raised limit itself.
  const QString spaced = QString(150'000, ' ') + "2" + QString(150'000, ' ');
  const QString digits = "3." + QString(200'000, '0');
  Field("Text1")->setText("1");
  Field("Text2")->setText(spaced);
  Field("Text3")->clear();
  Field("Text3")->insert(digits);  // as a paste does
  QCOMPARE(Field("Text2")->text().size(), spaced.size());
  QCOMPARE(Field("Text3")->text().size(), digits.size());
  Click("Command1");
  // The same results as for a plain 1, 2, 3: the surrounding spaces and the 200,000 zeros after
  // the point do not change the numbers.
  QCOMPARE(Texts(3), (QStringList{"3.67", "11.00", "5.50"}));
  QCOMPARE(Field("Text2")->text(), spaced);
}

void Form1Test::ColoursOfTheWindow() {
  const QImage image = form_->grab().toImage();
  // Coordinates are window pixels, so points inside a frame are written as the frame's offset plus
  // the position within it: 8 + 100 is column 100 of Frame1.
  const auto colour = [&](int x, int y) { return image.pixelColor(x, y).rgb(); };
  QCOMPARE(colour(2, 2), QColor(0, 192, 0).rgb());                 // the window, outside the frames
  QCOMPARE(colour(190, 180), QColor(0, 192, 0).rgb());             // between the frames
  QCOMPARE(colour(8 + 170, 8 + 3), QColor(255, 128, 255).rgb());   // the caption band
  QCOMPARE(colour(8 + 100, 8 + 60), QColor(255, 128, 255).rgb());  // inside Frame1
  QCOMPARE(colour(296 + 180, 8 + 160), QColor(255, 128, 255).rgb());  // Frame2's corner
  QCOMPARE(colour(8 + 56 + 10, 8 + 24 + 12),
           QApplication::palette().color(QPalette::Base).rgb());  // inside Text1
  // The caption 星形 is antialiased: its strongest pixel lies between the pink and pure blue,
  // with the blue channel full and red and green in the pink's two-to-one proportion.
  QColor strongest = QColor(255, 128, 255);
  // Goes over the caption's area and keeps the pixel with the least red, as the pink has red 255
  // and the blue has 0. A pixel half covered by a stroke is about (128, 64, 255), which keeps red
  // at twice green, as in the pink (255, 128, 255).
  for (int x = 8; x < 8 + 40; ++x) {
    for (int y = 8; y < 8 + 16; ++y) {
      if (image.pixelColor(x, y).red() < strongest.red()) strongest = image.pixelColor(x, y);
    }
  }
  QVERIFY2(strongest.red() < 128, qPrintable(strongest.name()));  // more caption than pink
  QVERIFY2(strongest.blue() >= 250, qPrintable(strongest.name()));
  QVERIFY2(std::abs(strongest.red() - 2 * strongest.green()) <= 8, qPrintable(strongest.name()));
  bool glyph_purple = false;
  // The area of Image1: 8 + 8 = 16 across and 8 + 24 = 32 down, 30 pixels each way. One pixel of
  // the exact purple is enough to show that the picture is drawn.
  for (int x = 16; x < 46; ++x) {
    for (int y = 32; y < 62; ++y) glyph_purple |= colour(x, y) == QColor(126, 4, 104).rgb();
  }
  QVERIFY(glyph_purple);
}

void Form1Test::LinesAreDrawnOnTheFrames() {
  const QImage image = form_->grab().toImage();
  for (const QPoint middle : kLineMiddles) {
    QVERIFY2(InkNear(image, middle), qPrintable(QString("%1, %2").arg(middle.x()).arg(middle.y())));
  }
  // Window point (96, 148), a little above the stem's middle in kLineMiddles. It is compared
  // exactly, without InkNear's tolerance, and 12 pixels to the right the frame's pink has to show.
  QCOMPARE(image.pixelColor(8 + 88, 8 + 140), QColor(Qt::black));       // the stem between them
  QCOMPARE(image.pixelColor(8 + 100, 8 + 140), QColor(255, 128, 255));  // beside it
}

// The frames stay pink on a dark scheme, so what is drawn on them stays black; the fields follow
// the scheme.
void Form1Test::DarkSchemeLeavesTheFramesReadable_data() {
  QTest::addColumn<bool>("while_open");
  QTest::newRow("dark from the start") << false;
  QTest::newRow("dark while the window is open") << true;
}

void Form1Test::DarkSchemeLeavesTheFramesReadable() {
  // The palette changes either before the window is built or after it is shown. Colours taken over
  // once in a constructor would pass the first case, and only the second shows whether they follow
  // a later change.
  QFETCH(bool, while_open);
  const QPalette standard = QApplication::palette();
  // The palette belongs to the whole application and would otherwise colour the windows of later
  // tests. The guard is declared before the window, so the window is gone by the time the palette
  // is restored.
  const auto restore = qScopeGuard([&standard] { QApplication::setPalette(standard); });
  if (!while_open) QApplication::setPalette(DarkPalette());
  Form1 dark;
  dark.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dark));
  if (while_open) {
    QApplication::setPalette(DarkPalette());
    QCoreApplication::sendPostedEvents();  // the change reaches windows as a posted event
  }
  dark.findChild<QLineEdit*>("Text1")->setText("4.7");
  const QImage image = dark.grab().toImage();

  for (const QPoint middle : kLineMiddles) QVERIFY(InkNear(image, middle));
  // An equals sign and a unit label from each frame.
  for (const char* name : {"Label1", "Label4", "Label10", "Label7"}) {
    auto* label = dark.findChild<QLabel*>(name);
    // A label's own position is relative to its frame, while the grab is of the whole window, so
    // the corner is mapped to window coordinates.
    const QRect area(label->mapTo(&dark, QPoint(0, 0)), label->size());
    // Black ink, however smoothed its edges are: light ink leaves nothing darker than the pink
    // (191).
    QVERIFY2(DarkestGrey(image, area) < 120, name);
  }
  auto* field = dark.findChild<QLineEdit*>("Text1");
  // Four pixels in from the corner is past the field's border and clear of the right-aligned text.
  const QPoint inside = field->mapTo(&dark, QPoint(4, 4));
  QCOMPARE(image.pixelColor(inside), QColor(30, 30, 30));  // the scheme's own field ground
  QCOMPARE(field->palette().color(QPalette::Text), QColor(230, 230, 230));
  QCOMPARE(field->palette().color(QPalette::Window), QColor(45, 45, 45));  // its frame's shades
}

void Form1Test::CaptionsFitAtEveryDesktopFontSize_data() {
  QTest::addColumn<int>("points");
  for (const int points : {9, 12, 16}) QTest::addRow("%d pt", points) << points;
}

void Form1Test::CaptionsFitAtEveryDesktopFontSize() {
  // Without fonts the metrics mean nothing, so the test is skipped and not failed.
  if (QFontDatabase::families().isEmpty()) QSKIP("the platform has no fonts to measure text in");
  QFETCH(int, points);
  const QFont desktop = QApplication::font();
  QFont larger = desktop;
  larger.setPointSize(points);
  QApplication::setFont(larger);
  // Back to the desktop's font however the test ends: the larger one would outlive it.
  const auto restore = qScopeGuard([&desktop] { QApplication::setFont(desktop); });
  // Built after the font is set, so the captions take the desktop's size from the start; the
  // window from init was made with the old font.
  Form1 form;
  for (auto* frame : form.findChildren<QGroupBox*>()) {
    const QFontMetrics metrics = frame->fontMetrics();
    QVERIFY2(3 + metrics.horizontalAdvance(frame->title()) <= frame->width(),
             qPrintable(frame->title()));
    // The first glyph starts 24 px below the top of its frame, so the caption band has to end
    // there.
    QVERIFY2(2 + metrics.height() <= 24, qPrintable(frame->title()));  // above the first glyph
  }
  for (auto* button : form.findChildren<QAbstractButton*>()) {
    const QFontMetrics metrics = button->fontMetrics();
    // Leaves 3 px on each side for the button's edge: a button 97 px wide has 91 px for its
    // caption.
    QVERIFY2(metrics.horizontalAdvance(button->text()) <= button->width() - 6,
             qPrintable(button->text()));
    // Only tool buttons have an arrow above the caption. With an arrow 17 px high, a button of 41
    // px has 41 - 4 - 17 = 20 px left for the line of text.
    const int below_arrow = qobject_cast<QToolButton*>(button) ? kArrowSize.height() : 0;
    QVERIFY2(below_arrow + metrics.height() <= button->height() - 4, qPrintable(button->text()));
  }
  for (auto* label : form.findChildren<QLabel*>()) {
    if (label->text() != "=") continue;
    // Measures the ink of the sign and not its advance, which includes empty space at the sides
    // that may be cut off without harm.
    const QRect sign = label->fontMetrics().tightBoundingRect("=");
    QVERIFY2(sign.width() <= label->width(),
             qPrintable(QString("%1: %2 px wide in %3")
                            .arg(label->objectName())
                            .arg(sign.width())
                            .arg(QFontInfo(label->font()).family())));
  }
}

void Form1Test::WideResultsShowTheirLeadingDigits() {
  if (QFontDatabase::families().isEmpty()) QSKIP("the platform has no fonts to draw digits in");
  // The sum of products is 11e18, and divided by 3e9 it gives 3666666666.67, 13 characters that do
  // not fit the 89 px field.
  Fill({"1e9", "2e9", "3e9"}, 0);
  Click("Command1");
  QLineEdit* wide = Field("Text4");
  QCOMPARE(wide->text(), QString("3666666666.67"));
  QCOMPARE(wide->cursorPosition(), 0);
  QVERIFY(!wide->hasSelectedText());
  // The leading "3" stands at the field's left edge, not scrolled out of it.
  QVERIFY(InkColumns(wide->grab().toImage()).first <= 6);
  QVERIFY(InkColumns(wide->grab().toImage()).second >= wide->width() - 8);  // and fills it

  // A short result in the same field afterwards shows that the handling of wide texts leaves no
  // trace: the text stands at the right again.
  Fill({"1", "2", "3"}, 0);
  Click("Command1");
  QLineEdit* narrow = Field("Text4");
  QCOMPARE(narrow->text(), QString("3.67"));
  const auto [first, last] = InkColumns(narrow->grab().toImage());
  // Ink begins well inside the field and ends close to its right edge. The limits are loose
  // because the digits' widths depend on the font found.
  QVERIFY2(first > 10 && last >= narrow->width() - 10,
           qPrintable(QString("right-aligned as before: ink from %1 to %2 of %3 in %4")
                          .arg(first)
                          .arg(last)
                          .arg(narrow->width())
                          .arg(QFontInfo(narrow->font()).family())));
}

void Form1Test::TextsWiderThanTheirFieldShowInTheToolTip() {
  Fill({"1e9", "2e9", "3e9"}, 0);
  Click("Command1");
  QCOMPARE(Field("Text4")->toolTip(), QString("3666666666.67"));
  QCOMPARE(Field("Text5")->toolTip(), QString("11000000000.00"));
  QCOMPARE(Field("Text1")->toolTip(), QString());  // 1e9 fits
  Field("Text1")->setText("1234567890.123456");    // typed
  QCOMPARE(Field("Text1")->toolTip(), QString("1234567890.123456"));
  // The tooltip follows each change of text, so it goes away once the text fits again.
  Field("Text1")->setText("12");
  QCOMPARE(Field("Text1")->toolTip(), QString());
  // Long texts come in lines of 50 characters, four at most, then "…": a 100 kB text no wider
  // than a short one.
  const QString line(50, '7');
  // 120 characters split into 50 + 50 + 20, with no line break after the last piece.
  Field("Text2")->setText(QString(120, '7'));
  QCOMPARE(Field("Text2")->toolTip(), line + "\n" + line + "\n" + QString(20, '7'));
  // Exactly four full lines still fit whole, so there is no ellipsis at 200 characters.
  Field("Text2")->setText(QString(200, '7'));
  QCOMPARE(Field("Text2")->toolTip(), QStringList(4, line).join('\n'));
  // Over the limit, the fourth line gives up its last character for the ellipsis: 49 digits and
  // "…" make 50 again.
  Field("Text2")->setText(QString(100'000, '7'));
  QCOMPARE(Field("Text2")->toolTip(),
           QStringList(3, line).join('\n') + "\n" + QString(49, '7') + "…");
}

void Form1Test::ScreenReadersHearTheControlsAndNoDecoration() {
  QStringList heard;
  // A std::function and not a plain lambda, because the walk calls itself by name for each child.
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      // Picks up pictures with an empty name too, so a decoration that reached the accessible tree
      // would appear as an extra entry in the comparison.
      if (child->role() == QAccessible::Graphic) heard << child->text(QAccessible::Name);
      walk(child);
    }
  };
  walk(QAccessible::queryAccessibleInterface(form_.get()));
  // The six glyphs by their own names, and no picture without one: the lines are no controls.
  QCOMPARE(heard, (QStringList{"R1", "R2", "R3", "R12", "R23", "R31"}));
}

void Form1Test::MovingToADenseScreenPicksThe2xGlyphs() {
  QScreen* dense = AddOffscreenScreen("dense", 2.0);
  if (dense == nullptr) QSKIP("the platform has no second screen to move to");
  const auto glyph_ratio = [this] {
    return qobject_cast<QLabel*>(Control("Image6"))->pixmap().devicePixelRatio();
  };
  // The arrow's icon holds the one picture for the screen: 2x, with no 1x to blow up.
  const auto arrow_sizes = [this] {
    return qobject_cast<QToolButton*>(Control("Command2"))->icon().availableSizes();
  };
  // The starting state on the 1x screen. Without it the later values could have been there from
  // the beginning.
  QCOMPARE(glyph_ratio(), 1.0);
  QCOMPARE(arrow_sizes(), QList<QSize>{kArrowSize});
  form_->windowHandle()->setScreen(dense);
  // The window learns its new ratio through events, so the check is repeated until it holds or
  // times out. The pictures are compared right after, which requires them to be swapped by the
  // time the new ratio is reported.
  QTRY_COMPARE(form_->devicePixelRatioF(), 2.0);
  QCOMPARE(glyph_ratio(), 2.0);
  // An icon reports its sizes in device pixels, so the 2x picture appears with doubled width and
  // height.
  QCOMPARE(arrow_sizes(), QList<QSize>{kArrowSize * 2});
  // Back on the first screen the 1x glyphs have to return: the choice is made at each move and not
  // only once.
  form_->windowHandle()->setScreen(QGuiApplication::primaryScreen());
  QTRY_COMPARE(glyph_ratio(), 1.0);
}

void Form1Test::FieldsUseASongFont() {
  const QStringList song_faces{"宋体",           "SimSun",          "NSimSun", "Noto Serif CJK SC",
                               "AR PL UMing CN", "Noto Sans CJK SC"};
  // Font sets differ between machines. With none of the faces installed, the family that Qt falls
  // back on says nothing about the window.
  if (std::none_of(song_faces.begin(), song_faces.end(), QFontDatabase::hasFamily)) {
    QSKIP("none of the Song faces or their stand-ins is installed");
  }
  for (const QString& name : kFields) {
    const QFont font = Field(name)->font();
    QCOMPARE(font.pointSizeF(), 14.25);
    QVERIFY(!font.bold());
    // QFontInfo names the font really used, while QFont::family() would only repeat what was asked
    // for.
    QVERIFY2(song_faces.contains(QFontInfo(font).family()), qPrintable(QFontInfo(font).family()));
    QCOMPARE(Field(name)->maxLength(), std::numeric_limits<int>::max());
  }
}

void Form1Test::ArrowButtonsShowArrowAndCaption() {
  for (const char* name : {"Command1", "Command2"}) {
    auto* button = qobject_cast<QToolButton*>(Control(name));
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->iconSize(), QSize(32, 17));
    // The arrow stands above the caption, and neither touches the button's edges.
    const QImage image = button->grab().toImage();
    // Start values are turned round, so the first matching pixel sets both ends. If no arrow pixel
    // is found, the height works out negative and the check for 17 rows fails.
    int arrow_top = image.height(), arrow_bottom = -1, text_top = image.height(), text_bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        // Tells the arrow from the caption by colour: arrow pixels have no green and a strong
        // blue, caption pixels are dark in all three channels. Lighter pixels, such as the
        // button's ground, count as neither.
        if (pixel.green() == 0 && pixel.blue() >= 128) {
          arrow_top = std::min(arrow_top, y);
          arrow_bottom = std::max(arrow_bottom, y);
        } else if (pixel.red() < 100 && pixel.green() < 100 && pixel.blue() < 100) {
          text_top = std::min(text_top, y);
          text_bottom = std::max(text_bottom, y);
        }
      }
    }
    QVERIFY2(arrow_top >= 2 && arrow_bottom - arrow_top + 1 == 17, name);
    QVERIFY2(arrow_bottom < text_top && text_bottom <= image.height() - 3, name);
    QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
  }
  // The two arrows are mirror images.
  const QImage right =
      qobject_cast<QToolButton*>(Control("Command1"))->icon().pixmap(QSize(32, 17), 1.0).toImage();
  const QImage left =
      qobject_cast<QToolButton*>(Control("Command2"))->icon().pixmap(QSize(32, 17), 1.0).toImage();
  // mirrored(true, false) flips left and right only, so the rows have to agree as they are.
  QCOMPARE(right.mirrored(true, false), left);
  QCOMPARE(right.pixelColor(2, 4).rgb(), QColor(0, 0, 255).rgb());  // its top edge, rows 7 on
}

void Form1Test::ArrowsStayCrispAtEveryScale_data() {
  QTest::addColumn<qreal>("ratio");
  for (const qreal ratio : {1.25, 1.5, 1.75, 2.0}) {
    QTest::newRow(qPrintable(QString::number(ratio * 100) + " %")) << ratio;
  }
}

// The arrows are pixel art: at any scale each of their pixels stands for one of the picture's
// own colours, never for a blend of two, which would smear their edges.
void Form1Test::ArrowsStayCrispAtEveryScale() {
  QFETCH(qreal, ratio);
  QScreen* screen = AddOffscreenScreen(QString::number(ratio), ratio);
  if (screen == nullptr) QSKIP("the platform has no second screen to move to");
  form_->windowHandle()->setScreen(screen);
  QTRY_COMPARE(form_->devicePixelRatioF(), ratio);

  // The colours allowed on the screen, taken from the 1x picture. Only fully opaque pixels count,
  // since others would mix with the button behind them.
  QSet<QRgb> picture_colours;
  const QImage picture = ArrowPicture(QStringLiteral("arrow-right"), 1.0).toImage();
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (qAlpha(picture.pixel(x, y)) == 255) picture_colours.insert(picture.pixel(x, y));
    }
  }
  auto* button = qobject_cast<QToolButton*>(Control("Command1"));
  const QImage with_arrow = button->grab().toImage();
  const QIcon arrow = button->icon();
  // A transparent picture of the same size keeps the button's layout, so the caption stays in
  // place and the two grabs differ only where the arrow is drawn. An empty icon could let the
  // caption move.
  QPixmap clear(kArrowSize);
  clear.fill(Qt::transparent);
  button->setIcon(QIcon(clear));
  const QImage without_arrow = button->grab().toImage();
  // The icon and the screen are put back before the comparisons, because a failing check returns
  // at once.
  button->setIcon(arrow);
  form_->windowHandle()->setScreen(QGuiApplication::primaryScreen());

  QCOMPARE(with_arrow.size(), without_arrow.size());
  QSet<QRgb> blends;
  // The rows that differ give the height of the drawn arrow. It may be off by one from the scaled
  // height, as that need not be whole: 17 px at 1.25 is 21.25, so 21 or 22 rows pass.
  int arrow_top = with_arrow.height(), arrow_bottom = -1;
  for (int y = 0; y < with_arrow.height(); ++y) {
    for (int x = 0; x < with_arrow.width(); ++x) {
      const QRgb pixel = with_arrow.pixel(x, y);
      if (pixel == without_arrow.pixel(x, y)) continue;
      if (!picture_colours.contains(pixel)) blends.insert(pixel);
      arrow_top = std::min(arrow_top, y);
      arrow_bottom = std::max(arrow_bottom, y);
    }
  }
  QVERIFY2(blends.isEmpty(), qPrintable(QString("%1 colours that the picture does not have, as #%2")
                                            .arg(blends.size())
                                            .arg(blends.isEmpty() ? 0 : *blends.begin(), 8, 16)));
  // The whole arrow is drawn, at the screen's scale.
  QVERIFY2(std::abs(arrow_bottom - arrow_top + 1 - kArrowSize.height() * ratio) <= 1,
           qPrintable(QString::number(arrow_bottom - arrow_top + 1)));
}

void Form1Test::AccessibleNames() {
  // Each name joins the frame's caption with the glyph beside the field, as the label text alone
  // is just an equals sign.
  const QStringList names{"星形 R1",    "星形 R2",    "星形 R3",
                          "三角形 R12", "三角形 R23", "三角形 R31"};
  for (int i = 0; i < kFields.size(); ++i) {
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(Field(kFields[i]));
    QCOMPARE(heard->text(QAccessible::Name), names[i]);
    QCOMPARE(heard->text(QAccessible::Description), QString("千欧"));  // the unit beside it
  }
  // The main window is heard as a window, neither a dialog nor modal.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
  QVERIFY2(window->role() != QAccessible::Dialog && window->role() != QAccessible::AlertMessage,
           qPrintable(QString::number(window->role())));
  QVERIFY(!window->state().modal);
  QCOMPARE(window->text(QAccessible::Name), form_->windowTitle());
}

void Form1Test::OkSpeaksTheUsersLanguage() {
  // Builds a new box for each call, because the button takes its label from the translators
  // installed at that moment.
  const auto ok_label = [] {
    QMessageBox box(QMessageBox::NoIcon, "Mervane", "", QMessageBox::Ok);
    return box.button(QMessageBox::Ok)->text();
  };
  QCOMPARE(ok_label(), QString("OK"));
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm")) {
    QSKIP("Qt's Chinese translation is not installed");
  }
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  QVERIFY(InstallQtTranslations(*qApp));
  QCOMPARE(ok_label(), QString("确定"));
  // A QTranslator removes itself from the application when it is deleted. findChildren returns a
  // separate list, so deleting while looping over it is fine.
  for (auto* translator : qApp->findChildren<QTranslator*>()) delete translator;
  QLocale::setDefault(QLocale::c());
  QVERIFY(!InstallQtTranslations(*qApp));  // English needs none
  QCOMPARE(ok_label(), QString("OK"));
}

// As main() does: Qt's texts in the user's language, and the desktop file name.
void Form1Test::ApplicationSetUpAsTheProgramEntryDoes() {
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm")) {
    QSKIP("Qt's Chinese translation is not installed");
  }
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  SetUpApplication(*qApp);
  // The locale is reset, and further down the label is read and the translators are deleted,
  // before the first comparison. A failed check therefore cannot leave later tests in Chinese.
  QLocale::setDefault(QLocale::c());
  QMessageBox box(QMessageBox::NoIcon, "Mervane", "", QMessageBox::Ok);
  const QString ok = box.button(QMessageBox::Ok)->text();
  for (auto* translator : qApp->findChildren<QTranslator*>()) delete translator;
  QCOMPARE(ok, QString("确定"));
  QCOMPARE(QGuiApplication::desktopFileName(), QString("org.tarvolen.Tarvolen"));
  QCOMPARE(QApplication::style()->name(), QString("fusion"));
}

namespace {

// The texts of a notification each time it comes into view, as screen readers hear it then.
class NotificationsHeard : public QObject {
 public:
  // Looks through the widgets that exist now, so it has to be made after the window. Widgets are
  // picked by their accessible role, so the test needs no object name for the notification.
  explicit NotificationsHeard(QWidget* window) {
    for (auto* widget : window->findChildren<QWidget*>()) {
      if (QAccessible::queryAccessibleInterface(widget)->role() == QAccessible::Notification)
        widget->installEventFilter(this);
    }
  }
  // In the order they were shown, one entry for each showing, including repeats.
  std::vector<QString> texts;

 protected:
  // Reads the name while the show event is being delivered, so a text set only after showing would
  // be recorded with its old value. Qt sends the event only when a hidden widget becomes visible,
  // so a notification has to be hidden before it can be recorded again. Returning false lets the
  // widget handle the event as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      texts.push_back(QAccessible::queryAccessibleInterface(watched)->text(QAccessible::Name));
    return false;
  }
};

}  // namespace

// A reader speaks no change in a field without the focus: each conversion that writes results
// tells them as a notification, the same ones twice too; one that shows a message tells none.
void Form1Test::ConversionsAreToldToScreenReaders() {
  NotificationsHeard heard(form_.get());
  // The sum of products is 396 + 155.1 + 56.4 = 607.5, which divided by 4.7, 12 and 33 gives the
  // three triangle values below.
  Fill({"12", "33", "4.7"}, 0);
  Click("Command1");
  Click("Command1");
  // Blanking the star does not hinder Command2, which reads the triangle fields. They still hold
  // the rounded results, and those lead back to 12.00, 33.00 and 4.70.
  Fill({"", "", ""}, 0);
  Click("Command2");
  const QString triangle = "R12 = 129.26 千欧，R23 = 50.63 千欧，R31 = 18.41 千欧";
  const QString star = "R1 = 12.00 千欧，R2 = 33.00 千欧，R3 = 4.70 千欧";
  QCOMPARE(heard.texts, (std::vector<QString>{triangle, triangle, star}));

  Field("Text2")->clear();
  // Closes the box as soon as it opens, so that the click can return.
  WhenModalOpens watch([](QWidget* modal) { modal->close(); });
  Click("Command1");
  QVERIFY(watch.Opened());
  QCOMPARE(heard.texts.size(), 3u);  // the message is heard, and nothing else
}

// Qt's line edit reports an empty run of attributes at every offset, and Orca, which joins the
// runs, then drops a field's last character: a field's text is one run, read and edited as Qt's
// own line edit is, each edit one that Ctrl+Z takes back.
void Form1Test::AFieldIsOneRunOfTextToScreenReaders() {
  QLineEdit* field = Field("Text4");
  field->setText("129.26");
  field->repaint();  // where the text stands is worked out as it is painted
  QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(field);
  QCOMPARE(heard->role(), QAccessible::EditableText);
  QCOMPARE(heard->text(QAccessible::Value), QString("129.26"));
  QVERIFY(heard->state().editable);
  QAccessibleTextInterface* text = heard->textInterface();
  QVERIFY(text != nullptr);
  QCOMPARE(text->characterCount(), 6);
  // The first, a middle and the last offset have to report the same run, from 0 up to but not
  // including 6.
  for (int offset : {0, 3, 5}) {
    int start = -1;
    int end = -1;
    text->attributes(offset, &start, &end);
    QCOMPARE(std::make_pair(start, end), std::make_pair(0, 6));
  }
  int start = -1;
  int end = -1;
  QCOMPARE(text->textAtOffset(5, QAccessible::CharBoundary, &start, &end), QString("6"));
  QCOMPARE(std::make_pair(start, end), std::make_pair(5, 6));
  // The point between digits does not break a word, so the whole number is read as one.
  QCOMPARE(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), QString("129.26"));
  QCOMPARE(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end), QString("129.26"));
  // Before and after skip the character at the offset itself: around the point at 3 in "129.26"
  // stand the 9 at 2 and the 2 at 4. After the last character there is nothing.
  QCOMPARE(text->textBeforeOffset(3, QAccessible::CharBoundary, &start, &end), QString("9"));
  QCOMPARE(text->textAfterOffset(3, QAccessible::CharBoundary, &start, &end), QString("2"));
  QCOMPARE(text->textAfterOffset(5, QAccessible::CharBoundary, &start, &end), QString());

  // Tabbed onto, the whole text is selected, as the reader says.
  field->setFocus(Qt::TabFocusReason);
  QCOMPARE(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  QCOMPARE(std::make_pair(start, end), std::make_pair(0, 6));
  QCOMPARE(text->cursorPosition(), field->cursorPosition());

  // A character's box is where the line edit puts the cursor on a click into it.
  const QRect six = text->characterRect(5);
  QVERIFY(six.isValid());
  // Accessible rectangles are in screen coordinates, hence the mapping back into the field. A
  // click goes to the nearest gap between characters, so the left edge of the last digit gives 5
  // and its right edge gives 6.
  QCOMPARE(text->offsetAtPoint(six.center() - QPoint(1, 0)),
           field->cursorPositionAt(field->mapFromGlobal(six.center() - QPoint(1, 0))));
  QCOMPARE(field->cursorPositionAt(field->mapFromGlobal(QPoint(six.left() + 1, six.center().y()))),
           5);
  QCOMPARE(field->cursorPositionAt(field->mapFromGlobal(QPoint(six.right(), six.center().y()))), 6);

  // The end offset is exclusive: replacing 0 to 3 in "129.26" swaps "129" for "47", and deleting 2
  // to 5 in "47.26" then removes ".26".
  heard->editableTextInterface()->replaceText(0, 3, "47");
  QCOMPARE(field->text(), QString("47.26"));
  heard->editableTextInterface()->deleteText(2, 5);
  QCOMPARE(field->text(), QString("47"));
  // Two edits take two steps back. A setText behind the interface would have cleared the history
  // and left "47".
  QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(field->text(), QString("129.26"));
}

void Form1Test::PicturesComeAtTwiceTheSizeForDenseScreens() {
  // Any screen denser than 1x gets the 2x pictures, scaled down rather than blown up. (The
  // arrows are widened pixel by pixel: ArrowsStayCrispAtEveryScale.)
  const struct {
    qreal screen;
    qreal picture_scale;
  } kScales[] = {{1.0, 1}, {1.25, 2}, {1.5, 2}, {1.75, 2}, {2.0, 2}};
  for (const auto& [screen, scale] : kScales) {
    const QPixmap glyph = Picture("r31", screen);
    // At 1.25 the glyph is 60 by 60 device pixels with a ratio of 2, so it still takes up 30 by 30
    // in the layout.
    QCOMPARE(glyph.size(), QSize(30, 30) * scale);
    QCOMPARE(glyph.devicePixelRatio(), scale);
    const QPixmap principle = Picture("principle", screen);
    QCOMPARE(principle.size(), QSize(451, 499) * scale);
    QCOMPARE(principle.devicePixelRatio(), scale);
  }
  // Window icons: the 16 px one at 2x is the 32 px one, which is drawn for that size.
  const QIcon form1 = WindowIcon("form1-icon", {16, 32});
  // Each listed size comes at 1x and at 2x: 16 gives 16 and 32, 32 gives 32 and 64. The shared 32
  // appears once.
  QCOMPARE(form1.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {64, 64}}));
  QImage small_at_2x = form1.pixmap(QSize(16, 16), 2).toImage();
  small_at_2x.setDevicePixelRatio(1);
  QCOMPARE(small_at_2x, form1.pixmap(QSize(32, 32), 1).toImage());
  const QIcon form2 = WindowIcon("form2-icon", {16});
  QCOMPARE(form2.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
}

void Form1Test::Command3IsOnlyAConnectionPoint() {
  // The button's effect is a signal of the window. Without a receiver a click opens nothing and
  // converts nothing, as the checks below confirm.
  QSignalSpy clicked(form_.get(), &Form1::Command3Clicked);
  Fill({"1", "2", "3"}, 0);
  Click("Command3");
  QCOMPARE(clicked.size(), 1);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QCOMPARE(Texts(3), (QStringList{"", "", ""}));
}

void Form1Test::Command4EndsTheProgram() {
  Fill({"1", "2", "3"}, 0);  // unconverted input asks no question
  // Queued so that the click happens once the event loop runs; a request to quit before that would
  // be lost. The time limit turns a window that does not quit into a failure and not a hang.
  QTimer::singleShot(0, [this] { Click("Command4"); });
  const auto [ended, exit_code] = ExecWithin(5s);
  QVERIFY2(ended, "退出 did not end the program within 5 s");
  QCOMPARE(exit_code, 0);
  // The program ends as it stands: nothing is asked, and no field is changed or cleared.
  QCOMPARE(Texts(0), (QStringList{"1", "2", "3"}));
}

void Form1Test::CloseBoxEndsTheProgram() {
  // Qt emits this signal when the last visible main window closes, and by default quits the
  // application then. Another top-level window left open by a test would hold both back.
  QSignalSpy last_closed(qApp, &QGuiApplication::lastWindowClosed);
  QTimer::singleShot(0, [this] { form_->close(); });
  const auto [ended, exit_code] = ExecWithin(5s);
  QVERIFY2(ended, "closing the main window did not end the program within 5 s");
  QCOMPARE(exit_code, 0);
  QCOMPARE(last_closed.size(), 1);
}

// Supplies main with a QApplication, which widgets need. The moc output is included after it
// because a class with Q_OBJECT that is declared in a .cpp file has its generated code compiled in
// the same unit.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
