// What the window shows of a control's text where the user knows it by another name. The
// update pages' folder edits hold the picked folder as the program names it, by its drive
// ("C:\tmp\release"); the user picked a host folder and sees it as such ("/tmp/release").
// Only the showing changes: the control keeps its text, and the pages read and compare it.
#pragma once

#include <string>

#include "ui/ui.h"

class TFNaviEdit;

// The text to show for the control: its own text, or for a folder edit holding a path on a
// drive, the host path that drive path reaches.
std::u16string ShownText(const TFNaviEdit& window, const ui::Control& control);
