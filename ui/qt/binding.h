// Binds a model form to Qt widgets: one widget per control, made when the control is first in
// view, each model change mirrored to its widget, and what the user does turned into model
// events. It holds no page logic.
//
// Focus: a click, Tab or shortcut that moves Qt's focus moves the model's focus (OnExit,
// OnEnter); focus that moves because a box opened or closed, a popup showed or another
// window was activated is ignored, so it runs no OnExit. Keys: a typed character reaches
// the control's OnKeyPress first; a discarded one never reaches the widget.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "ui/ui.h"

class QWidget;
class QKeyEvent;
class QInputMethodEvent;

namespace ui_qt {

class FormWindow;

class Binding : public QObject, public ui::Observer {
  Q_OBJECT
 public:
  explicit Binding(ui::Form& form);
  ~Binding() override;
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  FormWindow& Window() const { return *window_; }
  // A control's widget, made now if it was never shown; null for a control not on the form.
  QWidget* WidgetOf(const ui::Control* control);
  QWidget* WidgetNamed(std::string_view name);
  ui::Control* ControlOf(const QObject* widget) const;

  // What an edit shows in place of its text, where the user knows the text by another name;
  // the control keeps its own text. Unset, edits show their text.
  using ShownText = std::function<std::u16string(const ui::Control& edit)>;
  void SetShownText(ShownText shown_text);

  void Created(ui::Control& control) override;
  void Destroying(ui::Control& control) override;
  void Changed(ui::Control& control, ui::Property what) override;
  void FocusChanged(ui::Control* old_focus, ui::Control* new_focus) override;
  void RepaintRequested(ui::Control& control) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ui::Form& form_;
  std::unique_ptr<FormWindow> window_;
  std::unordered_map<const ui::Control*, QPointer<QWidget>> widgets_;
  std::unordered_map<const QObject*, ui::Control*> controls_;  // widgets and their inner edits
  int syncing_ = 0;                                            // >0 while the binding itself changes widgets
  bool forwarding_input_ = false;  // an input method event the filter already let through
  ShownText shown_text_;

  QWidget* ExistingWidget(const ui::Control* control) const;
  // A widget is made when its control is first in view: showing, and not parked or moved
  // wholly out of its parent's area (on any side).
  bool InView(const ui::Control& control) const;
  void MaterializeInView(ui::Control& control);  // the control and everything in view inside it
  QWidget* Materialize(ui::Control& control);
  // Puts a new widget where the model's order of its siblings puts it.
  void StackAmongMadeSiblings(ui::Control& control, QWidget* widget, QWidget* container);
  QWidget* MakeWidget(ui::Control& control);
  QWidget* ContainerOf(ui::Control* control);
  void Connect(ui::Control& control, QWidget* widget);
  void SyncAll(ui::Control& control);
  // Parent and geometry. A new parent also puts the widget on top of its siblings, as the
  // model does; a move or resize keeps the stacking order (creation order).
  void SyncParent(ui::Control& control, bool raise = true);
  void SyncVisible(ui::Control& control);
  void SyncText(ui::Control& control);
  void SyncLook(ui::Control& control);
  void SyncItems(ui::Control& control);
  void SyncList(ui::Control& control);
  bool FilterKey(ui::Control& control, QWidget* target, QKeyEvent* event);
  bool PressOnEnter(QWidget* target, QKeyEvent* event);
  bool FilterInputMethod(ui::Control& control, QWidget* target, QInputMethodEvent* event);
  void FocusModelFocus();
};

}  // namespace ui_qt
