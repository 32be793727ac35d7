/*
 * Loads Qt's Japanese qtbase catalogue from Qt's translations folder and installs it under the
 * application.
 */
#include "ui/qt/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui_qt {

QTranslator* InstallJapaneseQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  // The program is Japanese whatever the desktop's language is.
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // Either failure leaves nothing installed, so the translator is freed here rather than at
    // exit.
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace ui_qt
