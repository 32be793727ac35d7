// A user of a normal desktop, not root: the card the desktop mounted for that user (a vfat
// file system under /run/media/USER, owned by the user) is found among the host's drives
// and edited by that user. When the tests run as root the edit runs as "nobody".
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"

namespace {

namespace fs = std::filesystem;

struct Command {
  int status = -1;
  std::string output;
};

Command Shell(const std::string& command) {
  Command result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void OwnAll(const fs::path& root, uid_t uid, gid_t gid) {
  ASSERT_EQ(lchown(root.c_str(), uid, gid), 0) << root;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
  }
}

// The folders a test made below /run/media, removed again at its end.
class MountFolder {
 public:
  ~MountFolder() {
    std::error_code ignored;
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) fs::remove_all(*it, ignored);
  }
  bool Make(const fs::path& path) {
    fs::path partial;
    for (const auto& part : path) {
      partial /= part;
      if (fs::exists(partial)) continue;
      std::error_code error;
      if (!fs::create_directory(partial, error)) return false;
      made_.push_back(partial);
    }
    return true;
  }

 private:
  std::vector<fs::path> made_;
};

TEST(DesktopUser, FindsAndEditsTheCardTheDesktopMountedForThem) {
  const bool root = geteuid() == 0;
  const passwd* user = root ? getpwnam("nobody") : getpwuid(geteuid());
  if (user == nullptr) GTEST_SKIP() << "no user \"nobody\" to run the edit as";
  const uid_t uid = user->pw_uid;
  const gid_t gid = user->pw_gid;
  const std::string name = user->pw_name;
  if (root && Shell("command -v setpriv").status != 0)
    GTEST_SKIP() << "setpriv (util-linux) is needed to run as " << name;
  const std::string mkfs = "PATH=\"$PATH:/usr/sbin:/sbin\" mkfs.fat";
  if (Shell(mkfs + " --help").status > 1)
    GTEST_SKIP() << "mkfs.fat (dosfstools) is needed for the card's file system";

  testing_support::TempFolder temp;
  const fs::path fixture = temp.path();
  fs::permissions(fixture, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  // The card's file system, for the facts the host reads from the device.
  const fs::path image = fixture / "mmcblk0p1.img";
  ASSERT_EQ(Shell(mkfs + " -C -F 32 -n NAVI " + image.string() + " 40000").status, 0);
  fs::permissions(
      image, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read | fs::perms::group_read);
  // An SD card in a built-in reader: the disk sits on the MMC bus.
  const fs::path sys = fixture / "sys";
  const fs::path disk = sys / "devices/platform/soc/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0";
  WriteFile(disk / "removable", "0\n");
  WriteFile(disk / "mmcblk0p1" / "partition", "1\n");
  fs::create_directories(sys / "dev/block");
  fs::create_symlink(disk, sys / "dev/block/179:0");
  fs::create_symlink(disk / "mmcblk0p1", sys / "dev/block/179:1");

  // Where the desktop mounts a user's card; outside /run/media when it cannot be made.
  MountFolder made;
  fs::path mount = fs::path("/run/media") / name / ("NAVI-" + std::to_string(getpid()));
  if (!made.Make(mount)) {
    mount = fixture / "media" / name / "NAVI";
    fs::create_directories(mount);
  }
  const std::string mount_text = mount.string();
  WriteFile(mount / "Navi/Navi.exe", "MZ");
  testing_support::RouteFileContent content;  // both points absent
  WriteFile(mount / "Navi/Pelmo.adb", testing_support::BuildRouteFile(content));
  // A vfat mount with uid= and gid= of the user: everything on it is the user's alone.
  if (root) {
    OwnAll(mount, uid, gid);
    ASSERT_EQ(chown(mount.parent_path().c_str(), uid, gid), 0);
  }
  fs::permissions(mount, fs::perms::owner_all);
  std::ofstream(fixture / "mountinfo")
      << "21 1 8:1 / / rw,relatime shared:1 - ext4 " << fixture.string() << "/no-such-disk rw\n"
      << "90 21 179:1 / " << mount_text << " rw,nosuid,nodev,relatime shared:60 - vfat " << image.string()
      << " rw,uid=" << uid << ",gid=" << gid << ",fmask=0022,dmask=0022,codepage=932,iocharset=utf8\n";

  std::string command =
      std::string(TARNIX_DESKTOP_USER_EDIT) + " " + (fixture / "mountinfo").string() + " " + sys.string();
  if (root) {
    command = "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(gid) +
              " --clear-groups " + command;
  }
  const Command edit = Shell(command);
  if (root && edit.output.rfind("setpriv:", 0) == 0)
    GTEST_SKIP() << "cannot run as " << name << ": " << edit.output;
  EXPECT_EQ(edit.status, 0) << edit.output;
  EXPECT_EQ(edit.output.rfind("uid " + std::to_string(uid) + "\n", 0), 0u) << edit.output;
  // C: is the root file system, D: the card.
  EXPECT_NE(edit.output.find("drive D:\n"), std::string::npos) << edit.output;
  EXPECT_NE(edit.output.find("registered\n"), std::string::npos) << edit.output;

  // The route file holds the name, written by the user, and is still theirs.
  std::ifstream file(mount / "Navi/Pelmo.adb", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string name_sjis = testing_support::Sjis("自宅");
  ASSERT_GE(bytes.size(), 512u + 136 + name_sjis.size());
  EXPECT_EQ(bytes.substr(512 + 136, name_sjis.size()), name_sjis);
  struct stat info {};
  ASSERT_EQ(stat((mount / "Navi/Pelmo.adb").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, uid);
}

}  // namespace
