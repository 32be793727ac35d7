// Files and folders reached by Windows-style paths ("E:\Navi\Data\MapCode.bin",
// code page 932) through the volume table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"
#include "platform/volumes.h"

namespace platform {

enum class Access { Read, Write, ReadWrite };
// Read: others may open the file for reading while it is held. None: nobody else may
// open it; a second open fails with SharingViolation, in this process or another.
enum class Share { None, Read };
enum class Disposition { OpenExisting, OpenAlways, CreateNew, CreateAlways };

enum class FileError {
  None,
  NotFound,          // the file is missing (its folder exists)
  PathNotFound,      // the drive or a folder on the way is missing
  AlreadyExists,     // CreateNew on an existing file
  SharingViolation,  // held without sharing (or held for reading when no sharing was asked)
  AccessDenied,      // host permissions, or the path names a folder
  Io,
};

constexpr uint32_t kAttributeDirectory = 0x10;
constexpr uint32_t kAttributeNormal = 0x80;

// An open file. Move-only; closes itself.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to size bytes; *done gets the count (0 at the end of the file). False on error.
  bool Read(void* buffer, size_t size, size_t* done);
  // Reads until `size` bytes are in or the file ends; *done gets the count. False on error.
  bool ReadFull(void* buffer, size_t size, size_t* done);
  // Appends what follows the position to `out` until the file ends or `limit` bytes are in,
  // growing `out` as the bytes come (a size that lies costs no memory). False on error,
  // with the bytes read before it kept.
  bool ReadAppend(std::string* out, uint64_t limit = UINT64_MAX);
  // Writes all `size` bytes, or fails with *done saying how many went out.
  bool Write(const void* buffer, size_t size, size_t* done);
  // Moves to an offset from the start of the file.
  bool Seek(uint64_t offset);
  std::optional<uint64_t> Size() const;
  bool Flush();
  // Copies up to `size` bytes from `source`'s position to this file's position inside the
  // kernel; *done gets the count (0 at the source's end). False on failure, with
  // *unsupported set when these two files cannot be copied that way (different file
  // systems): the caller then reads and writes instead.
  bool CopyFrom(File& source, size_t size, size_t* done, bool* unsupported);
  void Close();

 private:
  friend class FileSystem;
  explicit File(int fd) : fd_(fd) {}
  int fd_ = -1;
};

enum class ReplaceResult { Replaced, ReplacedNotSynced, NotReplaced };

// Consulted before the first change the program makes to a volume in a run: an open for
// writing or one that may create, a replace, a rename, a delete, a folder made or removed.
class ChangeGuard {
 public:
  virtual ~ChangeGuard() = default;
  // True lets this and every later change to the volume go ahead; false makes this change
  // fail with AccessDenied, and the guard is asked again before the next one.
  virtual bool AllowChanges(char drive) = 0;
};

// How a replaced file reaches the disk. Synced: the new bytes and then the folder are
// synced before the call returns. Deferred: the new bytes are synced before they take the
// name of an existing file (so that name never holds a partial file); a new name waits
// for the caller's one SyncVolume at the end of a larger job.
enum class Durability { Synced, Deferred };

struct VolumeSpace {
  uint64_t free_bytes = 0;     // available to this program
  uint64_t cluster_bytes = 0;  // the unit a file's size is rounded up to
};

class FileSystem {
 public:
  explicit FileSystem(VolumeTable& volumes) : volumes_(volumes) {}

  VolumeTable& Volumes() { return volumes_; }

  // The guard stays with the file system for its life; null removes it.
  void SetChangeGuard(ChangeGuard* guard) { guard_ = guard; }

  // The host path (UTF-8) of a program path: the drive picks the volume, each name is
  // matched exactly first and then regardless of ASCII letter case (the first match in
  // the host's order); names that do not exist yet are kept as given. None for an
  // unknown drive, a path with no current volume, or a path that windows_path.h refuses
  // ("." and "..", names no FAT volume could hold); operations then fail with PathNotFound.
  std::optional<std::string> Resolve(std::string_view path) const;

  // Opens a file with the given disposition: OpenExisting (NotFound when missing),
  // OpenAlways (created when missing), CreateNew (AlreadyExists when present) or
  // CreateAlways (created, or emptied once it is held). A file held with Share::None
  // cannot be opened again at all; one held with Share::Read can be opened again only
  // with Share::Read; anything else gives SharingViolation, whichever process holds it.
  // A folder gives AccessDenied. The closed File on failure.
  File Open(std::string_view path, Access access, Share share, Disposition disposition,
            FileError* error = nullptr);

  // Attributes of a file or folder (kAttributeDirectory, kAttributeNormal); none when missing.
  std::optional<uint32_t> Attributes(std::string_view path) const;

  // Each of these reports why it failed through `error` when one is given.
  // Deletes a file (not a folder); fails with SharingViolation while the file is open.
  bool Delete(std::string_view path, FileError* error = nullptr);
  // Creates one folder; its parent must exist.
  bool CreateFolder(std::string_view path, FileError* error = nullptr);
  // Removes an empty folder (AccessDenied when it holds anything); never a volume's root.
  bool RemoveFolder(std::string_view path, FileError* error = nullptr);
  // Renames or moves within one volume; fails when `to` exists (a change of letter case
  // of the same name is allowed) and, for a file, while it is open.
  bool Rename(std::string_view from, std::string_view to, FileError* error = nullptr);

  // The entries of a folder in the host's order, without "." and "..". Host names are
  // converted to code page 932; a character it cannot hold becomes '?'. None when the
  // folder cannot be listed. A trailing "\*" or "\*.*" pattern is taken as the folder.
  std::optional<std::vector<FolderEntry>> List(std::string_view folder) const;

  // The folder a path names, open for a walk below it (the same pattern rule as List);
  // closed when it cannot be opened.
  Folder OpenFolder(std::string_view folder) const;

  // Reads a whole file (shared reading); none when it cannot be opened or read.
  std::optional<std::string> ReadAll(std::string_view path);

  // Replaces a whole file safely: the bytes go to a temporary file beside it, which is
  // synced and renamed over the old one, and then the folder is synced. A failure before
  // the rename leaves the old file as it was (NotReplaced); a failure of the folder sync
  // after it leaves the new content in place, only not yet lasting (ReplacedNotSynced).
  // NotReplaced with SharingViolation while the file is held.
  ReplaceResult Replace(std::string_view path, std::string_view bytes, FileError* error = nullptr);
  // The same, true when the new content is in place.
  bool ReplaceWhole(std::string_view path, std::string_view bytes, FileError* error = nullptr) {
    return Replace(path, bytes, error) != ReplaceResult::NotReplaced;
  }
  // The same with the bytes written by `fill` into the open temporary file; a `fill` that
  // returns false (a failure or a cancel) removes the temporary file and the old one stays.
  ReplaceResult ReplaceWith(std::string_view path, const std::function<bool(File& temporary)>& fill,
                            Durability durability, FileError* error = nullptr);

  // The free space of the volume that holds `path`; none for an unknown drive.
  std::optional<VolumeSpace> Space(std::string_view path) const;
  // Writes everything of the volume that holds `path` to its disk. A given `while_waiting`
  // is called every 50 ms until it is done (the calling thread stays free for its window).
  bool SyncVolume(std::string_view path, const std::function<void()>& while_waiting = {});

 private:
  bool MayChange(char drive, FileError* error);

  VolumeTable& volumes_;
  ChangeGuard* guard_ = nullptr;
  // Volumes the guard has let through, by host folder and serial: another card put in at
  // the same letter is asked about anew.
  std::set<std::pair<std::string, uint32_t>> allowed_;
};

}  // namespace platform
