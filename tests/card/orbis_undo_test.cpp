// Taking back the last save of user.orb or UserName.orb, for a change to both files whose
// second write failed: the file gets exactly the bytes it had, a deleted file comes back,
// and a file someone else changed since is left alone.
#include <gtest/gtest.h>

#include "tests/card/orbis_fixture.h"

namespace orbis_test {
namespace {

using testing_support::OrbisFileBuilder;
using testing_support::UserNameFileBuilder;

TEST_F(OrbisTest, ASaveTakenBackLeavesTheFileAsItWasBefore) {
  struct Case {
    const char* what;
    std::string user;  // user.orb as the card holds it
  };
  const Case cases[] = {
      // Bytes after the records come back too.
      {"two points, padded", OrbisFileBuilder().Point(22, 1, 11, 0).Point(22, 2, 22, 0).Bytes() + "pad"},
      // Deleting the only point deletes the file; taking it back writes it again.
      {"the only point", OrbisFileBuilder().Point(22, 1, 11, 0).Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(kOrbisFile, MinimalOrbis());
    Write(kUserFile, c.user);
    ASSERT_EQ(Load(), 1);
    orbis_.SetActive(1);
    EXPECT_EQ(orbis_.UndoSaveUser(), 0);  // nothing saved yet
    ASSERT_EQ(orbis_.DeleteUser(0), 1);
    ASSERT_NE(Read(kUserFile), c.user);
    EXPECT_EQ(orbis_.UndoSaveUser(), 1);
    EXPECT_EQ(Read(kUserFile), c.user);
    EXPECT_EQ(orbis_.UndoSaveUser(), 0);  // once only
    EXPECT_EQ(Read(kUserFile), c.user);
  }
}

TEST_F(OrbisTest, ASaveIsNotTakenBackOverAFileChangedSince) {
  Write(kOrbisFile, MinimalOrbis());
  Write(kUserFile, OrbisFileBuilder().Point(22, 1, 11, 0).Bytes());
  Write(kNamesFile, UserNameFileBuilder().Name(22, 1, u"Old").Bytes());
  ASSERT_EQ(LoadAll(), 1);
  orbis_.SetActive(1);
  ASSERT_EQ(orbis_.SetName(u"New", 22, 0, 1), 1);
  ASSERT_EQ(orbis_.SaveNames(kNamesPath), 1);
  const std::string theirs = UserNameFileBuilder().Name(22, 1, u"Theirs").Bytes();
  Write(kNamesFile, theirs);
  EXPECT_EQ(orbis_.UndoSaveNames(), 0);
  EXPECT_TRUE(orbis_.ChangedElsewhere());
  EXPECT_EQ(Read(kNamesFile), theirs);
}

}  // namespace
}  // namespace orbis_test
