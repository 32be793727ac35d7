/*
 * Implements the platform file picker with a modal QFileDialog that opens in the home folder.
 * PickToSave and PickToOpen both go through Run, which turns the filters into Qt name filters and
 * runs the dialog. Run returns the first chosen path with the index of the chosen filter. Titles
 * and labels arrive in the ANSI code page and are converted; patterns and the suggested name are
 * read as UTF-8.
 */
#include "ui/qt/file_picker.h"

#include <QDir>
#include <QFileDialog>

#include "platform/text.h"
#include "ui/qt/qt_text.h"

namespace ui_qt {

namespace {

QString FromAnsi(std::string_view text) {
  return ToQString(platform::AnsiToWide(text));
}

}  // namespace

QStringList QtFilePicker::NameFilters(const std::vector<platform::FileFilter>& filters) {
  QStringList names;
  // The label already shows its patterns; Qt reads them from between the parentheses.
  for (const platform::FileFilter& filter : filters) {
    const QString label = FromAnsi(filter.label);
    const QString patterns = QString::fromStdString(filter.patterns);
    // For example, label "GPX files" with patterns "*.gpx" becomes "GPX files (*.gpx)", while a
    // label "GPX (*.gpx)" is used as it stands.
    names << (label.contains(u'(') ? label : label + " (" + patterns + ")");
  }
  return names;
}

std::optional<platform::PickedFile> QtFilePicker::PickToSave(std::string_view title,
                                                             const std::vector<platform::FileFilter>& filters,
                                                             std::string_view suggested_name) {
  return Run(true, title, filters, suggested_name);
}

std::optional<platform::PickedFile> QtFilePicker::PickToOpen(
    std::string_view title, const std::vector<platform::FileFilter>& filters) {
  return Run(false, title, filters, "");
}

std::optional<platform::PickedFile> QtFilePicker::Run(bool save, std::string_view title,
                                                      const std::vector<platform::FileFilter>& filters,
                                                      std::string_view suggested_name) {
  // owner_ is a QPointer, so an owner already deleted gives a null parent and a top-level dialog.
  QFileDialog dialog(owner_.data(), FromAnsi(title), QDir::homePath());
  dialog.setObjectName(save ? "saveFileDialog" : "openFileDialog");
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList names = NameFilters(filters);
  dialog.setNameFilters(names);
  if (!suggested_name.empty()) {
    dialog.selectFile(
        QString::fromUtf8(suggested_name.data(), static_cast<qsizetype>(suggested_name.size())));
  }
  // Cancel, or an accept that yields no file, returns nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // indexOf gives -1 when the selected filter is not in the list, and that falls back to 0. The
  // path is returned as UTF-8 by toStdString.
  const int filter = static_cast<int>(names.indexOf(dialog.selectedNameFilter()));
  return platform::PickedFile{dialog.selectedFiles().front().toStdString(), filter < 0 ? 0 : filter};
}

}  // namespace ui_qt
