#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <string_view>

#include "conversion/commands.h"

class QGroupBox;
class QLineEdit;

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
  // The "计算原理" button was clicked; the program entry decides what it opens.
  void Command3Clicked();

 private slots:
  void Command1Clicked();
  void Command2Clicked();
  void Command4Clicked();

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

  std::array<QLineEdit*, 6> fields_{};
};
