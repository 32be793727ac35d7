// Opening, reading and writing files, and the folder operations.
#include "platform/files.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/text.h"
#include "tests/platform/card_folder.h"

namespace platform_tests {
namespace {

using platform::Access;
using platform::Disposition;
using platform::File;
using platform::FileError;
using platform::FolderEntry;
using platform::Share;

class Files : public CardFolder {
 protected:
  void SetUp() override {
    CardFolder::SetUp();
    MakeHostFolder("Navi/Data");
    PutHostFile("Navi/Pelmo.adb", "old bytes");
  }

  // Opens read-write with Share::None, so while the returned handle lives a second open of the
  // same file fails with SharingViolation, as MovingAHandleKeepsOneOwner relies on; error may be
  // left null.
  File OpenRW(const std::string& path, Disposition disposition, FileError* error = nullptr) {
    return files.Open(path, Access::ReadWrite, Share::None, disposition, error);
  }
};

// Runs each disposition against a present and a missing file under all three access modes; the
// table gives the error, whether the file exists afterwards and its content, so CreateAlways on a
// present file must truncate it to nothing while CreateNew must refuse it and leave the 9 bytes.
TEST_F(Files, DispositionsOnPresentAndMissingFiles) {
  struct Case {
    Disposition disposition;
    bool present;
    FileError error;
    bool exists_after;
    std::string content_after;
  };
  const Case cases[] = {
      {Disposition::OpenExisting, true, FileError::None, true, "old bytes"},
      {Disposition::OpenAlways, true, FileError::None, true, "old bytes"},
      {Disposition::CreateNew, true, FileError::AlreadyExists, true, "old bytes"},
      {Disposition::CreateAlways, true, FileError::None, true, ""},
      {Disposition::OpenExisting, false, FileError::NotFound, false, ""},
      {Disposition::OpenAlways, false, FileError::None, true, ""},
      {Disposition::CreateNew, false, FileError::None, true, ""},
      {Disposition::CreateAlways, false, FileError::None, true, ""},
  };
  for (Access access : {Access::ReadWrite, Access::Read, Access::Write}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "access " << int(access) << " disposition " << int(c.disposition)
                                      << " present " << c.present);
      // A present file keeps its own name; a created one takes the name as given.
      const std::string host_name = c.present ? "Route.adb" : "route.ADB";
      // The file is put back on each pass because the removal at the end of the loop deletes it,
      // so every case starts from the same state.
      if (c.present) PutHostFile("Navi/Route.adb", "old bytes");
      // Seeded with Io, a value no case expects, so a call that never writes the error cannot pass
      // the check.
      FileError error = FileError::Io;
      // The folder is asked for as NAVI and the file as route.ADB, so the lookup has to match the
      // host's Navi and Route.adb regardless of letter case.
      File file = files.Open("E:\\NAVI\\route.ADB", access, Share::None, c.disposition, &error);
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(file.IsOpen(), c.error == FileError::None);
      file.Close();
      // Only the fixture's two entries plus the route file when the case says it exists: a failed
      // open must leave no file behind.
      std::vector<std::string> names = {"Data", "Pelmo.adb"};
      if (c.exists_after) names.push_back(host_name);
      EXPECT_EQ(HostNames("Navi"), names);
      if (c.exists_after) {
        EXPECT_EQ(HostFile("Navi/" + host_name), c.content_after);
      }
      // Cleans up for the next case; when no file was made the removal simply fails and changes
      // nothing.
      std::remove(Host("Navi/" + host_name).c_str());
    }
  }
}

// Each failing open must report why: a missing parent folder gives PathNotFound even with
// OpenAlways, as does a file used as a folder or an unattached drive, while a folder or the root
// gives AccessDenied and CreateNew on a folder gives AlreadyExists.
TEST_F(Files, OpenFailuresSayWhy) {
  PutHostFile("plain.txt", "x");
  struct Case {
    std::string path;
    Disposition disposition;
    FileError error;
  };
  const Case cases[] = {
      {"E:\\Navi\\Missing\\Pelmo.adb", Disposition::OpenAlways, FileError::PathNotFound},
      {"E:\\Navi\\Missing\\Pelmo.adb", Disposition::OpenExisting, FileError::PathNotFound},
      {"E:\\plain.txt\\inside.txt", Disposition::OpenAlways, FileError::PathNotFound},
      {"F:\\Navi\\Pelmo.adb", Disposition::OpenExisting, FileError::PathNotFound},
      {"E:\\Navi\\Data", Disposition::OpenExisting, FileError::AccessDenied},  // a folder
      {"E:\\Navi\\Data", Disposition::CreateNew, FileError::AlreadyExists},
      {"E:\\", Disposition::OpenAlways, FileError::AccessDenied},
  };
  for (const Case& c : cases) {
    for (Access access : {Access::Read, Access::ReadWrite}) {
      // Seeded with None so the check proves Open wrote a reason.
      FileError error = FileError::None;
      EXPECT_FALSE(files.Open(c.path, access, Share::None, c.disposition, &error).IsOpen()) << c.path;
      EXPECT_EQ(error, c.error) << c.path << " access " << int(access);
    }
  }
  // OpenAlways on a path through a missing folder must not create that folder.
  EXPECT_FALSE(HostExists("Navi/Missing"));
}

// Pelmo.adb holds 9 bytes: reading 16 from offset 4 gets the last 5, a later read succeeds with 0,
// and writing 3 bytes at offset 12 makes the size 12 + 3 = 15 with offsets 9 to 11 zero.
TEST_F(Files, ReadWriteSeekAndSize) {
  File file = OpenRW("E:\\Navi\\Pelmo.adb", Disposition::OpenExisting);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 9u);
  char buffer[16] = {};
  // Seeded with a value no read returns, so the check proves Read set the count.
  size_t done = 99;
  ASSERT_TRUE(file.Seek(4));
  ASSERT_TRUE(file.Read(buffer, sizeof buffer, &done));
  EXPECT_EQ(std::string(buffer, done), "bytes");  // short read at the end of the file
  ASSERT_TRUE(file.Read(buffer, sizeof buffer, &done));
  // Reading at the end of the file succeeds and reports zero bytes rather than failing.
  EXPECT_EQ(done, 0u);

  // Writing past the end extends the file with zero bytes.
  ASSERT_TRUE(file.Seek(12));
  ASSERT_TRUE(file.Write("end", 3, &done));
  EXPECT_EQ(done, 3u);
  ASSERT_TRUE(file.Seek(0));
  // Overwrites the first three bytes in place, turning "old" into "new" without changing the size.
  ASSERT_TRUE(file.Write("new", 3, &done));
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(file.Size(), 15u);
  file.Close();
  // Built with an explicit length of 15 because the embedded zero bytes would end a plain literal
  // after "new bytes".
  EXPECT_EQ(HostFile("Navi/Pelmo.adb"), std::string("new bytes\0\0\0end", 15));
}

// A handle may only do what its access allows: a read handle refuses Write and reports 0 bytes, a
// write handle refuses Read, and a default-constructed File fails every call, with Size giving an
// empty optional.
TEST_F(Files, AccessLimitsWhatAHandleMayDo) {
  char buffer[4];
  size_t done = 7;
  File reader = files.Open("E:\\Navi\\Pelmo.adb", Access::Read, Share::Read, Disposition::OpenExisting);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_FALSE(reader.Write("x", 1, &done));
  EXPECT_EQ(done, 0u);
  // Closed before the writer opens, so the writer's Share::None open does not meet a live handle.
  reader.Close();
  File writer = files.Open("E:\\Navi\\Pelmo.adb", Access::Write, Share::None, Disposition::OpenExisting);
  ASSERT_TRUE(writer.IsOpen());
  EXPECT_FALSE(writer.Read(buffer, sizeof buffer, &done));
  writer.Close();
  // Neither refused call changed the file.
  EXPECT_EQ(HostFile("Navi/Pelmo.adb"), "old bytes");

  File closed;
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_FALSE(closed.Read(buffer, sizeof buffer, &done));
  EXPECT_FALSE(closed.Write("x", 1, &done));
  EXPECT_FALSE(closed.Seek(0));
  EXPECT_FALSE(closed.Size().has_value());
  EXPECT_FALSE(closed.Flush());
}

// The move constructor leaves the source closed, and move assignment closes the target's own file
// before taking the other one; the later opens prove it, since a Share::None handle still held on
// a file would make them fail.
TEST_F(Files, MovingAHandleKeepsOneOwner) {
  File first = OpenRW("E:\\Navi\\Pelmo.adb", Disposition::OpenExisting);
  File second = std::move(first);
  EXPECT_FALSE(first.IsOpen());
  ASSERT_TRUE(second.IsOpen());
  File other = OpenRW("E:\\Navi\\Other.adb", Disposition::CreateNew);
  ASSERT_TRUE(other.IsOpen());
  other = std::move(second);  // closes Other.adb, takes over Pelmo.adb
  // Succeeds only if no handle on Other.adb remains; the temporary it returns is closed again at
  // the end of the statement.
  EXPECT_TRUE(OpenRW("E:\\Navi\\Other.adb", Disposition::OpenExisting).IsOpen());
  FileError error = FileError::None;
  // Pelmo.adb is still held read-write without sharing, now by other, so this open must be refused
  // with SharingViolation.
  EXPECT_FALSE(OpenRW("E:\\Navi\\Pelmo.adb", Disposition::OpenExisting, &error).IsOpen());
  EXPECT_EQ(error, FileError::SharingViolation);
  // Assigning an empty File releases Pelmo.adb, so the open below succeeds.
  other = File();
  EXPECT_TRUE(OpenRW("E:\\Navi\\Pelmo.adb", Disposition::OpenExisting).IsOpen());
}

// Lookups ignore letter case; folders, the drive root among them, report the directory flag, and
// both a missing file and a path through a missing folder give an empty optional.
TEST_F(Files, Attributes) {
  EXPECT_EQ(files.Attributes("E:\\navi\\pelmo.adb"), platform::kAttributeNormal);
  EXPECT_EQ(files.Attributes("E:\\NAVI\\DATA"), platform::kAttributeDirectory);
  EXPECT_EQ(files.Attributes("E:\\"), platform::kAttributeDirectory);
  EXPECT_FALSE(files.Attributes("E:\\Navi\\Missing.adb").has_value());
  EXPECT_FALSE(files.Attributes("E:\\Navi\\Missing\\Pelmo.adb").has_value());
}

// Delete removes a file named in any letter case; a second delete gives NotFound, a folder gives
// AccessDenied and stays, and an unattached drive gives PathNotFound.
TEST_F(Files, DeleteRemovesFilesOnly) {
  FileError error = FileError::None;
  EXPECT_TRUE(files.Delete("E:\\NAVI\\PELMO.ADB", &error));
  EXPECT_EQ(error, FileError::None);
  EXPECT_FALSE(HostExists("Navi/Pelmo.adb"));
  EXPECT_FALSE(files.Delete("E:\\Navi\\Pelmo.adb", &error));
  EXPECT_EQ(error, FileError::NotFound);
  EXPECT_FALSE(files.Delete("E:\\Navi\\Data", &error));
  EXPECT_EQ(error, FileError::AccessDenied);
  EXPECT_FALSE(files.Delete("Q:\\Navi\\Pelmo.adb", &error));
  EXPECT_EQ(error, FileError::PathNotFound);
  EXPECT_TRUE(HostExists("Navi/Data"));
}

TEST_F(Files, CreateAndRemoveFolders) {
  // The name is passed in code page 932 while the host folder is checked under its UTF-8 name, so
  // the test passes only if the path is converted between the two.
  const std::string trip = "E:\\Navi\\" + platform::Utf8ToAnsi("旅行");
  FileError error = FileError::None;
  EXPECT_TRUE(files.CreateFolder(trip, &error));
  EXPECT_TRUE(HostExists("Navi/旅行"));
  EXPECT_FALSE(files.CreateFolder(trip, &error));
  EXPECT_EQ(error, FileError::AlreadyExists);
  // CreateFolder makes one level: a missing parent fails the call and nothing is created.
  EXPECT_FALSE(files.CreateFolder("E:\\Navi\\New\\Deeper", &error));  // one level at a time
  EXPECT_EQ(error, FileError::PathNotFound);
  EXPECT_FALSE(files.CreateFolder("E:\\", &error));
  EXPECT_EQ(error, FileError::AlreadyExists);

  PutHostFile("Navi/旅行/旅行.txt", "x");
  EXPECT_FALSE(files.RemoveFolder(trip, &error));  // not empty
  EXPECT_EQ(error, FileError::AccessDenied);
  EXPECT_TRUE(HostExists("Navi/旅行/旅行.txt"));
  EXPECT_FALSE(files.RemoveFolder(trip + "\\" + platform::Utf8ToAnsi("旅行.txt"), &error));  // a file
  EXPECT_TRUE(HostExists("Navi/旅行/旅行.txt"));
  // Empties the folder on the host so the next RemoveFolder can succeed.
  std::remove(Host("Navi/旅行/旅行.txt").c_str());
  EXPECT_TRUE(files.RemoveFolder(trip, &error));
  EXPECT_FALSE(HostExists("Navi/旅行"));
  EXPECT_FALSE(files.RemoveFolder(trip, &error));
  EXPECT_EQ(error, FileError::NotFound);

  testing_support::TempFolder empty_card;
  // AttachFolder returns the letter it assigned; the test asks for F and requires exactly that.
  ASSERT_EQ(volumes.AttachFolder(empty_card.path(), 'F'), 'F');
  EXPECT_FALSE(files.RemoveFolder("F:\\", &error));  // never the volume's own folder
  EXPECT_EQ(error, FileError::AccessDenied);
  EXPECT_TRUE(files.Attributes("F:\\").has_value());
}

// Rename refuses a target that exists in any letter case and leaves both files as they were, moves
// between folders of one volume, and allows a case-only change or an identical name.
TEST_F(Files, RenameNeverReplaces) {
  PutHostFile("Navi/Data/Other.txt", "other");
  FileError error = FileError::None;
  EXPECT_FALSE(files.Rename("E:\\Navi\\Pelmo.adb", "E:\\Navi\\data\\other.TXT", &error));
  EXPECT_EQ(error, FileError::AlreadyExists);
  EXPECT_EQ(HostFile("Navi/Pelmo.adb"), "old bytes");
  EXPECT_EQ(HostFile("Navi/Data/Other.txt"), "other");

  EXPECT_TRUE(files.Rename("E:\\navi\\pelmo.adb", "E:\\Navi\\Data\\Moved.adb", &error));
  EXPECT_EQ(HostFile("Navi/Data/Moved.adb"), "old bytes");
  EXPECT_FALSE(HostExists("Navi/Pelmo.adb"));

  // A folder, and a change of letter case only.
  EXPECT_TRUE(files.Rename("E:\\Navi\\Data", "E:\\Navi\\DATA", &error));
  // Navi now holds only the folder, because Pelmo.adb moved into it above, and its host name has
  // taken the new letter case.
  EXPECT_EQ(HostNames("Navi"), std::vector<std::string>{"DATA"});
  // Renaming an entry to its own name succeeds instead of reporting AlreadyExists.
  EXPECT_TRUE(files.Rename("E:\\Navi\\DATA", "E:\\Navi\\DATA", &error));

  EXPECT_FALSE(files.Rename("E:\\Navi\\Missing", "E:\\Navi\\Other", &error));
  EXPECT_EQ(error, FileError::NotFound);
  EXPECT_FALSE(files.Rename("E:\\Navi\\DATA", "E:\\Navi\\No\\Such", &error));
  EXPECT_EQ(error, FileError::PathNotFound);
  EXPECT_FALSE(files.Rename("E:\\", "E:\\Root", &error));
  EXPECT_EQ(error, FileError::AccessDenied);

  testing_support::TempFolder other_card;
  ASSERT_EQ(volumes.AttachFolder(other_card.path(), 'F'), 'F');
  // The target's drive is a different attached folder, so the rename fails and the source stays.
  EXPECT_FALSE(files.Rename("E:\\Navi\\DATA", "F:\\DATA", &error));  // no moves between volumes
  EXPECT_TRUE(HostExists("Navi/DATA"));
}

// The expected list is read straight from the host with readdir, so List must keep the host's
// order rather than sort; names come back in code page 932 with '?' for what has no form there,
// and is_folder follows the host's directory type.
TEST_F(Files, ListGivesHostOrderNamesInCodePage932AndTheFolderFlag) {
  MakeHostFolder("Navi/User/お気に入りフォルダ");
  MakeHostFolder("Navi/User/旅行");
  PutHostFile("Navi/User/user.orb", "");
  PutHostFile("Navi/User/\xf0\x9f\x98\x80.txt", "");  // no code page 932 form
  PutHostFile("Navi/User/bad\xff.txt", "");           // not even UTF-8

  std::vector<std::pair<std::string, bool>> expected;  // read straight from the host
  DIR* dir = opendir(Host("Navi/User").c_str());
  ASSERT_NE(dir, nullptr);
  while (dirent* entry = readdir(dir)) {
    // The dot entries are skipped because List is expected to leave them out.
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    expected.emplace_back(entry->d_name, entry->d_type == DT_DIR);
  }
  closedir(dir);
  // Maps each host name to the bytes List must give; one entry is spelled as raw bytes so that
  // check does not depend on Utf8ToAnsi.
  const std::map<std::string, std::string> as_ansi = {
      {"お気に入りフォルダ", platform::Utf8ToAnsi("お気に入りフォルダ")},
      {"旅行", "\x97\xb7\x8d\x73"},
      {"user.orb", "user.orb"},
      {"\xf0\x9f\x98\x80.txt", "?.txt"},
      {"bad\xff.txt", "bad?.txt"},
  };

  // A bare folder, a trailing backslash, and the wildcards * and *.* must all list the same
  // folder's contents.
  for (const char* path :
       {"E:\\navi\\user", "E:\\Navi\\User\\", "E:\\Navi\\User\\*", "E:\\Navi\\User\\*.*"}) {
    std::optional<std::vector<FolderEntry>> listed = files.List(path);
    ASSERT_TRUE(listed.has_value()) << path;
    ASSERT_EQ(listed->size(), expected.size()) << path;
    for (size_t i = 0; i < expected.size(); ++i) {
      // at() throws for a host name missing from the map, which fails the test rather than reading
      // a wrong entry.
      EXPECT_EQ((*listed)[i].name, as_ansi.at(expected[i].first)) << path << " " << i;
      EXPECT_EQ((*listed)[i].is_folder, expected[i].second) << path << " " << i;
    }
  }
  // An existing empty folder gives a list with no entries, unlike the missing folder, the file and
  // the unattached drive below, which give no list at all.
  EXPECT_EQ(files.List("E:\\Navi\\Data")->size(), 0u);
  EXPECT_FALSE(files.List("E:\\Navi\\Missing").has_value());
  EXPECT_FALSE(files.List("E:\\Navi\\Pelmo.adb").has_value());
  EXPECT_FALSE(files.List("G:\\").has_value());
}

// ReadAll gives the whole content, an empty string for an empty file and all 200000 bytes of a
// large one, and no value for a missing file or a folder.
TEST_F(Files, ReadAll) {
  PutHostFile("Navi/Data/empty.bin", "");
  PutHostFile("Navi/Data/big.bin", std::string(200000, 'z'));
  EXPECT_EQ(files.ReadAll("E:\\Navi\\Pelmo.adb"), "old bytes");
  EXPECT_EQ(files.ReadAll("E:\\Navi\\Data\\empty.bin"), "");
  EXPECT_EQ(files.ReadAll("E:\\Navi\\Data\\big.bin"), std::string(200000, 'z'));
  EXPECT_FALSE(files.ReadAll("E:\\Navi\\Missing.adb").has_value());
  EXPECT_FALSE(files.ReadAll("E:\\Navi\\Data").has_value());
}

// ReadAppend adds to what the string already holds, stops at the given limit or the end of the
// file, and succeeds at the end without adding anything; from offset 4 a limit of 3 appends "byt"
// to "x".
TEST_F(Files, ReadAppendStopsAtItsLimitOrTheEndAndKeepsWhatItHad) {
  File file = files.Open("E:\\Navi\\Pelmo.adb", Access::Read, Share::Read, Disposition::OpenExisting);
  ASSERT_TRUE(file.IsOpen());
  ASSERT_TRUE(file.Seek(4));
  std::string out = "x";
  EXPECT_TRUE(file.ReadAppend(&out, 3));
  EXPECT_EQ(out, "xbyt");
  EXPECT_TRUE(file.ReadAppend(&out));
  EXPECT_EQ(out, "xbytes");
  EXPECT_TRUE(file.ReadAppend(&out));  // at the end: nothing more, no failure
  EXPECT_EQ(out, "xbytes");

  // Across the size of one growing step (1 MiB): 2 MiB + 7 bytes, asked for 2 bytes past
  // the first MiB, then the rest.
  std::string big(2 * 1048576 + 7, '\0');
  // The letters repeat every 23 bytes, which does not divide the 1 MiB step, so a chunk read out
  // of place changes the result.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  PutHostFile("Navi/Data/big.bin", big);
  File large = files.Open("E:\\Navi\\Data\\big.bin", Access::Read, Share::Read, Disposition::OpenExisting);
  std::string first;
  EXPECT_TRUE(large.ReadAppend(&first, 1048576 + 2));
  EXPECT_EQ(first, big.substr(0, 1048576 + 2));
  // UINT64_MAX is only a cap: reading stops at the end of the file, leaving all 2 MiB + 7 bytes in
  // first.
  EXPECT_TRUE(large.ReadAppend(&first, UINT64_MAX));
  EXPECT_EQ(first, big);

  file.Close();
  File writer = files.Open("E:\\Navi\\Pelmo.adb", Access::Write, Share::None, Disposition::OpenExisting);
  ASSERT_TRUE(writer.IsOpen());
  std::string kept = "before";
  // A write-only handle cannot read: the call fails and the string keeps its content.
  EXPECT_FALSE(writer.ReadAppend(&kept));
  EXPECT_EQ(kept, "before");
  File closed;
  EXPECT_FALSE(closed.ReadAppend(&kept));
  EXPECT_EQ(kept, "before");
}

}  // namespace
}  // namespace platform_tests
