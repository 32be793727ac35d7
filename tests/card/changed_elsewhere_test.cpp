// The point stores never write over a file that another window or program changed after
// the store read it: the write is refused, the other change stays, and a fresh read can
// write again.
#include <gtest/gtest.h>

#include "card/card_paths.h"
#include "card/favorites.h"
#include "tests/card/orbis_fixture.h"
#include "tests/support/card_builder.h"

namespace {

using testing_support::OrbisFileBuilder;
using testing_support::UserNameFileBuilder;

const std::string kFavList = std::string(testing_support::kFavoritesHostPath) + "/FavList.txt";

TEST(FavoritesChangedElsewhere, AWriteOverAChangedFileIsRefusedUntilTheStoreReadsItAgain) {
  testing_support::TestPlatform platform;
  testing_support::CardBuilder card{platform};
  card::CMapFavorites store{platform.files, platform.clock};
  const std::string path = card::FavListPath(card.drive());

  card.FavList({"a,35.000000,139.000000,0,2009/4/1 9:5:0,7"});
  ASSERT_EQ(store.Open(path, true, true), 1);
  // Our own write is the file's content from then on: a second change needs no reread.
  ASSERT_GE(store.Add("b", 10000000, 4000000, 0, 0), 0);
  ASSERT_EQ(store.Modify(0, "a2", 10000000, 4000000, 0, 0), 1);
  EXPECT_FALSE(store.ChangedElsewhere());

  // Another window moves a point into the folder.
  card.FavList({"a2,35.000000,139.000000,0,2009/4/1 9:5:0,7", "moved,36.000000,140.000000,0,2009/4/1 9:5:0,7"});
  const std::string theirs = card.ReadFile(kFavList).value();
  EXPECT_EQ(store.Modify(0, "renamed", 10000000, 4000000, 0, 0), 0);
  EXPECT_TRUE(store.ChangedElsewhere());
  EXPECT_EQ(store.Delete(0), 0);
  EXPECT_EQ(card.ReadFile(kFavList).value(), theirs);

  ASSERT_EQ(store.Open(path, true, true), 2);
  EXPECT_FALSE(store.ChangedElsewhere());
  ASSERT_EQ(store.Delete(0), 1);  // "a2", the first by name
  ASSERT_EQ(store.Count(), 1);
  EXPECT_STREQ(store.GetItem(0)->name, "moved");
  EXPECT_EQ(card.ReadFile(kFavList).value().find("moved,"), 0u);
}

TEST(FavoritesChangedElsewhere, AFileMissingWhenOpenedThatAppearsIsNotOverwritten) {
  testing_support::TestPlatform platform;
  testing_support::CardBuilder card{platform};
  card::CMapFavorites store{platform.files, platform.clock};
  card.MakeFolder(testing_support::kFavoritesHostPath);
  ASSERT_EQ(store.Open(card::FavListPath(card.drive()), true, true), 0);
  card.FavList({"theirs,35.000000,139.000000,0,2009/4/1 9:5:0,7"});
  EXPECT_EQ(store.Add("mine", 10000000, 4000000, 0, 0), -1);
  EXPECT_TRUE(store.ChangedElsewhere());
  EXPECT_EQ(card.ReadFile(kFavList).value().find("theirs,"), 0u);
}

}  // namespace

namespace orbis_test {
namespace {

TEST_F(OrbisTest, UserFileChangedAfterTheLoadIsNotSavedOver) {
  Write(kOrbisFile, MinimalOrbis());
  Write(kUserFile, OrbisFileBuilder().Point(22, 1, 11, 0).Point(22, 2, 22, 0).Bytes());
  ASSERT_EQ(Load(), 1);
  orbis_.SetActive(1);
  // Another window deletes the first point.
  const std::string theirs = OrbisFileBuilder().Point(22, 2, 22, 0).Bytes();
  Write(kUserFile, theirs);
  EXPECT_EQ(orbis_.DeleteUser(1), 0);
  EXPECT_TRUE(orbis_.ChangedElsewhere());
  EXPECT_EQ(Read(kUserFile), theirs);

  // Loaded again, the store saves; then its own save is what it checks against.
  ASSERT_EQ(Load(), 1);
  orbis_.SetActive(1);
  EXPECT_FALSE(orbis_.ChangedElsewhere());
  ASSERT_EQ(orbis_.SaveUser(), 1);
  ASSERT_EQ(orbis_.DeleteUser(0), 1);
  EXPECT_FALSE(Exists(kUserFile));
}

TEST_F(OrbisTest, NamesFileChangedAfterTheLoadIsNotSavedOver) {
  Write(kOrbisFile, MinimalOrbis());
  Write(kUserFile, OrbisFileBuilder().Point(22, 1, 11, 0).Bytes());
  Write(kNamesFile, UserNameFileBuilder().Name(22, 1, u"Old").Bytes());
  ASSERT_EQ(LoadAll(), 1);
  const std::string theirs = UserNameFileBuilder().Name(22, 1, u"Theirs").Bytes();
  Write(kNamesFile, theirs);
  EXPECT_EQ(orbis_.SaveNames(kNamesPath), 0);
  EXPECT_TRUE(orbis_.ChangedElsewhere());
  EXPECT_EQ(Read(kNamesFile), theirs);

  orbis_.LoadNames(kNamesPath);
  EXPECT_FALSE(orbis_.ChangedElsewhere());
  EXPECT_EQ(orbis_.SaveNames(kNamesPath), 1);
}

}  // namespace
}  // namespace orbis_test

namespace orbis_test {
namespace {

// Bytes after the last record (a device that pads its files) are no change made elsewhere.
TEST_F(OrbisTest, AUserFileWithBytesAfterItsRecordsCanBeSaved) {
  Write(kOrbisFile, MinimalOrbis());
  Write(kUserFile, OrbisFileBuilder().Point(22, 1, 11, 0).Point(22, 2, 22, 0).Bytes() + std::string(8, '\0'));
  ASSERT_EQ(Load(), 1);
  orbis_.SetActive(1);
  EXPECT_EQ(orbis_.DeleteUser(0), 1);
  EXPECT_FALSE(orbis_.ChangedElsewhere());
  EXPECT_EQ(Read(kUserFile), OrbisFileBuilder().Point(22, 2, 22, 0).Bytes());
}

}  // namespace
}  // namespace orbis_test
