/*
 * Tests GetPrivateProfileString and WritePrivateProfileString against Navi/Version.ini on the
 * card, with "1.0.0" as the default. Reading matches trimmed section and key names without regard
 * to letter case, character by character in code page 932, searches only the first section of a
 * name, takes the first of a repeated key, truncates to the buffer, and falls back to the default
 * for a missing or unreadable file. Writing creates the file with CRLF lines, edits only the
 * affected line in the file's own line-end style, and replaces the file only when the value
 * changes. Writes that would break the format, or that meet a missing folder or a held file, fail
 * and leave the file as it was.
 */
#include "platform/ini.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/text.h"
#include "tests/platform/card_folder.h"

namespace platform_tests {
namespace {

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

constexpr const char* kIni = "E:\\Navi\\Version.ini";

// Each line tests a rule: blanks around name and value are trimmed, an empty value is kept, quotes
// are kept off a value, lines with no key or no '=' are skipped, "[broken" opens no section so Dup
// still belongs to Version, and "[ version ]" is a second Version section that lookups never
// reach.
const std::string kVersionFile =
    "; card versions\n"
    "[Version]\n"
    "GPS Version=1.2.3\n"
    "  firm version  =  2.0.0  \n"
    "Navi Version=\n"
    "Quoted=\"  spaced  \"\n"
    "=no key\n"
    "garbage line\n"
    "[broken\n"
    "Dup=first\n"
    "Dup=second\n"
    "\n"
    "[Other]\n"
    "GPS Version=9.9.9\n"
    "[ version ]\n"
    "Late=late\n";

// Puts a carriage return before each line feed, so "a\nb" becomes "a\r\nb".
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class Ini : public CardFolder {
 protected:
  void SetUp() override {
    CardFolder::SetUp();
    MakeHostFolder("Navi");
  }
  // Reads kIni with the default "1.0.0" and, unless a case says otherwise, a buffer of 255.
  std::string Get(std::string_view section, std::string_view key, size_t size = 255) {
    return GetPrivateProfileString(files, section, key, "1.0.0", size, kIni);
  }
  // Gives the host inode of the file, or 0 when stat fails; a changed inode shows the file was
  // replaced rather than edited in place.
  ino_t Inode() {
    struct stat info;
    return stat(Host("Navi/Version.ini").c_str(), &info) == 0 ? info.st_ino : 0;
  }
};

TEST_F(Ini, ReadsValuesOfLfAndCrLfFiles) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"Version", "GPS Version", "1.2.3"},
      {"VERSION", "gps version", "1.2.3"},
      {"Version", "Firm Version", "2.0.0"},  // blanks around name and value
      {"  Version ", " Firm Version  ", "2.0.0"},
      {"Version", "Navi Version", ""},  // present but empty: not the default
      {"Version", "Quoted", "  spaced  "},
      {"Version", "Dup", "first"},  // the malformed lines before it are skipped
      {"Version", "Missing", "1.0.0"},
      {"Version", "garbage line", "1.0.0"},
      {"Version", "", "1.0.0"},
      {"Missing", "GPS Version", "1.0.0"},
      {"broken", "Dup", "1.0.0"},
      {"", "GPS Version", "1.0.0"},
      {"Other", "GPS Version", "9.9.9"},
      {"Version", "Late", "1.0.0"},  // only the first section of a name is searched
  };
  // Both the LF and the CRLF forms must give the same values, so no carriage return may stay in a
  // value.
  for (const std::string& content : {kVersionFile, WithCrLf(kVersionFile)}) {
    PutHostFile("Navi/Version.ini", content);
    for (const Case& c : cases) {
      EXPECT_EQ(Get(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
  }
}

// A result keeps at most size - 1 bytes, as a C buffer with its terminator would: size 20 keeps
// the 19 bytes "1.2.3.4.5.6.7.8.9.1", sizes 0 and 1 keep nothing, and a double-byte character is
// never split.
TEST_F(Ini, ResultIsCutToTheBufferLessOne) {
  PutHostFile("Navi/Version.ini", "[Version]\nGPS Version=1.2.3.4.5.6.7.8.9.10.11\nName=" +
                                      platform::Utf8ToAnsi("旅行旅行") + "\n");
  struct Case {
    const char* key;
    size_t buffer_size;
    std::string value;
  };
  const Case cases[] = {
      {"GPS Version", 255, "1.2.3.4.5.6.7.8.9.10.11"},
      {"GPS Version", 20, "1.2.3.4.5.6.7.8.9.1"},
      {"GPS Version", 1, ""},
      {"GPS Version", 0, ""},
      {"Missing", 3, "1."},  // the default too
      {"Missing", 0, ""},
      {"Name", 6, platform::Utf8ToAnsi("旅行")},  // 5 bytes hold two characters and no half of a third
      {"Name", 4, platform::Utf8ToAnsi("旅")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Get("Version", c.key, c.buffer_size), c.value) << c.key << c.buffer_size;
}

// A missing file, a missing folder, an unattached drive, a folder with the file's name, a path
// with "..", and an empty path all give the default.
TEST_F(Ini, MissingOrUnreadableFilesGiveTheDefault) {
  MakeHostFolder("Navi/Folder.ini");
  for (const char* path : {"E:\\Navi\\Version.ini", "E:\\Navi\\Missing\\Version.ini", "Q:\\Navi\\Version.ini",
                           "E:\\Navi\\Folder.ini", "E:\\Navi\\..\\Version.ini", ""}) {
    EXPECT_EQ(GetPrivateProfileString(files, "Version", "GPS Version", "1.0.0", 255, path), "1.0.0") << path;
  }
}

// The trail bytes of these characters are 'A', 'a' and ']', so a byte-wise case-insensitive
// compare would make the first two equal and a byte scan would end the section header early; both
// must be avoided.
TEST_F(Ini, CodePage932NamesAreComparedCharacterByCharacter) {
  const std::string a = "\x83\x41";         // ア: its trail byte is an 'A'
  const std::string small_ya = "\x83\x61";  // ャ: its trail byte is an 'a'
  const std::string zo = "\x83\x5d";        // ゾ: its trail byte is a ']'
  PutHostFile("Navi/Version.ini", "[" + a + "]\nkey=katakana a\n[" + zo + "]\n" + a + "=zo\n");
  EXPECT_EQ(Get(a, "KEY"), "katakana a");
  EXPECT_EQ(Get(small_ya, "key"), "1.0.0");
  EXPECT_EQ(Get(zo, a), "zo");
  EXPECT_EQ(Get(zo, small_ya), "1.0.0");
}

// The byte order mark must not hide the first section; after it come an embedded zero, empty and
// nested brackets, a lone lead byte, bare carriage returns, two 100000-byte lines and every byte
// value, and the earlier key must still be found.
TEST_F(Ini, JunkNeverCrashes) {
  std::string junk = "\xEF\xBB\xBF[Version]\nGPS Version=2.0.0\n";  // a byte order mark first
  // The explicit length of 26 keeps the embedded zero byte and everything after it.
  junk += std::string("[\0]\n=\n==\n[\n]\n;\n[[x]]\n\x81\n\r\r\n", 26);
  junk += std::string(100000, '[') + "\n" + std::string(100000, '=') + "\n";
  for (int byte = 0; byte < 256; ++byte) junk += char(byte);
  PutHostFile("Navi/Version.ini", junk);
  EXPECT_EQ(Get("Version", "GPS Version"), "2.0.0");
  EXPECT_EQ(Get("Version", "Firm Version"), "1.0.0");
  EXPECT_EQ(Get("[x", "y"), "1.0.0");
}

// A missing file is created with the section header and the key line, each ending in CRLF.
TEST_F(Ini, WritingCreatesTheFile) {
  ASSERT_TRUE(WritePrivateProfileString(files, "Version", "GPS Version", "1.0.1", kIni));
  EXPECT_EQ(HostFile("Navi/Version.ini"), "[Version]\r\nGPS Version=1.0.1\r\n");
  EXPECT_EQ(Get("version", "gps version"), "1.0.1");
}

// An existing key keeps its stored spelling and leading blanks while blanks after the value go; a
// new key goes after the section's last non-blank line, the last line gains a line end before a
// new line, and a new section is appended at the end.
TEST_F(Ini, WritingChangesOnlyWhatItMust) {
  const std::string base =
      "; versions\n"
      "[Version]\n"
      "GPS Version=1.0.0\n"
      "  Firm Version  =  1.0.0  \n"
      "odd line\n"
      "\n"
      "[Other]\n"
      "Key=x";  // no line end at the end of the file
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
  };
  const Case cases[] = {
      {"VERSION", "gps version", "2.0.0",
       "; versions\n[Version]\nGPS Version=2.0.0\n  Firm Version  =  1.0.0  \nodd line\n\n[Other]\nKey=x"},
      {"Version", "Firm Version", "3.0.0",
       "; versions\n[Version]\nGPS Version=1.0.0\n  Firm Version  =  3.0.0\nodd line\n\n[Other]\nKey=x"},
      {"Version", "Navi Version", "1.5",
       "; versions\n[Version]\nGPS Version=1.0.0\n  Firm Version  =  1.0.0  \nodd line\nNavi Version=1.5\n\n"
       "[Other]\nKey=x"},
      {"Other", "New", "y",
       "; versions\n[Version]\nGPS Version=1.0.0\n  Firm Version  =  1.0.0  \nodd "
       "line\n\n[Other]\nKey=x\nNew=y\n"},
      {"Other", "key", "",
       "; versions\n[Version]\nGPS Version=1.0.0\n  Firm Version  =  1.0.0  \nodd line\n\n[Other]\nKey="},
      {"Third", "K", "v",
       "; versions\n[Version]\nGPS Version=1.0.0\n  Firm Version  =  1.0.0  \nodd line\n\n[Other]\nKey=x\n"
       "[Third]\nK=v\n"},
  };
  // Old editors end lines in a bare carriage return: a new key must still get a line of its own.
  auto with_cr = [](std::string text) {
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
  };
  // The base text in LF, CRLF and bare CR forms; the expected texts are converted to the same
  // style, so writes must follow the file's own line ends.
  for (const std::string& content : {base, WithCrLf(base), with_cr(base)}) {
    for (const Case& c : cases) {
      // Rewritten before each case, so every write starts from the unchanged base.
      PutHostFile("Navi/Version.ini", content);
      ASSERT_TRUE(WritePrivateProfileString(files, c.section, c.key, c.value, kIni)) << c.key;
      const std::string expected =
          content == base ? c.expected : content == with_cr(base) ? with_cr(c.expected) : WithCrLf(c.expected);
      EXPECT_EQ(HostFile("Navi/Version.ini"), expected) << c.section << "/" << c.key;
      EXPECT_EQ(Get(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
  }
}

// Writing the value already there keeps the same inode, so the file is not rewritten; a new value
// gives a new inode, and only Version.ini remains in Navi, with no temporary file left.
TEST_F(Ini, WritingGoesThroughASafeReplacementOnlyWhenSomethingChanges) {
  PutHostFile("Navi/Version.ini", "[Version]\r\nGPS Version=1.0.0\r\n");
  ino_t before = Inode();
  ASSERT_TRUE(WritePrivateProfileString(files, "Version", "GPS Version", "1.0.0", kIni));
  EXPECT_EQ(Inode(), before);  // same value: the file is not rewritten
  ASSERT_TRUE(WritePrivateProfileString(files, "Version", "GPS Version", "1.0.1", kIni));
  EXPECT_NE(Inode(), before);  // a new file renamed over the old one
  EXPECT_EQ(HostNames("Navi"), std::vector<std::string>{"Version.ini"});
}

// Each case must fail: an empty name, ']' in a section, '=', a leading '[' or ';' in a key, a line
// feed, carriage return or zero byte in a name or value, an unattached drive, or a missing folder.
TEST_F(Ini, RefusedWritesLeaveTheFileAlone) {
  const std::string content = "[Version]\nGPS Version=1.0.0\n";
  PutHostFile("Navi/Version.ini", content);
  struct Case {
    const char* section;
    std::string key;
    std::string value;
    const char* path;
  };
  const Case cases[] = {
      {"Version", "", "x", kIni},
      {"", "Key", "x", kIni},
      {"Ver]sion", "Key", "x", kIni},
      {"Version", "K=ey", "x", kIni},
      {"Version", "[Key", "x", kIni},
      {"Version", ";Key", "x", kIni},
      {"Version", "Key\n[Evil]", "x", kIni},
      {"Version", "GPS Version", "2.0.0\nInjected=1", kIni},
      {"Version", "GPS Version", "2.0.0\r", kIni},
      {"Version", "GPS Version", std::string("a\0b", 3), kIni},
      {"Version", "GPS Version", "2.0.0", "Q:\\Navi\\Version.ini"},
      {"Version", "GPS Version", "2.0.0", "E:\\Missing\\Version.ini"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(WritePrivateProfileString(files, c.section, c.key, c.value, c.path)) << c.key << c.value;
  }
  EXPECT_EQ(HostFile("Navi/Version.ini"), content);
  // The card root still holds only Navi, so the write to E:\Missing created no folder.
  EXPECT_EQ(HostNames(""), std::vector<std::string>{"Navi"});

  // A read-write handle without sharing blocks the write; the file must stay as it was, with no
  // temporary file left beside it.
  platform::File holder = files.Open(kIni, platform::Access::ReadWrite, platform::Share::None,
                                     platform::Disposition::OpenExisting);
  ASSERT_TRUE(holder.IsOpen());
  EXPECT_FALSE(WritePrivateProfileString(files, "Version", "GPS Version", "2.0.0", kIni));
  holder.Close();
  EXPECT_EQ(HostFile("Navi/Version.ini"), content);
  EXPECT_EQ(HostNames("Navi"), std::vector<std::string>{"Version.ini"});
}

}  // namespace
}  // namespace platform_tests
