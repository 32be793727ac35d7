// The program's own icon, for the window and the desktop's task list.
#pragma once

#include <QIcon>

namespace ui_qt {

// The desktop entry's name, which also names the icon in the icon theme.
inline constexpr char kDesktopId[] = "jp.tarnix.Manager";

// Every size of the icon drawn for the program, 16 to 256 pixels.
QIcon ProgramIcon();

// Makes it the icon of every window of the application and tells the desktop which entry
// the windows belong to.
void UseProgramIcon();

}  // namespace ui_qt
