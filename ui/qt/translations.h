// The dialogs Qt brings along (the folder picker, the copy's progress window, the buttons
// of its boxes) speak Japanese, as the rest of the window does.
#pragma once

class QCoreApplication;
class QTranslator;

namespace ui_qt {

// Installs Qt's own Japanese translations into the application, which owns them. None when
// they are not installed on this system (its dialogs then stay in English).
QTranslator* InstallJapaneseQtTranslations(QCoreApplication& app);

}  // namespace ui_qt
