#include "ui/qt/program_icon.h"

#include <QGuiApplication>

static void RegisterProgramIcon() {
  Q_INIT_RESOURCE(program_icon);
}

namespace ui_qt {

QIcon ProgramIcon() {
  RegisterProgramIcon();
  // The installed theme may hold a newer drawing; the built-in sizes are the fallback.
  QIcon built_in;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    built_in.addFile(QStringLiteral(":/program-icon/%1.png").arg(size), QSize(size, size));
  return QIcon::fromTheme(QString::fromLatin1(kDesktopId), built_in);
}

void UseProgramIcon() {
  QGuiApplication::setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
}

}  // namespace ui_qt
