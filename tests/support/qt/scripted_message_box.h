// Message boxes of the real window answered from a script: the box is shown as the
// program shows it, and a person's click on the scripted button closes it. Every box is
// also kept by the recording fake, which holds the script.
#pragma once

#include <QPointer>
#include <QWidget>

#include "tests/support/fake_services.h"
#include "ui/qt/shell_services.h"

namespace testing_support {

class ScriptedMessageBox : public platform::MessageBox {
 public:
  explicit ScriptedMessageBox(FakeMessageBox& script) : script_(script) {}
  void SetOwner(QWidget* owner) { real_.SetOwner(owner); }
  platform::MessageAnswer Show(std::string_view text, std::string_view caption,
                               platform::MessageButtons buttons, bool owned = true) override;

 private:
  FakeMessageBox& script_;
  ui_qt::QtMessageBox real_;
};

}  // namespace testing_support
