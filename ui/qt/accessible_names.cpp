/*
 * Works out what a screen reader hears for a control and writes it onto the Qt widget. The name is
 * the control's own accessible name, else the text tied to a speed button's picture, else the
 * caption of a kind whose caption is visible. The description is the picture's subtitle, or a
 * visible caption that a set accessible name does not already say.
 */
#include "ui/qt/accessible_names.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "ui/qt/images/menu_picture_texts.h"
#include "ui/qt/qt_text.h"

namespace ui_qt {
namespace {

// The size comes from the view rather than from a terminator, so the text need not end in a null.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const MenuPictureText* PictureTextOf(const ui::Control& control) {
  const auto* button = dynamic_cast<const ui::SpeedButton*>(&control);
  return button != nullptr ? MenuPictureTextOf(button->Image()) : nullptr;
}

// Controls whose caption is what they show. Edits and combo boxes say their text as their
// value; a page's caption is no more than its tab's.
bool ShowsCaption(const ui::Control& control) {
  switch (control.kind()) {
    case ui::Kind::Form:
    case ui::Kind::Label:
    case ui::Kind::StaticText:
    case ui::Kind::Panel:
    case ui::Kind::Button:
    case ui::Kind::SpeedButton:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString AccessibleNameOf(const ui::Control& control) {
  if (!control.AccessibleName().empty()) return ToQString(control.AccessibleName());
  if (const MenuPictureText* picture = PictureTextOf(control)) return FromUtf8(picture->caption);
  return ShowsCaption(control) ? ToQString(control.Caption()) : QString();
}

QString AccessibleDescriptionOf(const ui::Control& control) {
  if (const MenuPictureText* picture = PictureTextOf(control)) return FromUtf8(picture->subtitle);
  // Example: a label captioned "Ready" with accessible name "Status" gets the description "Ready".
  // With no accessible name, the caption is already the name, so the description stays empty.
  if (!ShowsCaption(control) || control.AccessibleName().empty() ||
      control.Caption() == control.AccessibleName())
    return QString();
  return ToQString(control.Caption());
}

void ApplyAccessibleTexts(const ui::Control& control, QWidget& widget) {
  const QString name = AccessibleNameOf(control);
  const QString description = AccessibleDescriptionOf(control);
  if (widget.accessibleName() != name) widget.setAccessibleName(name);
  if (widget.accessibleDescription() != description) widget.setAccessibleDescription(description);
  // Only the widget's own texts are compared before being set. The inner edit of an editable combo
  // is given both texts as well, since a screen reader can land on that edit.
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
    if (QLineEdit* inner = combo->lineEdit()) {
      inner->setAccessibleName(name);
      inner->setAccessibleDescription(description);
    }
  }
}

}  // namespace ui_qt
