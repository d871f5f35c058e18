#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Each picture at `scale` times its size in pixels.

// The main window's icon, `size` 16, 32 or 48: a white-gloved hand writing with a yellow
// pencil on a spiral notepad.
QImage PaintNotepadIcon(int size, int scale);

// The same picture as the program's icon, `size` 16, 24, 32, 48, 64, 128 or 256 pixels.
QImage PaintProgramIcon(int size);

// The formula window's 16-pixel icon: a white mouse pointer and a blue question mark on red.
QImage PaintQuestionIcon(int scale);

// The 32-pixel conversion arrow, pointing right, or left when `mirrored`.
QImage PaintArrow(bool mirrored, int scale);

// A 30-pixel italic R with its subscript, in purple.
QImage PaintGlyph(const QString& subscript, int scale);

// The 451 x 499 picture of the conversion formulas.
QImage PaintPrinciple(int scale);

// The installer's side picture for a display at `percent` of 96 dpi, twice the 164 x 314
// pixels of its place there, to be cut to fit the place the installer's font gives it.
QImage PaintInstallerSide(int percent);

// Writes the images into one Windows icon file, each stored as PNG.
bool WriteIco(const QList<QImage>& images, const QString& path);
