#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "conversion/commands.h"

class Announcer;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The main window: the star fields on the left, the triangle fields on the right and the four
// buttons between them. It is the panel on which the conversions work.
class Form1 : public QWidget, public conversion::FieldPanel {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);

  std::string Text(conversion::Field field) const override;
  void SetText(conversion::Field field, std::string_view text) override;
  void ShowMessage(std::string_view message) override;

 signals:
  // The "计算原理" button was clicked. Form1 opens nothing itself: whatever is connected here
  // does.
  void Command3Clicked();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void ConvertStarToTriangle();  // Command1
  void ConvertTriangleToStar();  // Command2
  void EndProgram();             // Command4

 private:
  // Where the two groups differ, in twips: the triangle's fields are wider.
  struct GroupColumns {
    int field_width;
    int equals_size;
    int unit_left;
  };
  static constexpr GroupColumns kStarColumns{1215, 255, 2160};
  static constexpr GroupColumns kTriangleColumns{1335, 135, 2280};

  QGroupBox* AddFrame(const QString& name, const QString& caption, const QRect& geometry);
  void AddRow(QGroupBox* frame, const GroupColumns& columns, int row, int field,
              const QString& role);
  void ShowGlyphs();
  void AnnounceResults();

  std::array<QLineEdit*, 6> fields_{};
  std::array<QLabel*, 6> glyphs_{};
  std::array<std::pair<QToolButton*, QString>, 2> arrows_{};  // Command1 and Command2
  Announcer* announcer_ = nullptr;
  QStringList results_;    // what the conversion under way has written, as a reader says it
  qreal glyph_ratio_ = 0;  // the device pixel ratio the glyphs and arrows were last picked for
};
