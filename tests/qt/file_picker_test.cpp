/*
 * Drives QtFilePicker through a real QFileDialog. A zero-delay timer, queued before the blocking
 * pick call, fires once the dialog's modal loop runs. It finds the active modal dialog, records
 * what it shows, and accepts or rejects it. The save test checks the title, the filters, the save
 * mode, the returned path and the filter index; the open test checks that cancelling yields no
 * value.
 */
#include "ui/qt/file_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "platform/text.h"
#include "tests/support/fake_services.h"

namespace ui_qt {
namespace {

// The second description is converted to the byte encoding the picker takes. The dialog must show
// each description followed by its pattern in parentheses.
const std::vector<platform::FileFilter> kFilters = {
    {"GPX (*.gpx)", "*.gpx"},
    {platform::WideToAnsi(u"CSV Shift_JIS"), "*.csv"},
};

struct SeenDialog {
  QString title;
  QStringList filters;
  bool save = false;
};

// Once the dialog runs: notes what it shows, picks filter `filter`, types `file` and accepts.
void AnswerNextDialog(SeenDialog* seen, int filter, QString file) {
  // The timer only fires from the event loop the dialog runs, so it has to be queued before
  // PickToSave or PickToOpen blocks.
  QTimer::singleShot(0, [seen, filter, file]() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen->title = dialog->windowTitle();
    seen->filters = dialog->nameFilters();
    seen->save = dialog->acceptMode() == QFileDialog::AcceptSave;
    // filter indexes the dialog's own list of filters, so 1 selects the CSV entry.
    dialog->selectNameFilter(seen->filters.at(filter));
    dialog->selectFile(file);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

TEST(QtFilePicker, SaveDialogGivesThePathAndTheChosenType) {
  testing_support::TempFolder folder;
  QtFilePicker picker;
  SeenDialog seen;
  const QString file = QString::fromStdString(folder.path()) + "/旅行.csv";
  AnswerNextDialog(&seen, 1, file);
  const std::optional<platform::PickedFile> picked =
      picker.PickToSave(platform::WideToAnsi(u"書き出すファイル"), kFilters, "旅行");
  ASSERT_TRUE(picked.has_value());
  EXPECT_TRUE(seen.save);
  EXPECT_EQ(seen.title, QStringLiteral("書き出すファイル"));
  EXPECT_EQ(seen.filters, (QStringList{"GPX (*.gpx)", "CSV Shift_JIS (*.csv)"}));
  EXPECT_EQ(picked->path, file.toStdString());
  // The returned index is the position of the chosen filter in kFilters.
  EXPECT_EQ(picked->filter, 1);
}

TEST(QtFilePicker, OpenDialogCancelledGivesNothing) {
  QtFilePicker picker;
  QTimer::singleShot(0, []() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    QMetaObject::invokeMethod(dialog, "reject");
  });
  // Rejecting the dialog gives an empty optional, not an empty path.
  EXPECT_FALSE(picker.PickToOpen("open", kFilters).has_value());
}

}  // namespace
}  // namespace ui_qt
