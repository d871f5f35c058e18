#pragma once

class QApplication;

// Sets the application up as Tarvolen runs: Qt's Fusion style, Qt's own texts (a message box's
// OK button) in the user's language, the desktop file name that docks and Wayland match the
// running window to its launcher by, and which windows screen readers hear as modal. On
// Windows it also lets the installer see that Tarvolen runs.
void SetUpApplication(QApplication& application);
