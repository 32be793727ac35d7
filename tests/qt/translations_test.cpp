/*
 * Checks that installing the Japanese Qt translations turns the stock texts of Qt's own dialogs
 * into Japanese. A progress dialog's button is compared before and after installation, then a
 * non-native folder picker's labels and buttons. The translator is removed at the end, so later
 * tests in the same process see the untranslated texts.
 */
#include "ui/qt/translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTranslator>

namespace ui_qt {
namespace {

QStringList ButtonTexts(const QWidget& dialog) {
  QStringList texts;
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) texts << button->text();
  return texts;
}

// Returns an empty string when no label has that object name, so a missing child fails the
// comparison instead of being dereferenced.
QString LabelText(const QWidget& dialog, const char* name) {
  const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
  return label != nullptr ? label->text() : QString();
}

TEST(QtTranslations, QtDialogsSpeakJapanese) {
  {
    // Scoped so this dialog is built and destroyed before the translator is installed; its only
    // button must still read Cancel.
    QProgressDialog progress;
    ASSERT_EQ(ButtonTexts(progress), QStringList{QStringLiteral("Cancel")}) << "English before";
  }
  QTranslator* translator = InstallJapaneseQtTranslations(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr) << "Qt's Japanese translations (qt6-translations-l10n) are needed";

  // Expected texts as Qt's Japanese catalogue (qtbase_ja.qm) gives them.
  QProgressDialog progress;
  EXPECT_EQ(ButtonTexts(progress), QStringList{QStringLiteral("キャンセル")});
  QFileDialog picker(nullptr, QStringLiteral("フォルダーを選択してください。"));
  // Forces Qt's widget-based dialog, whose labels and buttons are children that findChild and
  // findChildren can reach.
  picker.setOption(QFileDialog::DontUseNativeDialog);
  picker.setFileMode(QFileDialog::Directory);
  picker.setOption(QFileDialog::ShowDirsOnly);
  EXPECT_EQ(LabelText(picker, "lookInLabel"), QStringLiteral("アドレス:"));
  EXPECT_EQ(LabelText(picker, "fileNameLabel"), QStringLiteral("ディレクトリ:"));
  EXPECT_TRUE(ButtonTexts(picker).contains(QStringLiteral("キャンセル")))
      << ButtonTexts(picker).join(u'|').toStdString();
  EXPECT_TRUE(ButtonTexts(picker).contains(QStringLiteral("選択(&C)")))
      << ButtonTexts(picker).join(u'|').toStdString();

  // Other tests of this binary expect Qt's own texts.
  QCoreApplication::removeTranslator(translator);
  // The translator is removed before deletion, so the application never holds a pointer to a freed
  // translator.
  delete translator;
}

}  // namespace
}  // namespace ui_qt
