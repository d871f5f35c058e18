#pragma once

class QCoreApplication;

// Installs Qt's own translations for the default locale (the user's, unless changed), so that
// texts Qt supplies, such as a message box's OK button, come in the user's language. Returns
// false where Qt has none for that language.
bool InstallQtTranslations(QCoreApplication& application);
