/*
 * Exercises the Qt shell services on real widgets and real folders. QtMessageBox must show exactly
 * the given text and caption and map the pressed button to an answer. QtFolderCopier copies from a
 * drive-letter source pattern into a destination on volumes attached to temporary folders,
 * reporting replaced files, failures and a cancel made through its progress window. QtFolderPicker
 * turns host folders into drive paths. Modal windows are answered by zero-delay timers queued
 * before the blocking call.
 */
#include "ui/qt/shell_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text.h"
#include "tests/support/fake_services.h"

namespace ui_qt {
namespace {

namespace fs = std::filesystem;

// Ansi converts UTF-16 text into the byte encoding the services take as input.
std::string Ansi(std::u16string_view text) {
  return platform::WideToAnsi(text);
}

struct SeenBox {
  QString title, text;
  QStringList buttons;
  // has_icon starts true, so the later expectation of false passes only if the timer actually ran
  // and found a box without an icon.
  bool has_icon = true;
};

// Looks at the box once it runs and presses the button with the given role.
void AnswerNextBox(SeenBox* seen, QMessageBox::StandardButton press) {
  QTimer::singleShot(0, [seen, press]() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen->title = box->windowTitle();
    seen->text = box->text();
    seen->has_icon = box->icon() != QMessageBox::NoIcon;
    for (QAbstractButton* button : box->buttons()) seen->buttons << button->text();
    // The button is found by its standard role, not its label, so the Japanese labels do not
    // matter for pressing it.
    box->button(press)->click();
  });
}

// The cases cover an empty caption and a caption of one space, each expected to appear exactly as
// given. The Yes/No labels carry &Y and &N mnemonics.
TEST(QtMessageBox, ShowsExactlyTheCaptionTextAndButtonsAndReturnsTheAnswer) {
  struct Case {
    std::u16string text, caption;
    platform::MessageButtons buttons;
    QMessageBox::StandardButton press;
    platform::MessageAnswer expected;
    QStringList labels;
  } cases[] = {
      {u"SDカードを挿入してください。",
       u"",
       platform::MessageButtons::Ok,
       QMessageBox::Ok,
       platform::MessageAnswer::Ok,
       {QStringLiteral("OK")}},
      {u"登録しますか？",
       u"",
       platform::MessageButtons::YesNo,
       QMessageBox::Yes,
       platform::MessageAnswer::Yes,
       {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}},
      {u"削除しますか?",
       u" ",
       platform::MessageButtons::YesNo,
       QMessageBox::No,
       platform::MessageAnswer::No,
       {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}},
  };
  QWidget owner;
  QtMessageBox boxes;
  boxes.SetOwner(&owner);
  for (const Case& c : cases) {
    SeenBox seen;
    AnswerNextBox(&seen, c.press);
    EXPECT_EQ(boxes.Show(Ansi(c.text), Ansi(c.caption), c.buttons), c.expected);
    EXPECT_EQ(seen.title, QString::fromStdU16String(c.caption));
    EXPECT_EQ(seen.text, QString::fromStdU16String(c.text));
    EXPECT_FALSE(seen.has_icon);
    // Both lists are sorted, so the order of the buttons is not tested.
    seen.buttons.sort();
    QStringList labels = c.labels;
    labels.sort();
    EXPECT_EQ(seen.buttons, labels);
  }
}

// Parent folders are made first; the file is written in binary and replaces any earlier contents.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// If the file cannot be opened, the stream fails and the result is an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The release folder is attached as drive D and the card as drive E. AttachFolder returns the
// letter it assigned, which SetUp asserts is the one asked for.
class CopyFixture : public ::testing::Test {
 protected:
  testing_support::TempFolder release, card;
  platform::VolumeTable volumes;
  platform::FileSystem files{volumes};
  QtFolderCopier copier{files};

  void SetUp() override {
    ASSERT_EQ(volumes.AttachFolder(release.path(), 'D'), 'D');
    ASSERT_EQ(volumes.AttachFolder(card.path(), 'E'), 'E');
    const fs::path data = fs::path(release.path()) / "rel" / "Data";
    // 3 << 20 is 3 MiB, more than one 1 MiB piece of the copy.
    Write(data / "MapCode.bin", std::string(3 << 20, 'm'));  // more than one chunk
    Write(data / "prefecture.mzb", "boundaries");
    Write(data / "Sub" / "Deep" / "a.txt", "deep");
    Write(data / "Sub" / "b.txt", "bee");
    // The card's older copy is longer than the new "boundaries", so any leftover tail would show
    // if the file were overwritten instead of replaced.
    Write(fs::path(card.path()) / "Navi" / "data" / "prefecture.mzb", "old and longer contents");
    // keep.txt has no counterpart in the source and must survive the copy.
    Write(fs::path(card.path()) / "Navi" / "data" / "keep.txt", "kept");
  }
};

TEST_F(CopyFixture, CopiesFilesAndFoldersReplacingWhatIsThere) {
  const platform::FolderCopyOutcome outcome = copier.Copy("D:\\rel\\Data\\*.*", "E:\\Navi\\data");
  ASSERT_EQ(outcome.status, platform::CopyStatus::Done);
  // Only files that already existed are listed as replaced, named by their drive path.
  EXPECT_EQ(outcome.replaced, std::vector<std::string>{"E:\\Navi\\data\\prefecture.mzb"});
  const fs::path target = fs::path(card.path()) / "Navi" / "data";
  EXPECT_EQ(Read(target / "MapCode.bin"), std::string(3 << 20, 'm'));
  EXPECT_EQ(Read(target / "prefecture.mzb"), "boundaries");
  EXPECT_EQ(Read(target / "Sub" / "Deep" / "a.txt"), "deep");
  EXPECT_EQ(Read(target / "Sub" / "b.txt"), "bee");
  EXPECT_EQ(Read(target / "keep.txt"), "kept");

  // A destination that does not exist yet is made; a pattern picks what it matches.
  ASSERT_EQ(copier.Copy("D:\\rel\\Data\\*.mzb", "E:\\FwUpdate").status, platform::CopyStatus::Done);
  EXPECT_EQ(Read(fs::path(card.path()) / "FwUpdate" / "prefecture.mzb"), "boundaries");
  EXPECT_FALSE(fs::exists(fs::path(card.path()) / "FwUpdate" / "MapCode.bin"));
}

TEST_F(CopyFixture, FailuresAreReported) {
  // Copying fails for a missing source folder, a drive that is not attached, and a source without
  // a pattern.
  for (const char* source : {"D:\\missing\\*.*", "Q:\\rel\\Data\\*.*", "no pattern"})
    EXPECT_EQ(copier.Copy(source, "E:\\Navi\\data").status, platform::CopyStatus::Failed) << source;
  // A plain file where the destination folder should be makes the copy fail.
  Write(fs::path(card.path()) / "blocked", "a file where a folder should be");
  EXPECT_EQ(copier.Copy("D:\\rel\\Data\\*.*", "E:\\blocked").status, platform::CopyStatus::Failed);
}

// The window follows the bytes (MapCode.bin, the first file in name order, is nearly all
// of them), names the file with the time left, and its cancel button stops the copy in
// the middle of a file without touching the card's copy of it.
TEST_F(CopyFixture, TheProgressWindowCountsBytesAndItsCancelButtonKeepsTheOldFile) {
  const fs::path old_file = fs::path(card.path()) / "Navi" / "data" / "MapCode.bin";
  Write(old_file, "old map codes");
  struct Seen {
    int value, maximum;
    QString label;
  };
  std::vector<Seen> seen;
  // The hook sees the dialog after each update. The first time the bar has moved while the label
  // names MapCode.bin, it clicks the dialog's only push button, cancel.
  copier.on_progress = [&](QProgressDialog& progress) {
    seen.push_back({progress.value(), progress.maximum(), progress.labelText()});
    if (progress.value() > 0 && progress.labelText().startsWith(QStringLiteral("MapCode.bin"))) {
      QPushButton* cancel = progress.findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      QTest::mouseClick(cancel, Qt::LeftButton);
    }
  };
  const platform::FolderCopyOutcome outcome = copier.Copy("D:\\rel\\Data\\*.*", "E:\\Navi\\data");
  EXPECT_EQ(outcome.status, platform::CopyStatus::Cancelled);
  ASSERT_FALSE(seen.empty());
  // Cancelled after the first piece of 1 MiB of the 3 MiB + 17 bytes: a third of the bar.
  const Seen& last = seen.back();
  EXPECT_EQ(last.maximum, QtFolderCopier::kProgressSteps);
  // The source holds 3 MiB plus 17 bytes (10 + 4 + 3). After one 1 MiB piece the bar stands near a
  // third of kProgressSteps, within 2 steps.
  EXPECT_NEAR(last.value, QtFolderCopier::kProgressSteps / 3, 2);
  EXPECT_TRUE(last.label.contains(QStringLiteral("残り時間"))) << last.label.toStdString();
  EXPECT_EQ(Read(old_file), "old map codes");
  EXPECT_TRUE(outcome.replaced.empty());
  EXPECT_TRUE(outcome.added.empty());
  // No file starting with ".~" may remain in the folder after the cancel.
  for (const auto& entry : fs::directory_iterator(old_file.parent_path()))
    EXPECT_NE(entry.path().filename().string().rfind(".~", 0), 0u) << entry.path();
}

TEST(QtFolderPicker, NamesHostFoldersByTheirDrive) {
  testing_support::TempFolder outer, outside;
  const std::string inner = outer.path() + "/card";
  fs::create_directories(inner + "/リリース/Data");
  platform::VolumeTable volumes;
  volumes.AttachFolder(outer.path(), 'D');
  volumes.AttachFolder(inner, 'F');
  QtFolderPicker picker(volumes);
  // The attached folder itself maps to the drive root "D:\\". A trailing slash is dropped and
  // separators become backslashes.
  EXPECT_EQ(picker.ProgramPathOf(outer.path()), "D:\\");
  EXPECT_EQ(picker.ProgramPathOf(outer.path() + "/other/x/"), "D:\\other\\x");
  // The folder lies under both D and F; the nested, closer attachment F wins.
  EXPECT_EQ(picker.ProgramPathOf(inner + "/リリース/Data"),
            Ansi(u"F:\\リリース\\Data"));  // the closest drive
  // A folder on no drive gets a fixed drive of its own, which is never taken for a card.
  const std::optional<std::string> own = picker.ProgramPathOf(outside.path());
  ASSERT_TRUE(own);
  // The three characters are the letter, ':' and '\\'; the letter is looked up in the volume table
  // to check its type.
  ASSERT_EQ(own->size(), 3u);
  const platform::Volume* volume = volumes.Find((*own)[0]);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->type, platform::DriveType::Fixed);
  // A subfolder's path is that drive root followed by the relative name.
  EXPECT_EQ(picker.ProgramPathOf(outside.path() + "/sub"), own->substr(0, 3) + "sub");

  QString asked;
  // choose replaces the real dialog. Returning nullopt makes Pick report nothing picked, and the
  // title reaches it decoded back to the original text.
  picker.choose = [&](const QString& title) -> std::optional<std::string> {
    asked = title;
    return std::nullopt;
  };
  EXPECT_FALSE(picker.Pick(Ansi(u"フォルダーを選択してください。")));
  EXPECT_EQ(asked, QStringLiteral("フォルダーを選択してください。"));
}

}  // namespace
}  // namespace ui_qt
