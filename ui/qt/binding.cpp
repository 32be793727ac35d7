/*
 * Keeps a tree of Qt widgets in step with a ui::Form model and carries user input back into it.
 * Widgets are made lazily, only for controls in view or asked for, and each is entered in widgets_
 * and controls_ and filtered by the binding. Model changes arrive through the observer callbacks
 * and run the Sync functions under a SyncGuard. While syncing_ is above zero, signal handlers and
 * the event filter leave the model alone, so pushing state to widgets never echoes back as a user
 * edit.
 */
#include "ui/qt/binding.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/qt/accessible_names.h"
#include "ui/qt/fonts.h"
#include "ui/qt/list_widget.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

// QString stores UTF-16, so the code units are copied as they are, with no conversion; surrogate
// pairs stay intact.
std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// The colour is read as 0xRRGGBB in its low 24 bits. For example, 0x336699 gives red 0x33, green
// 0x66 and blue 0x99, and any higher byte is dropped.
QColor ToQColor(ui::Color color) {
  return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// Counts nested model-to-widget syncs. The shared depth goes up on construction and down at scope
// exit, so nested guards compose and the count returns to its prior value however a sync leaves.
class SyncGuard {
 public:
  explicit SyncGuard(int& depth) : depth_(depth) { ++depth_; }
  ~SyncGuard() { --depth_; }

 private:
  int& depth_;
};

// The character a key event types, as the system hands it to OnKeyPress: printable text,
// Backspace 8, Enter 13, Escape 27 and Ctrl+letter 1..26. 0 for keys that type nothing.
char16_t TypedCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    default:
      break;
  }
  // Ctrl+C gives 3: Key_C minus Key_A plus 1.
  if ((event.modifiers() & Qt::ControlModifier) != 0 && event.key() >= Qt::Key_A &&
      event.key() <= Qt::Key_Z) {
    return static_cast<char16_t>(event.key() - Qt::Key_A + 1);
  }
  const QString text = event.text();
  // Only a single printable code unit counts. Codes below 0x20 and DEL give 0, and so does text of
  // more than one unit, such as a surrogate pair.
  if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7F) return text[0].unicode();
  return 0;
}

// Only these reasons count as the user moving focus; any other reason is treated in eventFilter as
// Qt's own choice.
bool IsUserFocusReason(Qt::FocusReason reason) {
  return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason;
}

// These kinds keep the style's background. SyncLook only tints their Button or Base role, and only
// for a colour other than the button face.
bool KeepsOwnBackground(ui::Kind kind) {
  return kind == ui::Kind::Edit || kind == ui::Kind::ComboBox || kind == ui::Kind::Button ||
         kind == ui::Kind::SpeedButton || kind == ui::Kind::ListView || kind == ui::Kind::Bevel;
}

}  // namespace

Binding::Binding(ui::Form& form) : form_(form), window_(std::make_unique<FormWindow>()) {
  // The guard spans the whole setup, so the first syncs are never taken for user edits.
  SyncGuard guard(syncing_);
  // The form is mapped to the window first. This lets ContainerOf fall back to the window and lets
  // the filter recognise it.
  widgets_[&form_] = window_.get();
  controls_[window_.get()] = &form_;
  window_->setObjectName(QString::fromStdString(form_.Name()));
  window_->installEventFilter(this);
  SyncAll(form_);
  // Most controls (every page but the first, the rows' parked editors) are not on screen at
  // start: their widgets are made when first shown or moved into view.
  MaterializeInView(form_);
  form_.AddObserver(this);
}

Binding::~Binding() {
  form_.RemoveObserver(this);
  // The window is destroyed with the members after this body, so its close callback is dropped
  // beforehand.
  window_->on_close = nullptr;
}

QWidget* Binding::ExistingWidget(const ui::Control* control) const {
  auto found = widgets_.find(control);
  return found == widgets_.end() ? nullptr : found->second.data();
}

QWidget* Binding::WidgetOf(const ui::Control* control) {
  if (control == nullptr) return nullptr;
  if (QWidget* widget = ExistingWidget(control)) return widget;
  // Asked for before it was first shown: the model still holds the control, so make it now.
  if (!form_.Contains(control)) return nullptr;
  return Materialize(const_cast<ui::Control&>(*control));
}

QWidget* Binding::WidgetNamed(std::string_view name) {
  return WidgetOf(form_.Find(name));
}

ui::Control* Binding::ControlOf(const QObject* widget) const {
  auto found = controls_.find(widget);
  return found == controls_.end() ? nullptr : found->second;
}

// The formatter is stored first, then every existing edit is resynced through it. Edits not yet
// made pick it up in SyncText when they are made.
void Binding::SetShownText(ShownText shown_text) {
  shown_text_ = std::move(shown_text);
  SyncGuard guard(syncing_);
  for (ui::Control* control : form_.AllControls()) {
    if (control->kind() == ui::Kind::Edit) SyncText(*control);
  }
}

QWidget* Binding::ContainerOf(ui::Control* control) {
  QWidget* widget = control != nullptr ? WidgetOf(control) : nullptr;
  // The children of a list view, such as its row editors, go in the list's scrolled client area,
  // not on the list widget. A null parent means the window.
  if (auto* list = qobject_cast<ListWidget*>(widget)) return list->Client();
  return widget != nullptr ? widget : window_.get();
}

bool Binding::InView(const ui::Control& control) const {
  if (!control.Showing()) return false;
  // Parked (Left -1000) or otherwise wholly outside its parent's area: the rows' editors
  // of a long list wait below it until their row is scrolled into view.
  for (const ui::Control* c = &control; c != nullptr && c != &form_; c = c->Parent()) {
    const ui::Control* parent = c->Parent();
    // Example: a child at Left -1000 with Width 80 ends at -920, so it is out. One at Left 500 in
    // a parent 400 wide starts past the edge, so it is out too. Each ancestor up to the form is
    // checked against its own parent.
    if (c->Left() + c->Width() <= 0 || c->Top() + c->Height() <= 0) return false;
    if (parent != nullptr && (c->Left() >= parent->Width() || c->Top() >= parent->Height())) return false;
  }
  return true;
}

void Binding::MaterializeInView(ui::Control& control) {
  if (&control != &form_) {
    if (!InView(control)) return;  // nothing inside it is in view either
    if (ExistingWidget(&control) == nullptr) Materialize(control);
  }
  // The recursion runs even when this control already had a widget, since its children may have
  // come into view with it.
  for (ui::Control* child : control.Children()) MaterializeInView(*child);
}

QWidget* Binding::Materialize(ui::Control& control) {
  // The window exists from the constructor; it is never made here.
  if (&control == &form_) return window_.get();
  if (QWidget* widget = ExistingWidget(&control)) return widget;
  // ContainerOf goes through WidgetOf, which makes the parent's widget if needed, so ancestors
  // always exist before their children.
  QWidget* container = ContainerOf(control.Parent());
  QWidget* widget = MakeWidget(control);
  // The widget was made on the window and hidden. SyncAll moves it into its container, places it
  // and shows it if the model says so.
  SyncAll(control);
  StackAmongMadeSiblings(control, widget, container);
  return widget;
}

void Binding::StackAmongMadeSiblings(ui::Control& control, QWidget* widget, QWidget* container) {
  // The made widgets of a container already stack in the model's order, and a new widget
  // lies on top of them. Rows are mostly made in order, so the nearest made sibling, looked
  // for on both sides at once, is usually the one just before it and nothing needs to move;
  // a search for one after it alone would walk every later row of a long list.
  const std::vector<ui::Control*>& siblings = control.Parent()->Children();
  const auto self = std::find(siblings.begin(), siblings.end(), &control);
  if (self == siblings.end()) return;
  // A sibling counts only if its widget exists and already sits in this container.
  auto made_here = [this, container](const ui::Control* c) {
    QWidget* made = ExistingWidget(c);
    return made != nullptr && made->parentWidget() == container ? made : nullptr;
  };
  QWidget* before = nullptr;
  for (auto later = std::next(self), earlier = self;
       later != siblings.end() || earlier != siblings.begin();) {
    if (later != siblings.end()) {
      // A made later sibling was found. Going just under it is enough, since the widgets under it
      // stack in model order.
      if (QWidget* above = made_here(*later++)) {
        widget->stackUnder(above);
        return;
      }
    }
    // Each round steps once to each side, checking the later side first. The first made earlier
    // sibling ends the search unless a later one turned up in the same round.
    if (earlier != siblings.begin() && (before = made_here(*--earlier)) != nullptr) break;
  }
  if (before == nullptr) return;
  // Directly above `before`: under the made sibling that Qt stacks next above it, if any.
  const QObjectList& stack = container->children();
  auto at = std::find(stack.begin(), stack.end(), before);
  for (auto next = at == stack.end() ? at : std::next(at); next != stack.end(); ++next) {
    auto* above = qobject_cast<QWidget*>(*next);
    if (above != nullptr && above != widget && !above->isWindow() && ControlOf(above) != nullptr) {
      widget->stackUnder(above);
      return;
    }
  }
}

// Each new widget starts on the window and hidden, and is mapped both ways before Connect. The
// Form case returns the existing window.
QWidget* Binding::MakeWidget(ui::Control& control) {
  QWidget* widget = nullptr;
  switch (control.kind()) {
    case ui::Kind::Form:
      return window_.get();
    case ui::Kind::Notebook:
    case ui::Kind::Page:
    case ui::Kind::Shape:
      widget = new QWidget(window_.get());
      widget->setAutoFillBackground(true);
      break;
    case ui::Kind::Edit: {
      auto* edit = new QLineEdit(window_.get());
      edit->setFrame(true);
      widget = edit;
      break;
    }
    case ui::Kind::ComboBox: {
      auto* combo = new QComboBox(window_.get());
      // Editable with NoInsert: typed text goes only to the model's Text, never into the item
      // list, which SyncItems fills.
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setMaxVisibleItems(8);
      widget = combo;
      break;
    }
    case ui::Kind::Button:
      widget = new QPushButton(window_.get());
      widget->setFocusPolicy(Qt::StrongFocus);
      break;
    case ui::Kind::SpeedButton:
      widget = new FlatButton(window_.get());
      break;
    case ui::Kind::Label:
    case ui::Kind::StaticText:
    case ui::Kind::Panel: {
      auto* label = new QLabel(window_.get());
      // Captions are plain text, so markup characters show as written.
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(control.kind() == ui::Kind::Panel ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
      widget = label;
      break;
    }
    case ui::Kind::Bevel: {
      auto* frame = new QFrame(window_.get());
      // The bevel only draws a frame; mouse events pass to whatever lies under it.
      frame->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = frame;
      break;
    }
    case ui::Kind::ListView:
      widget = new ListWidget(static_cast<ui::ListView&>(control), window_.get());
      break;
  }
  const QString name = QString::fromStdString(control.Name());
  widget->setObjectName(name);
  widget->hide();
  widgets_[&control] = widget;
  controls_[widget] = &control;
  widget->installEventFilter(this);
  Connect(control, widget);
  return widget;
}

void Binding::Connect(ui::Control& control, QWidget* widget) {
  ui::Control* target = &control;
  // textEdited is a user-edit signal that setText does not raise, so syncing text into the edit
  // does not loop back. The syncing_ check also covers edits made during a sync.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    connect(edit, &QLineEdit::textEdited, this, [this, target](const QString& text) {
      if (syncing_ == 0) target->SetText(ToU16(text));
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // The combo's inner edit gets the combo's object name, a map entry to the same control and the
    // filter, so its keys and input-method text reach FilterKey and FilterInputMethod.
    QLineEdit* inner = combo->lineEdit();
    inner->setObjectName(widget->objectName());
    controls_[inner] = target;
    inner->installEventFilter(this);
    connect(inner, &QLineEdit::textEdited, this, [this, target](const QString& text) {
      if (syncing_ == 0) target->SetText(ToU16(text));
    });
    connect(combo, &QComboBox::activated, this, [this, target](int index) {
      if (syncing_ != 0) return;
      auto* model = static_cast<ui::ComboBox*>(target);
      model->Pick(index);
      // The model may refuse or change the pick; show what it holds.
      SyncText(*target);
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    // Both user clicks and the click() from PressOnEnter land here.
    connect(button, &QAbstractButton::clicked, this, [this, target]() {
      if (syncing_ == 0) target->Click();
    });
  }
}

// Placement comes first so later steps act on a positioned widget. Visibility comes last, so a
// widget is shown only once its look, text and items are set.
void Binding::SyncAll(ui::Control& control) {
  SyncGuard guard(syncing_);
  SyncParent(control);
  SyncLook(control);
  SyncText(control);
  SyncItems(control);
  SyncList(control);
  SyncVisible(control);
}

void Binding::SyncParent(ui::Control& control, bool raise) {
  QWidget* widget = ExistingWidget(&control);
  if (widget == nullptr) return;
  if (&control == &form_) {
    window_->SetClientSize(control.Width(), control.Height());
    return;
  }
  QWidget* container = ContainerOf(control.Parent());
  // Reparenting happens only when the container differs. Qt's setParent hides the widget, which is
  // why Changed resyncs visibility after a parent change.
  if (widget->parentWidget() != container) {
    widget->setParent(container);
    controls_[widget] = &control;
  }
  widget->setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
  // raise is asked for on a parent change only, putting the moved widget above its new siblings.
  if (raise) widget->raise();
  // When the container is a list's client, the list's scroll bars are recomputed for the moved or
  // resized child.
  if (auto* list = qobject_cast<ListWidget*>(container->parentWidget())) list->SyncScrollBars();
}

void Binding::SyncVisible(ui::Control& control) {
  QWidget* widget = ExistingWidget(&control);
  if (widget == nullptr || &control == &form_) return;
  bool visible = control.Visible();
  // A page shows only if it is visible and its notebook's PageIndex equals its Index. A page
  // outside a notebook stays hidden.
  if (control.kind() == ui::Kind::Page) {
    auto* page = static_cast<ui::Page*>(&control);
    auto* notebook = dynamic_cast<ui::Notebook*>(control.Parent());
    visible = visible && notebook != nullptr && notebook->PageIndex() == page->Index();
  }
  widget->setVisible(visible);
}

void Binding::SyncText(ui::Control& control) {
  QWidget* widget = ExistingWidget(&control);
  if (widget == nullptr) return;
  const QString text = ToQString(control.Text());
  if (&control == &form_) {
    window_->setWindowTitle(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // An edit may show a formatted form of its text through shown_text_. The comparison skips
    // setText when nothing differs, since setText moves the cursor.
    const QString shown = shown_text_ ? ToQString(shown_text_(control)) : text;
    if (edit->text() != shown) edit->setText(shown);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (combo->currentText() != text) combo->setEditText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  }
  ApplyAccessibleTexts(control, *widget);
}

void Binding::SyncLook(ui::Control& control) {
  QWidget* widget = ExistingWidget(&control);
  if (widget == nullptr) return;
  const ui::Font& font = control.GetFont();
  widget->setFont(GothicFont(font.height, font.bold));
  QPalette palette = widget->palette();
  const QColor text = ToQColor(font.color);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::ButtonText, text);
  const ui::Kind kind = control.kind();
  bool transparent = false;
  // Transparency applies only to the Label kind, whatever else answers to the cast.
  if (auto* label = dynamic_cast<ui::Label*>(&control)) {
    transparent = kind == ui::Kind::Label && label->Transparent();
  }
  // Example: a Panel coloured 0xC0C0C0 fills its Window role with that colour. A transparent Label
  // paints nothing behind its text. An Edit keeps the style's base unless its colour differs from
  // the button face.
  if (!KeepsOwnBackground(kind) && !transparent) {
    palette.setColor(QPalette::Window, ToQColor(control.GetColor()));
    widget->setAutoFillBackground(true);
  } else if (transparent) {
    widget->setAutoFillBackground(false);
  } else if (control.GetColor() != ui::kButtonFace) {
    palette.setColor(
        kind == ui::Kind::SpeedButton || kind == ui::Kind::Button ? QPalette::Button : QPalette::Base,
        ToQColor(control.GetColor()));
  }
  widget->setPalette(palette);
  widget->setEnabled(control.Enabled());
  // Only the hand cursor is mapped; any other value unsets the cursor, so the widget shows its
  // parent's.
  if (control.GetCursor() == ui::Cursor::HandPoint) {
    widget->setCursor(Qt::PointingHandCursor);
  } else {
    widget->unsetCursor();
  }
  if (auto* edit = dynamic_cast<ui::Edit*>(&control)) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->setReadOnly(edit->ReadOnly());
  }
  if (auto* speed = dynamic_cast<ui::SpeedButton*>(&control)) {
    if (auto* flat = qobject_cast<FlatButton*>(widget)) flat->SetPicture(PictureNamed(speed->Image()));
  }
  if (auto* panel = dynamic_cast<ui::Panel*>(&control)) {
    // A Panel's widget is a QLabel, which is a QFrame, so the cast holds.
    auto* frame = qobject_cast<QFrame*>(widget);
    frame->setFrameStyle(QFrame::Panel |
                         (panel->Bevel() == ui::BevelStyle::Raised ? QFrame::Raised : QFrame::Sunken));
  }
  if (auto* bevel = dynamic_cast<ui::Bevel*>(&control)) {
    auto* frame = qobject_cast<QFrame*>(widget);
    frame->setFrameStyle(QFrame::Box |
                         (bevel->Style() == ui::BevelStyle::Raised ? QFrame::Raised : QFrame::Sunken));
  }
}

// Items are rebuilt only when their texts differ. The index is set before the edit text, because
// setting the index on an editable combo replaces the edit text; the model's text is written
// afterwards and wins.
void Binding::SyncItems(ui::Control& control) {
  auto* model = dynamic_cast<ui::ComboBox*>(&control);
  auto* combo = qobject_cast<QComboBox*>(ExistingWidget(&control));
  if (model == nullptr || combo == nullptr) return;
  QStringList items;
  for (const std::u16string& item : model->Items()) items << ToQString(item);
  QStringList shown;
  for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
  if (shown != items) {
    combo->clear();
    combo->addItems(items);
  }
  if (combo->currentIndex() != model->ItemIndex()) combo->setCurrentIndex(model->ItemIndex());
  const QString text = ToQString(model->Text());
  if (combo->currentText() != text) combo->setEditText(text);
}

void Binding::SyncList(ui::Control& control) {
  if (auto* list = qobject_cast<ListWidget*>(ExistingWidget(&control))) {
    list->SyncScrollBars();
    list->InvalidateRows();
  }
}

// A control made out of view waits. MaterializeInView or WidgetOf makes it later.
void Binding::Created(ui::Control& control) {
  if (InView(control)) Materialize(control);
}

void Binding::Destroying(ui::Control& control) {
  QPointer<QWidget> widget = ExistingWidget(&control);
  // Map entries go first, so events raised during teardown find no control. The loop also drops a
  // combo's inner edit, which maps to the same control.
  widgets_.erase(&control);
  for (auto it = controls_.begin(); it != controls_.end();) {
    it = it->second == &control ? controls_.erase(it) : std::next(it);
  }
  if (widget && widget != window_.get()) {
    SyncGuard guard(syncing_);
    // Nothing the widget still does may reach the control that is going away.
    QObject::disconnect(widget, nullptr, this, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(widget.data())) {
      QObject::disconnect(combo->lineEdit(), nullptr, this, nullptr);
      combo->lineEdit()->removeEventFilter(this);
    }
    widget->removeEventFilter(this);
    widget->hide();
    // deleteLater is used rather than delete, because this can run inside one of the widget's own
    // handlers.
    widget->deleteLater();
  }
}

void Binding::Changed(ui::Control& control, ui::Property what) {
  // Every sync below runs under the guard, so widget signals it provokes do not write back to the
  // model.
  SyncGuard guard(syncing_);
  switch (what) {
    case ui::Property::Parent:
    case ui::Property::Bounds:
      // A bounds change only moves the widget. A parent change also raises it and resyncs
      // visibility, and either one may bring controls into view.
      SyncParent(control, what == ui::Property::Parent);
      if (what == ui::Property::Parent) SyncVisible(control);
      if (control.kind() == ui::Kind::ListView) SyncList(control);
      MaterializeInView(control);
      break;
    case ui::Property::Visible:
      SyncVisible(control);
      MaterializeInView(control);
      break;
    case ui::Property::Text:
      SyncText(control);
      if (control.kind() == ui::Kind::ComboBox) SyncItems(control);
      break;
    case ui::Property::Items:
    case ui::Property::ItemIndex:
      SyncItems(control);
      break;
    case ui::Property::DroppedDown:
      if (auto* combo = qobject_cast<QComboBox*>(ExistingWidget(&control))) {
        auto& model = static_cast<ui::ComboBox&>(control);
        if (model.DroppedDown()) {
          combo->showPopup();
        } else {
          combo->hidePopup();
        }
      }
      break;
    case ui::Property::PageIndex:
      // Switching pages changes each page's visibility; the page now shown has its in-view
      // controls made.
      for (ui::Control* child : control.Children()) SyncVisible(*child);
      MaterializeInView(control);
      break;
    case ui::Property::Columns:
    case ui::Property::ListItems:
    case ui::Property::Selection:
    case ui::Property::TopIndex:
    case ui::Property::ScrollX:
    case ui::Property::HeaderLock:
      SyncList(control);
      break;
    case ui::Property::Enabled:
    case ui::Property::Tag:
    case ui::Property::Font:
    case ui::Property::Color:
    case ui::Property::Cursor:
    case ui::Property::Image:
    case ui::Property::Style:
      SyncLook(control);
      SyncList(control);
      // These properties can also change the accessible texts; for example, Image changes a speed
      // button's picture text.
      if (QWidget* widget = ExistingWidget(&control)) ApplyAccessibleTexts(control, *widget);
      break;
    case ui::Property::AccessibleName:
      if (QWidget* widget = ExistingWidget(&control)) ApplyAccessibleTexts(control, *widget);
      break;
  }
}

// Puts Qt focus where the model has it. If that control has no visible widget, the window takes
// focus instead.
void Binding::FocusModelFocus() {
  SyncGuard guard(syncing_);
  ui::Control* focused = form_.FocusedControl();
  QWidget* widget = focused != nullptr ? ExistingWidget(focused) : nullptr;
  if (widget != nullptr && widget->isVisible()) {
    widget->setFocus(Qt::OtherFocusReason);
  } else {
    window_->setFocus(Qt::OtherFocusReason);
  }
}

void Binding::FocusChanged(ui::Control*, ui::Control*) {
  FocusModelFocus();
}

void Binding::RepaintRequested(ui::Control& control) {
  QWidget* widget = &control == &form_ ? window_.get() : ExistingWidget(&control);
  if (widget == nullptr) return;
  // The page goes on at once (often to a long write without returning to the event loop):
  // what it shows must be on screen before that, so paint now and hand it to the display.
  if (auto* list = qobject_cast<ListWidget*>(widget)) {
    list->InvalidateRows();
    list->Client()->repaint();
  } else {
    widget->repaint();
  }
  QGuiApplication::sync();
}

// Example: if the handler turns a typed 'a' into 'A', the event is swallowed, 'A' is inserted and
// the model gets the edit's whole text. A handler that sets 0 just swallows the key. A key
// rewritten to another code below 0x20, other than 8, is swallowed and nothing is inserted.
bool Binding::FilterKey(ui::Control& control, QWidget* target, QKeyEvent* event) {
  const char16_t typed = TypedCharacter(*event);
  if (typed == 0 || !control.OnKeyPress) return false;
  char16_t key = typed;
  // The handler is copied before the call, so a handler that replaces OnKeyPress does not destroy
  // itself while running.
  ui::Control::KeyHandler handler = control.OnKeyPress;
  handler(control, key);
  if (key == typed) return false;  // the widget edits as usual
  // Discarded (0) or changed: the widget never sees the original key.
  auto* edit = qobject_cast<QLineEdit*>(target);
  if (key != 0 && edit != nullptr && !edit->isReadOnly()) {
    if (key == 8) {
      edit->backspace();
    } else if (key >= 0x20) {
      edit->insert(QString(QChar(key)));
    }
    if (syncing_ == 0) control.SetText(ToU16(edit->text()));
  }
  return true;
}

bool Binding::PressOnEnter(QWidget* target, QKeyEvent* event) {
  // Enter presses the focused push button, as Space does; outside a dialog Qt's buttons
  // would ignore it.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  auto* button = qobject_cast<QAbstractButton*>(target);
  // Only plain Enter or keypad Enter counts; with Shift, Ctrl or Alt held, the button handles the
  // key as usual.
  if (!enter || button == nullptr || (event->modifiers() & ~Qt::KeypadModifier) != 0) return false;
  // An auto-repeated Enter is swallowed without a click, so holding the key presses once.
  if (!event->isAutoRepeat()) button->click();
  return true;
}

bool Binding::FilterInputMethod(ui::Control& control, QWidget* target, QInputMethodEvent* event) {
  // Committed text passes through OnKeyPress one code unit at a time, each with a fresh copy of
  // the handler.
  if (!control.OnKeyPress || event->commitString().isEmpty()) return false;
  QString kept;
  bool changed = false;
  for (QChar c : event->commitString()) {
    char16_t key = c.unicode();
    ui::Control::KeyHandler handler = control.OnKeyPress;
    handler(control, key);
    if (key != c.unicode()) changed = true;
    // Results below 0x20, including 0 from a discarding handler, are dropped. If no unit changed,
    // the original event goes on untouched.
    if (key >= 0x20) kept.append(QChar(key));
  }
  if (!changed) return false;
  QInputMethodEvent replacement(event->preeditString(), event->attributes());
  replacement.setCommitString(kept, event->replacementStart(), event->replacementLength());
  forwarding_input_ = true;  // the replacement itself passes the filter untouched
  QCoreApplication::sendEvent(target, &replacement);
  forwarding_input_ = false;
  return true;
}

bool Binding::eventFilter(QObject* watched, QEvent* event) {
  ui::Control* control = ControlOf(watched);
  // Events of widgets that map to no control pass untouched.
  if (control == nullptr) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (syncing_ != 0) return false;
      if (control->kind() == ui::Kind::Edit || control->kind() == ui::Kind::ComboBox) {
        return FilterKey(*control, widget, static_cast<QKeyEvent*>(event));
      }
      if (control->kind() == ui::Kind::Button) return PressOnEnter(widget, static_cast<QKeyEvent*>(event));
      return false;
    case QEvent::InputMethod:
      if (syncing_ != 0 || forwarding_input_) return false;
      if (control->kind() == ui::Kind::Edit || control->kind() == ui::Kind::ComboBox) {
        return FilterInputMethod(*control, widget, static_cast<QInputMethodEvent*>(event));
      }
      return false;
    case QEvent::FocusIn: {
      if (syncing_ != 0) return false;
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Focus that already matches the model, or that lands on the window, needs nothing.
      if (control == form_.FocusedControl() || control == &form_) return false;
      if (IsUserFocusReason(reason)) {
        // The form may refuse the move; Qt focus then goes back to where the model has it.
        if (!form_.SetFocusTo(control)) FocusModelFocus();
      } else {
        // Qt chose a widget itself (a window came back, a box closed): show the model's
        // focus again without running any handler.
        QMetaObject::invokeMethod(
            this, [this]() { FocusModelFocus(); }, Qt::QueuedConnection);
      }
      return false;
    }
    // List views are left out of this step; their header says a row click focuses the list through
    // UserClickRow.
    case QEvent::MouseButtonPress:
      // A click on a control that Qt already had focused still moves the model's focus.
      if (syncing_ == 0 && control->CanFocus() && control != form_.FocusedControl() && control != &form_ &&
          control->kind() != ui::Kind::ListView) {
        if (!form_.SetFocusTo(control)) FocusModelFocus();
      }
      return false;
    case QEvent::MouseButtonRelease:
      // Labels and static texts get no clicked signal, so their OnClick runs on mouse release.
      if (syncing_ == 0 && (control->kind() == ui::Kind::Label || control->kind() == ui::Kind::StaticText) &&
          control->OnClick) {
        control->Click();
      }
      return false;
    default:
      return false;
  }
}

}  // namespace ui_qt
