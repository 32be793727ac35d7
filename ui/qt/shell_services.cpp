/*
 * Carries the program's message boxes, folder choices, web links and folder copies over to Qt.
 * Texts arrive in code page 932 and are widened for Qt, and chosen host folders come back as
 * drive-letter paths from the volume table. The copy asks the platform layer for a plan, then runs
 * it while feeding a modal progress window. Each window sits over the SetOwner widget, or over
 * none once that widget is deleted.
 */
#include "ui/qt/shell_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QUrl>

#include "platform/text.h"
#include "ui/qt/empty_title.h"
#include "ui/qt/program_icon.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so the registration stays at global scope.
static void RegisterMenuImages() {
  Q_INIT_RESOURCE(menu_images);
}

namespace ui_qt {
namespace {

// Keeps what follows the last backslash, so "A:\DATA\X.TXT" gives "X.TXT"; a path without one
// comes back whole.
std::string_view FileNameOf(std::string_view path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

QString FromAnsi(std::string_view text) {
  const std::u16string wide = platform::AnsiToWide(text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// The window's text for the time a copy still needs, from its pace so far.
QString TimeLeftText(const platform::CopyProgress& progress, qint64 elapsed_ms) {
  constexpr qint64 kSettleMs = 500;  // the pace of the first moments says little
  if (progress.bytes_done == 0 || elapsed_ms < kSettleMs)
    return QStringLiteral("残り時間を計算しています...");
  // Pace in bytes per millisecond, with the time left rounded up to whole seconds. For example,
  // 1,000,000 bytes in 1,000 ms with 60,000,000 still to go gives 60,000 ms, shown as "1 分 0 秒".
  const double rate = static_cast<double>(progress.bytes_done) / static_cast<double>(elapsed_ms);
  const qint64 left_ms =
      static_cast<qint64>(static_cast<double>(progress.bytes_total - progress.bytes_done) / rate);
  const qint64 seconds = (left_ms + 999) / 1000;
  if (seconds < 60) return QStringLiteral("残り時間: 約 %1 秒").arg(seconds);
  return QStringLiteral("残り時間: 約 %1 分 %2 秒").arg(seconds / 60).arg(seconds % 60);
}

}  // namespace

void InitResources() {
  RegisterMenuImages();
  UseProgramIcon();
}

platform::MessageAnswer QtMessageBox::Show(std::string_view text, std::string_view caption,
                                           platform::MessageButtons buttons, bool owned) {
  QMessageBox box(owned ? owner_.data() : nullptr);
  box.setIcon(QMessageBox::NoIcon);
  // An empty caption is an empty title, not the program's name.
  box.setWindowTitle(FromAnsi(caption));
  KeepEmptyTitleEmpty(box);
  box.setText(FromAnsi(text));
  box.setTextFormat(Qt::PlainText);
  // Window-modal only while an owned box still has a live owner to block; otherwise the whole
  // application waits.
  box.setWindowModality(owned && owner_ ? Qt::WindowModal : Qt::ApplicationModal);
  if (buttons == platform::MessageButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
  }
  const int answer = box.exec();
  // An OK box always answers Ok, however it was closed; a Yes/No box answers No for anything but
  // Yes.
  if (buttons == platform::MessageButtons::Ok) return platform::MessageAnswer::Ok;
  return answer == QMessageBox::Yes ? platform::MessageAnswer::Yes : platform::MessageAnswer::No;
}

std::optional<std::string> QtFolderPicker::Pick(std::string_view title) {
  const QString caption = FromAnsi(title);
  std::optional<std::string> host;
  if (choose) {
    host = choose(caption);
  } else {
    const QString folder = QFileDialog::getExistingDirectory(owner_.data(), caption, QDir::homePath());
    if (!folder.isEmpty()) host = folder.toStdString();
  }
  if (!host) return std::nullopt;
  return ProgramPathOf(*host);
}

std::optional<std::string> QtFolderPicker::ProgramPathOf(const std::string& host_folder) {
  // Both sides are cleaned first, so trailing slashes and dot segments cannot defeat the prefix
  // test.
  const std::string folder = QDir::cleanPath(QString::fromStdString(host_folder)).toStdString();
  char best = 0;
  size_t best_length = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const platform::Volume* volume = volumes_.Find(letter);
    if (volume == nullptr) continue;
    const std::string root = QDir::cleanPath(QString::fromStdString(volume->host_root)).toStdString();
    // A folder is inside a root when it equals the root or continues it past a slash, so
    // "/home/ab" is not inside "/home/a"; a root of "/" holds everything. The longest root wins
    // and, on a tie, the earlier letter: with C at "/home/u" and D at "/home/u/data",
    // "/home/u/data/x" picks D.
    const bool inside = folder == root || root == "/" || folder.rfind(root + "/", 0) == 0;
    if (inside && (best == 0 || root.size() > best_length)) {
      best = letter;
      best_length = root.size();
    }
  }
  std::string rest;
  if (best == 0) {
    // No drive holds the folder, so it is attached as a fixed NTFS drive under the first letter,
    // from Z down to C, whose Attach succeeds.
    for (char letter = 'Z'; letter >= 'C' && best == 0; --letter) {
      if (volumes_.Attach(letter, {folder, platform::DriveType::Fixed, "NTFS", "", 0})) best = letter;
    }
    if (best == 0) return std::nullopt;
  } else if (folder.size() > best_length) {
    // A root of "/" has length 1, but its slash must stay, so the whole folder is the remainder:
    // with E at "/", "/tmp" becomes "E:\tmp".
    rest = folder.substr(best_length == 1 ? 0 : best_length);
  }
  std::string path = std::string(1, best) + ":";
  for (char c : rest) path += c == '/' ? '\\' : c;
  // A drive's own folder, or a newly attached one, names the drive's root, as "D:\".
  if (rest.empty()) path += '\\';
  return platform::Utf8ToAnsi(path);
}

void QtWebBrowser::Open(std::string_view url) {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()))));
}

platform::FolderCopyOutcome QtFolderCopier::Copy(std::string_view source_pattern,
                                                 std::string_view destination) {
  const std::optional<platform::FolderCopyPlan> plan =
      platform::PlanFolderCopy(files_, source_pattern, destination);
  if (!plan) return {platform::CopyStatus::Failed, {}, {}, std::string(source_pattern)};
  QProgressDialog progress(owner_.data());
  progress.setWindowTitle(QStringLiteral("コピーしています..."));
  progress.setCancelButtonText(QStringLiteral("キャンセル"));
  progress.setWindowModality(Qt::ApplicationModal);
  // Shown at once; with autoReset and autoClose off, reaching the maximum neither resets nor hides
  // the window while the card is still being written.
  progress.setMinimumDuration(0);
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  progress.setRange(0, kProgressSteps);
  progress.setValue(0);
  QElapsedTimer clock;
  clock.start();
  bool syncing = false;
  const platform::CopyProgressCallback report = [&](const platform::CopyProgress& step) {
    // The switch to syncing happens once; later syncing reports only move the bar.
    if (step.syncing && !syncing) {
      // Past this point the files are in place: there is nothing left to cancel.
      syncing = true;
      progress.setCancelButton(nullptr);
      progress.setLabelText(QStringLiteral("カードに書き込んでいます..."));
    } else if (!step.syncing) {
      progress.setLabelText(FromAnsi(FileNameOf(step.current)) + QStringLiteral("\n") +
                            TimeLeftText(step, clock.elapsed()));
    }
    // An empty copy shows a full bar; 250 of 1,000 bytes gives 250 of the 1000 steps.
    const double share = step.bytes_total == 0
                             ? 1.0
                             : static_cast<double>(step.bytes_done) / static_cast<double>(step.bytes_total);
    progress.setValue(static_cast<int>(share * kProgressSteps));
    if (on_progress) on_progress(progress);
    // Pumping events lets the window repaint and a cancel click register; the answer stays true
    // until cancel is pressed.
    QApplication::processEvents();
    return !progress.wasCanceled();
  };
  platform::FolderCopyOutcome outcome = platform::RunFolderCopy(files_, *plan, report);
  // With autoClose off, the window stays up until closed here.
  progress.close();
  return outcome;
}

}  // namespace ui_qt
