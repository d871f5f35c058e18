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
  QGroupBox* AddFrame(const QString& name, const QString& caption, const QRect& geometry);
  void AddRow(QGroupBox* frame, int row, int field, int field_width, int equals_size, int unit_left,
              const QString& accessible_name);

  std::array<QLineEdit*, 6> fields_{};
};
