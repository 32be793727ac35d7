/*
 * Maps Windows-style program paths onto host folders and carries out file and folder operations
 * there with POSIX calls. ResolveHost parses a path against the VolumeTable, then walks its names,
 * taking each host entry as given or the one matching it regardless of ASCII case. FileSystem
 * methods resolve first, ask the guard through MayChange before a change, and turn errno into
 * FileError. File wraps one descriptor whose flock stands for its sharing mode. ReplaceWith writes
 * a temporary file beside the target and renames it over the target, syncing as Durability asks.
 */
#include "platform/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/text.h"
#include "platform/windows_path.h"

namespace platform {
namespace {

struct HostPath {
  char drive = 0;
  std::string path;    // the host path the program path reaches
  std::string parent;  // its folder (the path itself for the root)
  bool is_root = false;
};

void SetError(FileError* error, FileError value) {
  if (error != nullptr) *error = value;
}

// Compares byte by byte with A to Z folded to lower case, and both must end at the same index:
// "Navi" matches "navi", but "Nav" does not match "navi".
bool EqualIgnoringAsciiCase(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] != '\0' && i < b.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return a[i] == '\0' && i == b.size();
}

// stat follows a symbolic link, so a link to a folder counts as a folder.
bool IsFolder(const std::string& host) {
  struct stat info;
  return stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat, so a symbolic link that points nowhere still exists here and its name is kept as given.
bool Exists(const std::string& host) {
  struct stat info;
  return lstat(host.c_str(), &info) == 0;
}

// The entry of `folder` whose name is `name` regardless of ASCII letter case, in the
// host's order; none when there is none. (UTF-8 keeps every non-ASCII byte above 0x7F,
// so folding ASCII letters byte by byte never touches other characters.)
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  // Only reached when the exact name is missing; the first case-insensitive match in readdir's
  // order wins.
  while (dirent* entry = readdir(dir)) {
    if (EqualIgnoringAsciiCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::optional<HostPath> ResolveHost(const VolumeTable& volumes, std::string_view path) {
  std::optional<WindowsPath> parsed = ParseWindowsPath(path, volumes.Current());
  if (!parsed) return std::nullopt;
  // None when the path does not parse or names a drive the table lacks.
  const Volume* volume = volumes.Find(parsed->drive);
  if (volume == nullptr) return std::nullopt;
  HostPath host;
  host.drive = parsed->drive;
  host.path = volume->host_root;
  host.parent = host.path;
  host.is_root = parsed->names.empty();
  // For names "NAVI" and "new.txt" under the root "/media/c", where "/media/c/Navi" exists, the
  // first step finds "Navi" by case, and the second, absent, keeps "new.txt", giving
  // "/media/c/Navi/new.txt" with parent "/media/c/Navi".
  bool still_matching = true;  // after the first missing name, the rest is kept as given
  for (const std::string& name : parsed->names) {
    host.parent = host.path;
    // A volume rooted at "/" would otherwise give "//name".
    std::string base = host.path == "/" ? "" : host.path;
    std::string candidate = base + "/" + name;
    // Below a missing name nothing can exist, so no folder is searched for the later names.
    if (still_matching && !Exists(candidate)) {
      std::optional<std::string> other = FindIgnoringCase(host.path, name);
      if (other) {
        candidate = base + "/" + *other;
      } else {
        still_matching = false;
      }
    }
    host.path = std::move(candidate);
  }
  return host;
}

// Why an open or a folder operation failed, in the program's terms.
FileError ErrorOf(int error_number, const HostPath& host) {
  switch (error_number) {
    case ENOENT:
      // ENOENT is NotFound when the parent folder exists, so only the last name is missing. It is
      // PathNotFound when an earlier folder is missing or the path is the volume root.
      return IsFolder(host.parent) && !host.is_root ? FileError::NotFound : FileError::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return FileError::PathNotFound;
    case EEXIST:
    case ENOTEMPTY:
      return FileError::AlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return FileError::AccessDenied;
    case EWOULDBLOCK:
      return FileError::SharingViolation;
    default:
      return FileError::Io;
  }
}

// Non-blocking, so opening a FIFO or device never stalls the call; Open clears the flag again once
// the file is known to be regular. Mode 0666 is filtered by the umask.
int OpenWithoutBlocking(const std::string& host, int flags, mode_t mode = 0666) {
  int fd;
  do {
    fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// True when nobody holds the file: it can be taken with no sharing right now. A file
// that cannot be opened to check is not held by this program.
bool NobodyHolds(const std::string& host, int* held_fd) {
  *held_fd = OpenWithoutBlocking(host, O_RDONLY);
  // When the file cannot be opened, *held_fd stays -1 and the file counts as free.
  if (*held_fd < 0) return true;
  // On success the descriptor and its exclusive lock stay in *held_fd, and the caller keeps them
  // across its unlink or rename and closes them after.
  if (flock(*held_fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(*held_fd);
    *held_fd = -1;
    return false;
  }
  return true;
}

void CloseQuietly(int fd) {
  if (fd >= 0) ::close(fd);
}

// A hidden name in the target's own folder, built from the process id and a counter shared by all
// calls, so the later rename stays within one folder. ReplaceWith moves on to the next counter
// when the name is taken.
std::string TemporaryNameBeside(const HostPath& host) {
  static std::atomic<unsigned> counter{0};
  return host.parent + (host.parent == "/" ? "" : "/") + ".~tarnix-" + std::to_string(getpid()) + "-" +
         std::to_string(counter++) + ".tmp";
}

}  // namespace

File::~File() {
  Close();
}

// The source is left at -1, so its destructor and Close do nothing.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// Loops until `size` bytes or end of file; true with a short count means end of file. On an error
// it returns false, and done stays 0 even if some bytes were read.
bool File::Read(void* buffer, size_t size, size_t* done) {
  if (done != nullptr) *done = 0;
  if (fd_ < 0) return false;
  size_t total = 0;
  char* out = static_cast<char*>(buffer);
  while (total < size) {
    ssize_t got = ::read(fd_, out + total, size - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  if (done != nullptr) *done = total;
  return true;
}

// Unlike Read, `done` must not be null; it adds up successive Read calls and stops at the first
// that returns nothing.
bool File::ReadFull(void* buffer, size_t size, size_t* done) {
  *done = 0;
  char* out = static_cast<char*>(buffer);
  while (*done < size) {
    size_t got = 0;
    if (!Read(out + *done, size - *done, &got)) return false;
    if (got == 0) break;
    *done += got;
  }
  return true;
}

bool File::ReadAppend(std::string* out, uint64_t limit) {
  // Each piece is zero-filled before the read, so a small file gets a piece of its own size
  // (one byte more finds its end) rather than a whole MiB; pieces then double up to 1 MiB.
  constexpr size_t kSmallestPiece = 4096;
  constexpr size_t kLargestPiece = size_t{1} << 20;
  // A 10-byte file gives Size()+1 = 11, clamped up to 4096; a 3 MiB file clamps down to 1 MiB.
  // When Size fails it counts as 0, so the first piece is 4096.
  size_t piece =
      static_cast<size_t>(std::clamp<uint64_t>(Size().value_or(0) + 1, kSmallestPiece, kLargestPiece));
  // limit caps the bytes appended; once it is used up the loop ends with true, even if the file
  // holds more.
  while (limit > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(limit, piece));
    // Later pieces go 8192, 16384 and so on up to 1 MiB, so a file that grew after Size() still
    // takes few reads.
    piece = std::min(piece * 2, kLargestPiece);
    const size_t old_size = out->size();
    out->resize(old_size + want);
    size_t done = 0;
    const bool ok = ReadFull(out->data() + old_size, want, &done);
    // Shrinks back to the bytes really read, also on failure, so out never ends in zero padding.
    out->resize(old_size + done);
    if (!ok) return false;
    // A short piece means the end of the file was reached.
    if (done < want) return true;
    limit -= done;
  }
  return true;
}

bool File::Write(const void* buffer, size_t size, size_t* done) {
  if (done != nullptr) *done = 0;
  if (fd_ < 0) return false;
  size_t total = 0;
  const char* in = static_cast<const char*>(buffer);
  while (total < size) {
    ssize_t written = ::write(fd_, in + total, size - total);
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, since retrying it could loop forever; done reports
    // what was written before it.
    if (written <= 0) {
      if (done != nullptr) *done = total;
      return false;
    }
    total += static_cast<size_t>(written);
  }
  if (done != nullptr) *done = total;
  return true;
}

bool File::Seek(uint64_t offset) {
  // An offset above INT64_MAX cannot fit the signed off_t and is refused.
  if (fd_ < 0 || offset > static_cast<uint64_t>(INT64_MAX)) return false;
  return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::optional<uint64_t> File::Size() const {
  struct stat info;
  if (fd_ < 0 || fstat(fd_, &info) != 0) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

bool File::Flush() {
  return fd_ >= 0 && fsync(fd_) == 0;
}

// One copy_file_range call from both files' current offsets. done may be less than size (0 at the
// source's end), so the rest needs further calls. unsupported marks errno values meaning the call
// cannot work for these files, as against a plain I/O failure.
bool File::CopyFrom(File& source, size_t size, size_t* done, bool* unsupported) {
  *done = 0;
  *unsupported = false;
  if (fd_ < 0 || source.fd_ < 0) return false;
  for (;;) {
    const ssize_t copied = ::copy_file_range(source.fd_, nullptr, fd_, nullptr, size, 0);
    if (copied >= 0) {
      *done = static_cast<size_t>(copied);
      return true;
    }
    if (errno == EINTR) continue;
    // Files on two different file systems, or a kernel or file system without the call.
    *unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                   errno == EBADF || errno == EPERM;
    return false;
  }
}

void File::Close() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
  fd_ = -1;
}

// Asks the guard at most once per volume identity (host root and serial) and remembers a yes in
// allowed_. A no is not remembered, so the next change asks again. With no guard, or a drive the
// table lacks, every change passes.
bool FileSystem::MayChange(char drive, FileError* error) {
  const Volume* volume = volumes_.Find(drive);
  if (guard_ == nullptr || volume == nullptr) return true;
  const std::pair<std::string, uint32_t> key{volume->host_root, volume->serial};
  if (allowed_.count(key) != 0) return true;
  if (!guard_->AllowChanges(drive)) {
    SetError(error, FileError::AccessDenied);
    return false;
  }
  allowed_.insert(key);
  return true;
}

std::optional<std::string> FileSystem::Resolve(std::string_view path) const {
  std::optional<HostPath> host = ResolveHost(volumes_, path);
  if (!host) return std::nullopt;
  return host->path;
}

File FileSystem::Open(std::string_view path, Access access, Share share, Disposition disposition,
                      FileError* error) {
  SetError(error, FileError::None);
  std::optional<HostPath> host = ResolveHost(volumes_, path);
  if (!host) {
    SetError(error, FileError::PathNotFound);
    return File();
  }
  if (host->is_root) {
    SetError(error, FileError::AccessDenied);
    return File();
  }
  // Opening an existing file only to read never asks the guard; any write access, or any
  // disposition that may create or empty a file, does.
  const bool changes = access != Access::Read || disposition != Disposition::OpenExisting;
  if (changes && !MayChange(host->drive, error)) return File();
  int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  switch (disposition) {
    case Disposition::OpenExisting:
      break;
    case Disposition::OpenAlways:
    case Disposition::CreateAlways:
      flags |= O_CREAT;
      break;
    case Disposition::CreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
  }
  int fd = OpenWithoutBlocking(host->path, flags);
  if (fd < 0) {
    SetError(error, ErrorOf(errno, *host));
    return File();
  }
  // From here on `file` owns fd, so each early return below closes it and drops any lock.
  File file(fd);
  struct stat info;
  if (fstat(fd, &info) != 0) {
    SetError(error, FileError::Io);
    return File();
  }
  if (!S_ISREG(info.st_mode)) {  // a folder, or a device or pipe no card holds
    SetError(error, S_ISDIR(info.st_mode) ? FileError::AccessDenied : FileError::Io);
    return File();
  }
  // Clears O_NONBLOCK now that the file is known to be regular, so reads and writes through File
  // block normally.
  int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    SetError(error, FileError::Io);
    return File();
  }
  // flock belongs to the open file description, so a second open in this process
  // conflicts exactly like an open from another process.
  int lock = share == Share::Read ? LOCK_SH : LOCK_EX;
  // Share::Read takes a shared lock that other readers can share; any other sharing mode takes an
  // exclusive one, refused while anyone else holds the file.
  int locked;
  do {
    locked = flock(fd, lock | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    SetError(error, errno == EWOULDBLOCK ? FileError::SharingViolation : FileError::Io);
    return File();
  }
  // Only now, with the lock held, may an existing file be emptied.
  if (disposition == Disposition::CreateAlways && info.st_size > 0) {
    // Truncates by path when the descriptor is read-only, because ftruncate needs a descriptor
    // open for writing.
    int truncated = access == Access::Read ? ::truncate(host->path.c_str(), 0) : ftruncate(fd, 0);
    if (truncated != 0) {
      SetError(error, ErrorOf(errno, *host));
      return File();
    }
  }
  return file;
}

// stat follows links; anything that is not a folder, a device included, reports as normal.
std::optional<uint32_t> FileSystem::Attributes(std::string_view path) const {
  std::optional<HostPath> host = ResolveHost(volumes_, path);
  struct stat info;
  if (!host || stat(host->path.c_str(), &info) != 0) return std::nullopt;
  return S_ISDIR(info.st_mode) ? kAttributeDirectory : kAttributeNormal;
}

bool FileSystem::Delete(std::string_view path, FileError* error) {
  SetError(error, FileError::None);
  std::optional<HostPath> host = ResolveHost(volumes_, path);
  if (!host) {
    SetError(error, FileError::PathNotFound);
    return false;
  }
  struct stat info;
  // lstat, so a symbolic link is removed itself rather than followed; a missing file is reported
  // through ErrorOf before the guard is asked.
  if (lstat(host->path.c_str(), &info) != 0) {
    SetError(error, ErrorOf(errno, *host));
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    SetError(error, FileError::AccessDenied);
    return false;
  }
  if (!MayChange(host->drive, error)) return false;
  int held_fd = -1;
  // A file another descriptor has locked is refused. The lock taken here is kept across the unlink
  // and closed after it.
  if (!NobodyHolds(host->path, &held_fd)) {
    SetError(error, FileError::SharingViolation);
    return false;
  }
  bool removed = ::unlink(host->path.c_str()) == 0;
  if (!removed) SetError(error, ErrorOf(errno, *host));
  CloseQuietly(held_fd);
  return removed;
}

bool FileSystem::CreateFolder(std::string_view path, FileError* error) {
  SetError(error, FileError::None);
  std::optional<HostPath> host = ResolveHost(volumes_, path);
  if (!host) {
    SetError(error, FileError::PathNotFound);
    return false;
  }
  // The root always exists, so it reports AlreadyExists without asking the guard; mode 0777 is
  // filtered by the umask.
  if (!host->is_root && !MayChange(host->drive, error)) return false;
  if (host->is_root || ::mkdir(host->path.c_str(), 0777) != 0) {
    SetError(error, host->is_root ? FileError::AlreadyExists : ErrorOf(errno, *host));
    return false;
  }
  return true;
}

bool FileSystem::RemoveFolder(std::string_view path, FileError* error) {
  SetError(error, FileError::None);
  std::optional<HostPath> host = ResolveHost(volumes_, path);
  if (!host) {
    SetError(error, FileError::PathNotFound);
    return false;
  }
  if (host->is_root) {  // the volume's own folder is never removed
    SetError(error, FileError::AccessDenied);
    return false;
  }
  struct stat info;
  // A missing path passes this check, and rmdir then reports it through ErrorOf.
  if (lstat(host->path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    SetError(error, FileError::PathNotFound);  // a file is not a folder to remove
    return false;
  }
  if (!MayChange(host->drive, error)) return false;
  if (::rmdir(host->path.c_str()) != 0) {
    // A folder that is not empty maps to AccessDenied here, not to AlreadyExists as ErrorOf would
    // give.
    SetError(error, errno == ENOTEMPTY || errno == EEXIST ? FileError::AccessDenied : ErrorOf(errno, *host));
    return false;
  }
  return true;
}

bool FileSystem::Rename(std::string_view from, std::string_view to, FileError* error) {
  SetError(error, FileError::None);
  std::optional<HostPath> source = ResolveHost(volumes_, from);
  std::optional<HostPath> target = ResolveHost(volumes_, to);
  if (!source || !target) {
    SetError(error, FileError::PathNotFound);
    return false;
  }
  if (source->is_root || target->is_root) {
    SetError(error, FileError::AccessDenied);
    return false;
  }
  if (source->drive != target->drive) {  // no moves between volumes
    SetError(error, FileError::AccessDenied);
    return false;
  }
  struct stat info;
  if (lstat(source->path.c_str(), &info) != 0) {
    SetError(error, ErrorOf(errno, *source));
    return false;
  }
  if (!MayChange(source->drive, error)) return false;
  std::string target_path = target->path;
  if (target_path == source->path) {
    // The target name matched the source regardless of case: a change of case only.
    std::optional<WindowsPath> parsed = ParseWindowsPath(to, volumes_.Current());
    if (!parsed || parsed->names.empty()) {
      SetError(error, FileError::PathNotFound);
      return false;
    }
    // Rebuilds the target from its parent and the last name exactly as typed: renaming "/c/Navi"
    // to "NAVI" resolves both to "/c/Navi", and this gives "/c/NAVI".
    target_path = target->parent + (target->parent == "/" ? "" : "/") + parsed->names.back();
    if (target_path == source->path) return true;  // the same name: nothing to do
  }
  int held_fd = -1;
  // Folders are not checked for holders; a file must be free, and its lock is kept until after the
  // rename.
  if (!S_ISDIR(info.st_mode) && !NobodyHolds(source->path, &held_fd)) {
    SetError(error, FileError::SharingViolation);
    return false;
  }
  // RENAME_NOREPLACE refuses an existing target in the same call, so a rename never overwrites
  // another entry.
  bool moved =
      ::renameat2(AT_FDCWD, source->path.c_str(), AT_FDCWD, target_path.c_str(), RENAME_NOREPLACE) == 0;
  if (!moved && (errno == EINVAL || errno == ENOSYS)) {
    // A host file system without the no-replace flag: check, then rename.
    if (target_path != target->path || !Exists(target_path)) {
      moved = ::rename(source->path.c_str(), target_path.c_str()) == 0;
    } else {
      errno = EEXIST;
    }
  }
  if (!moved) SetError(error, ErrorOf(errno, *target));
  CloseQuietly(held_fd);
  return moved;
}

std::optional<std::vector<FolderEntry>> FileSystem::List(std::string_view folder) const {
  return OpenFolder(folder).List();
}

Folder FileSystem::OpenFolder(std::string_view folder) const {
  // A search pattern for everything ("X:\Navi\*", "X:\Navi\*.*") names the folder itself.
  for (std::string_view pattern : {"\\*.*", "/*.*", "\\*", "/*"}) {
    // Only one such suffix is removed; any other wildcard stays part of the name. A path that does
    // not resolve gives a default Folder.
    if (folder.size() >= pattern.size() && folder.substr(folder.size() - pattern.size()) == pattern) {
      folder.remove_suffix(pattern.size());
      break;
    }
  }
  std::optional<HostPath> host = ResolveHost(volumes_, folder);
  if (!host) return Folder();
  return Folder::OpenHost(host->path);
}

std::optional<std::string> FileSystem::ReadAll(std::string_view path) {
  // Takes a shared lock, so it gives nothing while another holder keeps the file exclusively.
  File file = Open(path, Access::Read, Share::Read, Disposition::OpenExisting);
  if (!file.IsOpen()) return std::nullopt;
  std::string bytes;
  if (!file.ReadAppend(&bytes)) return std::nullopt;
  return bytes;
}

ReplaceResult FileSystem::Replace(std::string_view path, std::string_view bytes, FileError* error) {
  // Always Synced: the temporary file is flushed and the folder synced before Replaced is
  // returned.
  return ReplaceWith(
      path,
      [bytes](File& out) {
        size_t written = 0;
        return out.Write(bytes.data(), bytes.size(), &written) && written == bytes.size();
      },
      Durability::Synced, error);
}

ReplaceResult FileSystem::ReplaceWith(std::string_view path, const std::function<bool(File& temporary)>& fill,
                                      Durability durability, FileError* error) {
  SetError(error, FileError::None);
  std::optional<HostPath> host = ResolveHost(volumes_, path);
  if (!host) {
    SetError(error, FileError::PathNotFound);
    return ReplaceResult::NotReplaced;
  }
  // A path naming a folder is refused. A missing parent is PathNotFound, because the temporary
  // file must be made there.
  if (host->is_root || IsFolder(host->path)) {
    SetError(error, FileError::AccessDenied);
    return ReplaceResult::NotReplaced;
  }
  if (!IsFolder(host->parent)) {
    SetError(error, FileError::PathNotFound);
    return ReplaceResult::NotReplaced;
  }
  if (!MayChange(host->drive, error)) return ReplaceResult::NotReplaced;
  // Hold the old file without sharing until it has been replaced, so nobody opens it
  // half way.
  int held_fd = -1;
  if (!NobodyHolds(host->path, &held_fd)) {
    SetError(error, FileError::SharingViolation);
    return ReplaceResult::NotReplaced;
  }
  struct stat old_info;
  // had_old is false when there was no file, or it could not be opened to check. The temporary
  // file then keeps the permissions given at creation, and a Deferred sync may wait.
  bool had_old = held_fd >= 0 && fstat(held_fd, &old_info) == 0;

  std::string temporary;
  int fd = -1;
  // Up to 100 names are tried; only EEXIST moves on to the next, and any other error stops at once
  // and is reported against the target path.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryNameBeside(*host);
    fd = OpenWithoutBlocking(temporary, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, ErrorOf(errno, *host));
    CloseQuietly(held_fd);
    return ReplaceResult::NotReplaced;
  }
  int status = fcntl(fd, F_GETFL);
  bool ok = status >= 0 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
  // The old file's permission bits, setuid, setgid and sticky included, carry over to its
  // replacement.
  if (ok && had_old) ok = fchmod(fd, old_info.st_mode & 07777) == 0;
  int saved_errno = errno;
  File out(fd);
  if (ok) {
    // errno is cleared first, so a fill that fails without a system error leaves 0, which is
    // reported as Io below.
    errno = 0;
    ok = fill(out);
    saved_errno = errno;
  }
  // The old name must never reach bytes that are not all on the card yet; a new name
  // may wait for the caller's one sync of the volume.
  const bool sync_now = durability == Durability::Synced || had_old;
  if (ok && sync_now && !out.Flush()) {
    ok = false;
    saved_errno = errno;
  }
  // The descriptor is taken out of File and closed here so that an error from close counts; File's
  // destructor then sees -1.
  const int raw = std::exchange(out.fd_, -1);
  if (::close(raw) != 0 && ok) {
    ok = false;
    saved_errno = errno;
  }
  // rename swaps the name in one step. The held descriptor still refers to the old content, which
  // goes once it is closed.
  if (ok && ::rename(temporary.c_str(), host->path.c_str()) != 0) {
    ok = false;
    saved_errno = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    CloseQuietly(held_fd);
    // Out of space, a file too large, and a fill failure with no errno all become Io; other errors
    // go through ErrorOf.
    SetError(error, saved_errno == ENOSPC || saved_errno == EFBIG || saved_errno == 0
                        ? FileError::Io
                        : ErrorOf(saved_errno, *host));
    return ReplaceResult::NotReplaced;
  }
  CloseQuietly(held_fd);
  if (durability == Durability::Deferred) return ReplaceResult::Replaced;
  // Make the new name lasting too. Some file systems cannot sync a folder (EINVAL);
  // the data itself is already on disk then.
  int folder_fd = OpenWithoutBlocking(host->parent, O_RDONLY | O_DIRECTORY);
  // If the folder cannot be opened, nothing more is done and the result is Replaced.
  if (folder_fd >= 0) {
    bool synced = fsync(folder_fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(folder_fd);
    if (!synced) {
      SetError(error, FileError::Io);
      return ReplaceResult::ReplacedNotSynced;
    }
  }
  return ReplaceResult::Replaced;
}

std::optional<VolumeSpace> FileSystem::Space(std::string_view path) const {
  std::optional<HostPath> host = ResolveHost(volumes_, path);
  if (!host) return std::nullopt;
  const Volume* volume = volumes_.Find(host->drive);
  if (volume == nullptr) return std::nullopt;
  struct statvfs info;
  // Measures the volume's host root, whatever folder the path names; f_bavail is the space an
  // unprivileged user may use.
  if (statvfs(volume->host_root.c_str(), &info) != 0) return std::nullopt;
  // f_frsize is the unit of the block counts, with f_bsize when it is 0: 1000 free blocks of 4096
  // bytes give 4096000 bytes.
  const uint64_t block = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  return VolumeSpace{static_cast<uint64_t>(info.f_bavail) * block, block};
}

bool FileSystem::SyncVolume(std::string_view path, const std::function<void()>& while_waiting) {
  std::optional<HostPath> host = ResolveHost(volumes_, path);
  if (!host) return false;
  const Volume* volume = volumes_.Find(host->drive);
  if (volume == nullptr) return false;
  int fd = OpenWithoutBlocking(volume->host_root, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  if (!while_waiting) {
    // syncfs writes out the whole file system that holds the volume root, not one file.
    const bool synced = syncfs(fd) == 0;
    ::close(fd);
    return synced;
  }
  // Writing out a card can take seconds: the sync runs beside, and the caller's thread
  // keeps its window alive meanwhile. The thread touches nothing but the descriptor.
  std::mutex mutex;
  std::condition_variable finished_signal;
  bool finished = false;
  bool synced = false;
  std::thread worker([&] {
    const bool ok = syncfs(fd) == 0;
    std::lock_guard<std::mutex> lock(mutex);
    synced = ok;
    finished = true;
    finished_signal.notify_one();
  });
  constexpr auto kLookAgain = std::chrono::milliseconds(50);
  std::unique_lock<std::mutex> lock(mutex);
  // Every 50 ms that the sync has not finished, the lock is dropped and while_waiting runs on the
  // caller's thread; the worker's notify ends the wait early.
  while (!finished_signal.wait_for(lock, kLookAgain, [&] { return finished; })) {
    lock.unlock();
    while_waiting();
    lock.lock();
  }
  lock.unlock();
  // Joined before fd is closed and before the locals go out of scope, because the worker refers to
  // all of them by reference.
  worker.join();
  ::close(fd);
  return synced;
}

}  // namespace platform
