// The file dialogs of the window: a file to write or to read, with the list of types.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/shell.h"

namespace ui_qt {

class QtFilePicker : public platform::FilePicker {
 public:
  void SetOwner(QWidget* owner) { owner_ = owner; }
  std::optional<platform::PickedFile> PickToSave(std::string_view title,
                                                 const std::vector<platform::FileFilter>& filters,
                                                 std::string_view suggested_name) override;
  std::optional<platform::PickedFile> PickToOpen(std::string_view title,
                                                 const std::vector<platform::FileFilter>& filters) override;

  // The dialog's type list: "GPX (*.gpx)" and so on, one per filter.
  static QStringList NameFilters(const std::vector<platform::FileFilter>& filters);

 private:
  std::optional<platform::PickedFile> Run(bool save, std::string_view title,
                                          const std::vector<platform::FileFilter>& filters,
                                          std::string_view suggested_name);
  QPointer<QWidget> owner_;
};

}  // namespace ui_qt
