/*
 * Checks how CFavFolderOpen lists the favorites root and how CheckFolderName judges a would-be
 * folder name. Each test builds a card in a TestPlatform with CardBuilder and calls Open on a
 * path. Only after that does it read the list through GetCount, GetItem, ShownName and
 * IsReachable, and each Open starts the list again. Entry 0 comes from the opened path itself and
 * the entries after it are subfolders. GetItem holds each name as code page 932 text, while
 * ShownName gives the card's own UTF-16 name.
 */
#include "card/fav_folders.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "card/card_paths.h"
#include "platform/text.h"
#include "tests/support/card_builder.h"

namespace {

using testing_support::CardBuilder;
using testing_support::Sjis;
using testing_support::TestPlatform;

TEST(FavFoldersTest, FixedFolderAloneWhenThereAreNoSubfolders) {
  TestPlatform platform;
  CardBuilder card(platform);
  // The only thing in the root is a file, and files are not listed, so the fixed entry stands
  // alone; indexes 1 and -1 both fall outside the one entry and give nullptr.
  card.FavList({"a,1,2,3,2009/4/1 9:5:0,7"})
      .WriteFile(std::string(testing_support::kFavoritesHostPath) + "/x.jpg", "x");
  card::CFavFolderOpen folders(platform.files);
  folders.Open(card::FavoritesRoot(card.drive()));
  ASSERT_EQ(folders.GetCount(), 1);
  EXPECT_EQ(*folders.GetItem(0), Sjis("お気に入りフォルダ"));
  EXPECT_EQ(folders.GetItem(1), nullptr);
  EXPECT_EQ(folders.GetItem(-1), nullptr);
}

TEST(FavFoldersTest, RootThatCannotBeListedGivesTheFixedFolder) {
  TestPlatform platform;
  CardBuilder card(platform);
  card::CFavFolderOpen folders(platform.files);
  // No FavList was written, so the root cannot be listed, yet one entry is still there: entry 0 is
  // taken from the opened path, and with no backslash, as "plain" shows, it is the whole text.
  folders.Open(card::FavoritesRoot(card.drive()));
  ASSERT_EQ(folders.GetCount(), 1);
  EXPECT_EQ(*folders.GetItem(0), Sjis("お気に入りフォルダ"));
  folders.Open("plain");  // no backslash: the whole text
  ASSERT_EQ(folders.GetCount(), 1);
  EXPECT_EQ(*folders.GetItem(0), "plain");
}

TEST(FavFoldersTest, ListsAtMostFiftyInListingOrderSkippingDotNamesAndFiles) {
  TestPlatform platform;
  CardBuilder card(platform);
  std::set<std::string> created;
  for (int i = 0; i < 60; ++i) {
    // Every third folder gets a Japanese name, so both ASCII and double-byte names pass through
    // the same conversion that Sjis applies to the expected set.
    const std::string name = (i % 3 == 0 ? "旅行" : "folder") + std::to_string(i);
    card.FavFolder(name, {});
    created.insert(Sjis(name));
  }
  const std::string root = std::string(testing_support::kFavoritesHostPath);
  // Two dot-named folders and a file sit beside the 60 subfolders; none of them may take one of
  // the 49 places.
  card.MakeFolder(root + "/.old").MakeFolder(root + "/.Trash").WriteFile(root + "/notes.txt", "n");

  card::CFavFolderOpen folders(platform.files);
  const std::string fav_root = card::FavoritesRoot(card.drive());
  folders.Open(fav_root);
  // 60 subfolders meet a cap of 50 entries: the fixed entry plus the first 49 subfolders.
  ASSERT_EQ(folders.GetCount(), 50);
  EXPECT_EQ(*folders.GetItem(0), Sjis("お気に入りフォルダ"));

  // Entries 1 to 49 are the first 49 subfolders as the file system lists them.
  std::vector<std::string> listed;
  const auto entries = platform.files.List(fav_root);
  ASSERT_TRUE(entries);
  // Filtering the raw listing to folders without a leading dot reproduces the expected names in
  // order, so the list keeps the file system's order rather than sorting.
  for (const platform::FolderEntry& entry : *entries)
    if (entry.is_folder && entry.name[0] != '.') listed.push_back(entry.name);
  for (int i = 1; i < 50; ++i) {
    const std::string& name = *folders.GetItem(i);
    EXPECT_EQ(name, listed[i - 1]);
    EXPECT_TRUE(created.count(name)) << name;
  }
  EXPECT_EQ(folders.GetItem(50), nullptr);

  // A second open rebuilds the list from the card.
  card.FavFolder("late", {});
  // "late" was added to the root, but opening a subfolder with no subfolders of its own gives a
  // count of 1, so nothing from the earlier listing or the new folder carries over.
  folders.Open(fav_root + "\\" + *folders.GetItem(1));
  EXPECT_EQ(folders.GetCount(), 1);
}

// Code page 932 has no accented Latin letters and no emoji: such a folder is listed, but
// its code page name leads nowhere, so it is shown with the card's own name and marked
// unreachable.
TEST(FavFoldersTest, ANameCodePage932CannotHoldIsListedWithItsRealNameAsUnreachable) {
  TestPlatform platform;
  CardBuilder card(platform);
  card.FavList({}).FavFolder("Café", {}).FavFolder("旅行", {});
  card::CFavFolderOpen folders(platform.files);
  folders.Open(card::FavoritesRoot(card.drive()));
  ASSERT_EQ(folders.GetCount(), 3);
  std::map<std::u16string, bool> reachable;
  // The order is the file system's, so the results are keyed by ShownName rather than by index.
  for (int i = 0; i < folders.GetCount(); ++i) reachable[folders.ShownName(i)] = folders.IsReachable(i);
  EXPECT_EQ(reachable, (std::map<std::u16string, bool>{
                           {u"お気に入りフォルダ", true}, {u"Café", false}, {u"旅行", true}}));
  for (int i = 0; i < folders.GetCount(); ++i)
    if (folders.ShownName(i) == u"Café") {
      // é has no code page 932 form and becomes '?', so the stored name no longer names the folder
      // on the card.
      EXPECT_EQ(*folders.GetItem(i), "Caf?");
    }
  // Index 3 is past the three entries: it counts as unreachable with an empty shown name instead
  // of failing.
  EXPECT_FALSE(folders.IsReachable(3));
  EXPECT_EQ(folders.ShownName(3), u"");

  card.FavFolder("ドライブ🚗", {});
  folders.Open(card::FavoritesRoot(card.drive()));
  int unreachable = 0;
  // After reopening, Café and the emoji name are the two unreachable entries.
  for (int i = 0; i < folders.GetCount(); ++i) unreachable += folders.IsReachable(i) ? 0 : 1;
  EXPECT_EQ(unreachable, 2);
}

}  // namespace

namespace {

TEST(FolderNameCheckTest, TellsWhyANameCannotBeAFolderOnTheCard) {
  using card::FolderNameCheck;
  struct Case {
    std::u16string_view name;
    FolderNameCheck expected;
  };
  // Device names are reserved only as the whole stem before the first dot, in any letter case, so
  // CONSOLE, COM10, LPT0 and my.con pass while Aux.旅行 and NUL.tar.gz do not. A trailing space or
  // dot, a leading dot, a tab, a slash or a character outside code page 932 gives BadCharacter.
  // PRN with a trailing space is therefore BadCharacter, while prn followed by a space and .txt is
  // still Reserved.
  const Case cases[] = {
      {u"旅行", FolderNameCheck::Allowed},        {u"CONSOLE", FolderNameCheck::Allowed},
      {u"COM10", FolderNameCheck::Allowed},       {u"LPT0", FolderNameCheck::Allowed},
      {u"my.con", FolderNameCheck::Allowed},      {u"", FolderNameCheck::Empty},
      {u"CON", FolderNameCheck::Reserved},        {u"con", FolderNameCheck::Reserved},
      {u"Aux.旅行", FolderNameCheck::Reserved},   {u"PRN ", FolderNameCheck::BadCharacter},
      {u"prn .txt", FolderNameCheck::Reserved},   {u"COM1", FolderNameCheck::Reserved},
      {u"lpt9.x", FolderNameCheck::Reserved},     {u"NUL.tar.gz", FolderNameCheck::Reserved},
      {u"a/b", FolderNameCheck::BadCharacter},    {u"a\tb", FolderNameCheck::BadCharacter},
      {u".hidden", FolderNameCheck::BadCharacter}, {u"end.", FolderNameCheck::BadCharacter},
      {u"Café", FolderNameCheck::BadCharacter},   {u"😀", FolderNameCheck::BadCharacter},
  };
  for (const Case& c : cases)
    EXPECT_EQ(card::CheckFolderName(c.name), c.expected) << platform::WideToUtf8(std::u16string(c.name));
}

}  // namespace
