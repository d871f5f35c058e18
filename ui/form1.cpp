#include "ui/form1.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <limits>

#include "ui/pictures.h"
#include "ui/twips.h"

namespace {

const QColor kFormGreen(0, 192, 0);

// The application's title, the caption of every message box.
const QString kMessageCaption = QStringLiteral("Mervane");

// A Song face for the fields and units: 宋体 where it exists, its stand-ins elsewhere.
QFont SongFont(double points, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                    QStringLiteral("Noto Sans CJK SC")});
  font.setPointSizeF(points);
  // Bold is drawn from the regular face, as 宋体, which has no bold face, is drawn: no second
  // font file to load for two letters.
  font.setStyleName(QStringLiteral("Regular"));
  font.setBold(bold);
  return font;
}

void Fill(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  return label;
}

// A picture button: its arrow over its caption, taking the focus when clicked.
QToolButton* AddArrowButton(QWidget* parent, const QString& name, const QString& caption,
                            const QString& arrow, const QRect& geometry) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setIcon(ArrowPicture(arrow));
  button->setIconSize(kArrowSize);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setGeometry(geometry);
  return button;
}

QPushButton* AddTextButton(QWidget* parent, const QString& name, const QString& caption,
                           const QRect& geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  button->setGeometry(geometry);
  return button;
}

// A straight line one pixel wide in the text colour, as a picture over the box of its ends.
void AddLine(QWidget* parent, const QString& name, QPoint from, QPoint to) {
  const QRect box(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                  QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
  const qreal ratio = parent->devicePixelRatioF();
  QPixmap picture(box.size() * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(QGuiApplication::palette().color(QPalette::WindowText), 1));
  painter.drawLine(from - box.topLeft(), to - box.topLeft());
  painter.end();

  QLabel* line = AddLabel(parent, name, QString(), box);
  line->setPixmap(picture);
}

std::size_t Index(conversion::Field field) { return static_cast<std::size_t>(field); }

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tarvolen V" TARVOLEN_VERSION "  -  [编程: Dovrek]"));
  setWindowIcon(WindowIcon(QStringLiteral("form1-icon"), {16, 32}));
  setFixedSize(Twips(7365), Twips(2790));
  Fill(this, kFormGreen);

  QGroupBox* star =
      AddFrame(QStringLiteral("Frame1"), QStringLiteral("星形"), TwipRect(120, 120, 2655, 2535));
  QGroupBox* triangle =
      AddFrame(QStringLiteral("Frame2"), QStringLiteral("三角形"), TwipRect(4440, 120, 2775, 2535));
  auto* command4 = AddTextButton(this, QStringLiteral("Command4"), QStringLiteral("退出"),
                                 TwipRect(2880, 120, 1455, 375));
  auto* command3 = AddTextButton(this, QStringLiteral("Command3"), QStringLiteral("计算原理"),
                                 TwipRect(2880, 600, 1455, 615));
  auto* command1 = AddArrowButton(this, QStringLiteral("Command1"), QStringLiteral("星形到三角形"),
                                  QStringLiteral("arrow-right"), TwipRect(2880, 1320, 1455, 615));
  auto* command2 = AddArrowButton(this, QStringLiteral("Command2"), QStringLiteral("三角形到星形"),
                                  QStringLiteral("arrow-left"), TwipRect(2880, 2040, 1455, 615));

  const QString star_roles[] = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")};
  const QString triangle_roles[] = {QStringLiteral("R12"), QStringLiteral("R23"),
                                    QStringLiteral("R31")};
  for (int row = 0; row < 3; ++row) {
    AddRow(star, kStarColumns, row, row, star_roles[row]);
    AddRow(triangle, kTriangleColumns, row, row + 3, triangle_roles[row]);
  }
  // A small upside-down Y under the star fields, a small triangle under the triangle fields.
  AddLine(star, QStringLiteral("Line4"), TwipPoint(1320, 2040), TwipPoint(1320, 2280));
  AddLine(star, QStringLiteral("Line5"), TwipPoint(1320, 2280), TwipPoint(1080, 2400));
  AddLine(star, QStringLiteral("Line6"), TwipPoint(1320, 2280), TwipPoint(1560, 2400));
  AddLine(triangle, QStringLiteral("Line1"), TwipPoint(1560, 2160), TwipPoint(1800, 2400));
  AddLine(triangle, QStringLiteral("Line2"), TwipPoint(1560, 2160), TwipPoint(1320, 2400));
  AddLine(triangle, QStringLiteral("Line3"), TwipPoint(1320, 2400), TwipPoint(1800, 2400));

  // Focus moves from Text1 to Text6, then from Command1 to Command4, and round again.
  const std::array<QWidget*, 10> focus_order{fields_[0], fields_[1], fields_[2], fields_[3],
                                             fields_[4], fields_[5], command1,   command2,
                                             command3,   command4};
  for (std::size_t i = 1; i < focus_order.size(); ++i) {
    setTabOrder(focus_order[i - 1], focus_order[i]);
  }
  fields_[0]->setFocus();

  connect(command1, &QAbstractButton::clicked, this, &Form1::Command1Clicked);
  connect(command2, &QAbstractButton::clicked, this, &Form1::Command2Clicked);
  connect(command3, &QAbstractButton::clicked, this, &Form1::Command3Clicked);
  connect(command4, &QAbstractButton::clicked, this, &Form1::Command4Clicked);
}

QGroupBox* Form1::AddFrame(const QString& name, const QString& caption, const QRect& geometry) {
  auto* frame = new QGroupBox(caption, this);
  frame->setObjectName(name);
  frame->setGeometry(geometry);
  // The style's own group frame would tint the pink and leave the caption band out.
  frame->setStyleSheet(QStringLiteral(
      "QGroupBox { background-color: rgb(255, 128, 255); border: 1px solid rgb(160, 160, 160); }\n"
      "QGroupBox::title { color: rgb(0, 0, 255); subcontrol-origin: border;"
      " left: 3px; top: 2px; }"));
  return frame;
}

// One row of a group: the R glyph, "=", the field and its unit. Rows stand 600 twips apart.
void Form1::AddRow(QGroupBox* frame, const GroupColumns& columns, int row, int field,
                   const QString& role) {
  const int top = 360 + 600 * row;
  const int number = field + 1;

  QLabel* glyph = AddLabel(frame, QStringLiteral("Image%1").arg(number), QString(),
                           TwipRect(120, top, 450, 450));
  glyph->setPixmap(Picture(role.toLower(), devicePixelRatioF()));

  QLabel* equals = AddLabel(frame, QStringLiteral("Label%1").arg(number), QStringLiteral("="),
                            TwipRect(600, top + 120, columns.equals_size, columns.equals_size));
  equals->setAlignment(Qt::AlignCenter);

  auto* text = new QLineEdit(frame);
  text->setObjectName(QStringLiteral("Text%1").arg(number));
  text->setGeometry(TwipRect(840, top, columns.field_width, 375));
  text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  text->setFont(SongFont(14.25, false));
  text->setMaxLength(std::numeric_limits<int>::max());
  text->setAccessibleName(frame->title() + QLatin1Char(' ') + role);  // "星形 R1" and so on
  fields_[field] = text;

  // Units are numbered on from the triangle's, Label7 to Label9, then the star's.
  const int unit_number = field < 3 ? 10 + field : 4 + field;
  QLabel* unit = AddLabel(frame, QStringLiteral("Label%1").arg(unit_number), QStringLiteral("KΩ"),
                          TwipRect(columns.unit_left, top + 120, 390, 240));
  QFont unit_font = SongFont(12, true);
  unit_font.setStyleStrategy(QFont::NoFontMerging);  // K and Ω need no fallback fonts
  unit->setFont(unit_font);
  unit->adjustSize();
}

std::string Form1::Text(conversion::Field field) const {
  return fields_[Index(field)]->text().toStdString();
}

void Form1::SetText(conversion::Field field, std::string_view text) {
  fields_[Index(field)]->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void Form1::ShowMessage(std::string_view message) {
  QMessageBox box(QMessageBox::NoIcon, kMessageCaption,
                  QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                  QMessageBox::Ok, this);
  box.button(QMessageBox::Ok)->setIcon(QIcon());  // OK only: no picture beside its label
  box.exec();
}

void Form1::Command1Clicked() { conversion::ConvertStarToTriangle(*this); }

void Form1::Command2Clicked() { conversion::ConvertTriangleToStar(*this); }

void Form1::Command4Clicked() { QCoreApplication::quit(); }
