#include "ui/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <limits>

#include "ui/accessibility.h"
#include "ui/keys.h"
#include "ui/pictures.h"
#include "ui/twips.h"

namespace {

const QColor kFormGreen(0, 192, 0);
const QColor kFramePink(255, 128, 255);
const QColor kFrameOutline(160, 160, 160);
const QColor kCaptionBlue(0, 0, 255);
// The frames keep their pink on every colour scheme, so what is drawn on them keeps the
// standard scheme's text colour too: the "=" signs, the units and the lines.
const QColor kFrameInk(Qt::black);

// A line under a group's fields, in twips from its frame's corner: the small upside-down Y
// under the star (Line4 to Line6), the small triangle under the triangle (Line1 to Line3).
struct FrameLine {
  int frame;  // 0 for Frame1, 1 for Frame2
  QPoint from;
  QPoint to;
};
constexpr FrameLine kFrameLines[] = {
    {0, TwipPoint(1320, 2040), TwipPoint(1320, 2280)},  // Line4, the stem
    {0, TwipPoint(1320, 2280), TwipPoint(1080, 2400)},  // Line5
    {0, TwipPoint(1320, 2280), TwipPoint(1560, 2400)},  // Line6
    {1, TwipPoint(1560, 2160), TwipPoint(1800, 2400)},  // Line1
    {1, TwipPoint(1560, 2160), TwipPoint(1320, 2400)},  // Line2
    {1, TwipPoint(1320, 2400), TwipPoint(1800, 2400)},  // Line3, the base
};

// The frames' captions sit 3 pixels in from the left and 2 down from the top edge.
constexpr QPoint kCaptionOffset(3, 2);

// Captions of the window's own controls (frames, buttons, "=") in the classic dialog size of
// 9 points at 96 dots per inch, fixed in pixels: the controls have fixed sizes, so their
// captions must fit whatever size the desktop's font has.
QFont CaptionFont() {
  QFont font = QApplication::font();
  font.setPixelSize(12);
  return font;
}

// The caption of every message box (the window itself is titled Tarvolen).
const QString kMessageCaption = QStringLiteral("Mervane");

// A Song face for the fields and units: 宋体 where it exists, its stand-ins elsewhere.
// The first of them that is installed is looked up once: a list of families would have Qt sort
// fontconfig's fallbacks for each name, and 宋体 itself is rarely installed off Windows. Where
// none is, Qt's default face stands in, with Qt's own fallback for the Chinese characters.
const QString& SongFamily() {
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();  // one list for all the names
    for (const char* name :
         {"宋体", "SimSun", "NSimSun", "Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC"}) {
      if (installed.contains(QString::fromUtf8(name))) return QString::fromUtf8(name);
    }
    return QString();
  }();
  return family;
}

QFont SongFont(double points, bool bold) {
  QFont font;
  if (!SongFamily().isEmpty()) font.setFamily(SongFamily());
  font.setPointSizeF(points);
  // Bold is drawn from the regular face, as 宋体, which has no bold face, is drawn: no second
  // font file to load for two letters. Windows emboldens a face on its own, and a named style
  // there would keep it regular.
#ifndef Q_OS_WIN
  font.setStyleName(QStringLiteral("Regular"));
#endif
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

// A picture button: its arrow over its caption, taking the focus when clicked. The arrow is
// set with the glyphs, at the screen's scale.
QToolButton* AddArrowButton(QWidget* parent, const QString& name, const QString& caption,
                            const QRect& geometry) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(caption);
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

// The fields on a frame follow the user's colour scheme as a whole, not the window's green;
// the labels take the frame's black ink.
void SetFramePalette(QGroupBox& frame) {
  QPalette palette = frame.palette();
  palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  palette.setColor(QPalette::WindowText, kFrameInk);
  frame.setPalette(palette);
}

// Paints a frame: the whole rectangle pink in a grey outline, the blue caption in its band and
// the frame's lines. The lines are part of the frame's picture, not controls of their own, so a
// screen reader is not told of them.
void PaintFrame(QGroupBox& frame, int number) {
  QPainter painter(&frame);
  const QRect area = frame.rect();
  painter.fillRect(area, kFramePink);
  for (const QRect& edge :
       {QRect(0, 0, area.width(), 1), QRect(0, area.height() - 1, area.width(), 1),
        QRect(0, 0, 1, area.height()), QRect(area.width() - 1, 0, 1, area.height())}) {
    painter.fillRect(edge, kFrameOutline);
  }
  // The caption is centred in a band one line high and as wide as its text with a space.
  const QFontMetrics metrics = frame.fontMetrics();
  const QString& title = frame.title();
  const QSize band(metrics.size(Qt::TextShowMnemonic, title + QLatin1Char(' ')).width(),
                   metrics.height());
  const QRect caption(kCaptionOffset, band);
  painter.setPen(kCaptionBlue);
  painter.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title);

  // Each line one pixel wide, kept to the box of its two ends.
  painter.setPen(QPen(kFrameInk, 1));
  for (const FrameLine& line : kFrameLines) {
    if (line.frame != number) continue;
    painter.setClipRect(QRect(line.from, line.to).normalized());
    painter.drawLine(line.from, line.to);
  }
}

// Whether a field shows all of its text; long texts never fit.
bool FitsItsField(const QLineEdit& field) {
  constexpr qsizetype kLongest = 200;
  const int frame = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field);
  const QMargins margins = field.textMargins();
  const int room = field.width() - 2 * frame - 4 - margins.left() - margins.right();  // 2 each side
  return field.text().size() <= kLongest &&
         field.fontMetrics().horizontalAdvance(field.text()) <= room;
}

// A field whose text does not fit shows it in its tooltip: whole when it is short enough,
// in lines short enough to read, and cut with "…" after a few of them.
void ShowWholeTextInToolTip(QLineEdit& field) {
  constexpr qsizetype kLineLength = 50;
  constexpr qsizetype kLines = 4;
  if (FitsItsField(field)) {
    field.setToolTip(QString());
    return;
  }
  QString shown = field.text();
  if (shown.size() > kLineLength * kLines) {
    shown.truncate(kLineLength * kLines - 1);
    shown += QStringLiteral("…");
  }
  // Digits have no spaces to break at, so the lines are cut at a fixed length.
  for (qsizetype at = kLineLength; at < shown.size(); at += kLineLength + 1)
    shown.insert(at, QLatin1Char('\n'));
  field.setToolTip(shown);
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
  setFixedSize(Pixels(7365), Pixels(2790));
  setFont(CaptionFont());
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
                                  TwipRect(2880, 1320, 1455, 615));
  auto* command2 = AddArrowButton(this, QStringLiteral("Command2"), QStringLiteral("三角形到星形"),
                                  TwipRect(2880, 2040, 1455, 615));
  arrows_ = {{{command1, QStringLiteral("arrow-right")}, {command2, QStringLiteral("arrow-left")}}};

  const QString star_roles[] = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")};
  const QString triangle_roles[] = {QStringLiteral("R12"), QStringLiteral("R23"),
                                    QStringLiteral("R31")};
  for (int row = 0; row < 3; ++row) {
    AddRow(star, kStarColumns, row, row, star_roles[row]);
    AddRow(triangle, kTriangleColumns, row, row + 3, triangle_roles[row]);
  }
  ShowGlyphs();

  // Focus moves from Text1 to Text6, then from Command1 to Command4, and round again.
  const std::array<QWidget*, 10> focus_order{fields_[0], fields_[1], fields_[2], fields_[3],
                                             fields_[4], fields_[5], command1,   command2,
                                             command3,   command4};
  for (std::size_t i = 1; i < focus_order.size(); ++i) {
    setTabOrder(focus_order[i - 1], focus_order[i]);
  }
  fields_[0]->setFocus();
  announcer_ = new Announcer(this);

  const std::array<QAbstractButton*, 4> buttons{command1, command2, command3, command4};
  for (QAbstractButton* button : buttons) button->installEventFilter(this);
  connect(command1, &QAbstractButton::clicked, this, &Form1::ConvertStarToTriangle);
  connect(command2, &QAbstractButton::clicked, this, &Form1::ConvertTriangleToStar);
  connect(command3, &QAbstractButton::clicked, this, &Form1::Command3Clicked);
  connect(command4, &QAbstractButton::clicked, this, &Form1::EndProgram);
}

QGroupBox* Form1::AddFrame(const QString& name, const QString& caption, const QRect& geometry) {
  auto* frame = new QGroupBox(caption, this);
  frame->setObjectName(name);
  frame->setGeometry(geometry);
  SetFramePalette(*frame);
  // Form1 paints the frames itself: the style's own group frame would tint the pink and leave
  // the caption band out.
  frame->installEventFilter(this);
  return frame;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (auto* frame = qobject_cast<QGroupBox*>(watched); frame && event->type() == QEvent::Paint) {
    PaintFrame(*frame, frame->objectName() == QLatin1String("Frame1") ? 0 : 1);
    return true;
  }
  // Enter and the keypad's Enter press the focused button, as on Windows, where Qt's buttons
  // outside a dialog take only Space.
  auto* button = qobject_cast<QAbstractButton*>(watched);
  if (button && event->type() == QEvent::KeyPress &&
      IsPlainEnter(static_cast<const QKeyEvent&>(*event))) {
    button->click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Pictures come at the scale of the screen the window is on, so they are picked again when it
// moves to a screen of another scale; the frames' palettes follow a new colour scheme.
bool Form1::event(QEvent* event) {
  if (MayChangePictureScale(*event) && devicePixelRatioF() != glyph_ratio_) ShowGlyphs();
  if (event->type() == QEvent::ApplicationPaletteChange) {
    for (QGroupBox* frame : findChildren<QGroupBox*>()) SetFramePalette(*frame);
  }
  return QWidget::event(event);
}

void Form1::ShowGlyphs() {
  glyph_ratio_ = devicePixelRatioF();
  for (QLabel* glyph : glyphs_)
    glyph->setPixmap(Picture(glyph->accessibleName().toLower(), glyph_ratio_));
  for (const auto& [button, arrow] : arrows_)
    button->setIcon(QIcon(ArrowPicture(arrow, glyph_ratio_)));
}

// One row of a group: the R glyph, "=", the field and its unit. Rows stand 600 twips apart.
void Form1::AddRow(QGroupBox* frame, const GroupColumns& columns, int row, int field,
                   const QString& role) {
  const int top = 360 + 600 * row;
  const int number = field + 1;

  QLabel* glyph = AddLabel(frame, QStringLiteral("Image%1").arg(number), QString(),
                           TwipRect(120, top, 450, 450));
  glyph->setAccessibleName(role);  // the picture's text, "R12" and so on
  glyphs_[field] = glyph;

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
  text->setAccessibleDescription(QStringLiteral("千欧"));  // what the "KΩ" beside it says
  connect(text, &QLineEdit::textChanged, text, [text] { ShowWholeTextInToolTip(*text); });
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

// A written value replaces the field's text as an edit would, so that Ctrl+Z brings the old
// text back; it shows its leading, most significant digits when it is wider than its field.
void Form1::SetText(conversion::Field field, std::string_view text) {
  QLineEdit* target = fields_[Index(field)];
  target->selectAll();
  target->insert(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  target->setCursorPosition(0);
  const QString role = glyphs_[Index(field)]->accessibleName();
  results_ << QStringLiteral("%1 = %2 千欧").arg(role, target->text());
}

void Form1::ShowMessage(std::string_view message) {
  QMessageBox box(QMessageBox::NoIcon, kMessageCaption,
                  QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                  QMessageBox::Ok, this);
  box.button(QMessageBox::Ok)->setIcon(QIcon());  // OK only: no picture beside its label
  box.exec();
}

void Form1::ConvertStarToTriangle() {
  results_.clear();
  conversion::ConvertStarToTriangle(*this);
  AnnounceResults();
}

void Form1::ConvertTriangleToStar() {
  results_.clear();
  conversion::ConvertTriangleToStar(*this);
  AnnounceResults();
}

// A screen reader speaks no change in a field that has no focus, and the focus stays on the
// button: the results are told to it, all three at once, each time, repeats too.
void Form1::AnnounceResults() {
  if (!results_.isEmpty()) announcer_->Announce(results_.join(QStringLiteral("，")));
  results_.clear();
}

void Form1::EndProgram() { QCoreApplication::quit(); }
