// The windows as they are painted now against the same windows painted the straightforward
// way they once were: frames by a style sheet with the lines as pictures of their own, the
// fields' Song face as a list of families, every picture read by probing its file. Start-up
// takes shortcuts around each of these; the pixels must not notice, at 1x and at 2x.

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <memory>
#include <span>
#include <string>

#include "tests/offscreen_screens.h"
#include "tests/window_test_environment.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/startup_pixels.h"

namespace {

const QString kFrameStyleSheet = QStringLiteral(
    "QGroupBox { background-color: rgb(255, 128, 255); border: 1px solid rgb(160, 160, 160); }\n"
    "QGroupBox::title { color: rgb(0, 0, 255); subcontrol-origin: border;"
    " left: 3px; top: 2px; }");

// A line as a picture of its own over the box of its two ends, in window pixels of its frame.
void AddLinePicture(QWidget* frame, QPoint from, QPoint to) {
  const QRect box = QRect(from, to).normalized();
  const qreal ratio = frame->devicePixelRatioF();
  QPixmap picture(box.size() * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(from - box.topLeft(), to - box.topLeft());
  painter.end();
  auto* line = new QLabel(frame);
  line->setGeometry(box);
  line->setPixmap(picture);
  line->show();
}

QFont SongFamilies(const QFont& font) {
  QFont listed = font;
  listed.setFamilies(
      {"宋体", "SimSun", "NSimSun", "Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC"});
  return listed;
}

// A picture as QImage reads it when given only its path.
QPixmap ProbedPicture(const QString& name, qreal ratio) {
  const int scale = ratio > 1 ? 2 : 1;
  QPixmap picture = QPixmap::fromImage(
      QImage(":/assets/" + name + (scale == 1 ? QString(".png") : QString("@2x.png"))));
  picture.setDevicePixelRatio(scale);
  return picture;
}

// Turns a Form1 into the straightforward one: its frames, lines, fonts and pictures.
void PaintTheOldWay(Form1& form) {
  const QList<QPair<QPoint, QPoint>> star_lines{
      {{88, 136}, {88, 152}}, {{88, 152}, {72, 160}}, {{88, 152}, {104, 160}}};
  const QList<QPair<QPoint, QPoint>> triangle_lines{
      {{104, 144}, {120, 160}}, {{104, 144}, {88, 160}}, {{88, 160}, {120, 160}}};
  for (auto* frame : form.findChildren<QGroupBox*>()) {
    frame->removeEventFilter(&form);
    frame->setStyleSheet(kFrameStyleSheet);
    for (const auto& [from, to] : frame->objectName() == "Frame1" ? star_lines : triangle_lines) {
      AddLinePicture(frame, from, to);
    }
  }
  for (auto* field : form.findChildren<QLineEdit*>()) field->setFont(SongFamilies(field->font()));
  for (auto* label : form.findChildren<QLabel*>()) {
    if (label->text() == "KΩ") label->setFont(SongFamilies(label->font()));
    if (label->objectName().startsWith("Image")) {
      label->setPixmap(ProbedPicture(label->accessibleName().toLower(), form.devicePixelRatioF()));
    }
  }
}

// Paints the formula picture as the window's background, under everything else.
class PictureBehind : public QObject {
 public:
  explicit PictureBehind(qreal ratio) : picture_(ProbedPicture("principle", ratio)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      QPainter(static_cast<QWidget*>(watched)).drawPixmap(0, 0, picture_);
    return false;
  }

 private:
  QPixmap picture_;
};

QScreen* ScreenOfScale(qreal ratio) {
  return ratio == 1 ? QGuiApplication::primaryScreen() : AddOffscreenScreen("dense", ratio);
}

// Shows a window on the screen given, as when it is moved there.
bool ShowOn(QWidget& window, QScreen* screen) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.windowHandle()->setScreen(screen);
  return QTest::qWaitFor([&] { return window.devicePixelRatioF() == screen->devicePixelRatio(); });
}

// What the window shows with a typed and converted star and the focus in Text2.
QImage ConvertedGrab(Form1& form) {
  QApplication::setActiveWindow(&form);
  const QStringList star{"1", "2", "3"};
  for (int i = 0; i < 3; ++i)
    form.findChild<QLineEdit*>(QString("Text%1").arg(i + 1))->setText(star[i]);
  QTest::mouseClick(form.findChild<QToolButton*>("Command1"), Qt::LeftButton);
  form.findChild<QLineEdit*>("Text2")->setFocus();
  return form.grab().toImage();
}

void CompareImages(const QImage& now, const QImage& before, const QString& what) {
  QVERIFY2(!now.isNull() && !before.isNull(), qPrintable(what));
  QCOMPARE(now.size(), before.size());
  int differing = 0;
  for (int y = 0; y < now.height(); ++y) {
    for (int x = 0; x < now.width(); ++x) differing += now.pixel(x, y) != before.pixel(x, y);
  }
  if (differing > 0) {
    now.save(what + "-now.png");
    before.save(what + "-before.png");
  }
  QVERIFY2(differing == 0,
           qPrintable(QString("%1: %2 pixels differ; see %1-now.png and %1-before.png")
                          .arg(what)
                          .arg(differing)));
}

}  // namespace

class SamePixelsTest : public QObject {
  Q_OBJECT

 public:
  static void initMain() { PinWindowTestEnvironment(); }

 private Q_SLOTS:
  void initTestCase() {
    QApplication::setStyle("Fusion");
    QApplication::setCursorFlashTime(0);  // the text cursor shown steadily, not blinking
  }

  void MainWindow_data();
  void MainWindow();
  void FormulaWindow_data();
  void FormulaWindow();
  void CompiledInPicturesMatchTheirFiles_data();
  void CompiledInPicturesMatchTheirFiles();
};

void SamePixelsTest::MainWindow_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::newRow("1x") << 1.0;
  QTest::newRow("2x") << 2.0;
}

void SamePixelsTest::MainWindow() {
  QFETCH(qreal, ratio);
  QScreen* screen = ScreenOfScale(ratio);
  if (screen == nullptr) QSKIP("the platform has no screen of that scale");
  Form1 now, before;
  QVERIFY(ShowOn(now, screen) && ShowOn(before, screen));
  PaintTheOldWay(before);
  const QImage now_image = ConvertedGrab(now);
  const QImage before_image = ConvertedGrab(before);
  QCOMPARE(now_image.devicePixelRatio(), ratio);
  CompareImages(now_image, before_image, QString("form1-%1x").arg(ratio));
}

void SamePixelsTest::FormulaWindow_data() { MainWindow_data(); }

void SamePixelsTest::FormulaWindow() {
  QFETCH(qreal, ratio);
  QScreen* screen = ScreenOfScale(ratio);
  if (screen == nullptr) QSKIP("the platform has no screen of that scale");
  Form2 now, before;
  QVERIFY(ShowOn(now, screen) && ShowOn(before, screen));
  before.findChild<QLabel*>("Image1")->hide();
  PictureBehind picture(ratio);
  before.installEventFilter(&picture);
  CompareImages(now.grab().toImage(), before.grab().toImage(), QString("form2-%1x").arg(ratio));
}

void SamePixelsTest::CompiledInPicturesMatchTheirFiles_data() {
  QTest::addColumn<int>("index");
  const std::span<const StartupPixels> compiled = AllStartupPixels();
  for (std::size_t i = 0; i < compiled.size(); ++i) {
    QTest::newRow(std::string(compiled[i].file).c_str()) << static_cast<int>(i);
  }
}

void SamePixelsTest::CompiledInPicturesMatchTheirFiles() {
  QFETCH(int, index);
  const StartupPixels& raw = AllStartupPixels()[static_cast<std::size_t>(index)];
  const QString name =
      QString::fromLatin1(raw.file.data(), static_cast<qsizetype>(raw.file.size()));
  const QImage file = QImage(":/assets/" + name).convertToFormat(QImage::Format_ARGB32);
  QVERIFY(!file.isNull());
  const QImage compiled(reinterpret_cast<const uchar*>(raw.argb), raw.width, raw.height,
                        raw.width * 4, QImage::Format_ARGB32);
  QCOMPARE(compiled.size(), file.size());
  CompareImages(compiled, file, name);
}

QTEST_MAIN(SamePixelsTest)
#include "same_pixels_test.moc"
