/*
 * Makes chosen file calls of the whole test program fail by defining open, open64, write,
 * copy_file_range, fsync, fdatasync, close, rename, renameat2, unlink and rmdir; each one forwards
 * to the next definition found with dlsym(RTLD_NEXT). Calls that name a path ask ShouldFail, and
 * calls on a descriptor ask ShouldFailFd, which first turns the descriptor into a path through
 * /proc/self/fd. Under the mutex, a call of the armed Op below plan.root adds one to seen and
 * fails when seen reaches plan.nth, or passes it with from_then_on. Arm resets seen and injected
 * before a run, and Disarm only stops the counting, so Seen and Injected still report the run
 * afterwards.
 */
#include "tests/faults/fault_shim.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace fault {
namespace {

// Shared by all threads and guarded by mutex; inside is per thread and read without it.
std::mutex mutex;
Plan plan;
bool armed = false;
int seen = 0;
bool injected = false;
// Checked before the lock is taken, so a file call made while the shim is already deciding returns
// false instead of locking mutex a second time.
thread_local bool inside = false;  // the shim's own calls (readlink) are not counted

// Relative paths are joined to the working directory. The match needs the root itself or a '/'
// right after it, so a root of /a/card does not match /a/cards; ".." and symlinks are not
// resolved. Reads plan.root, so callers hold mutex.
bool Below(const char* path) {
  if (path == nullptr) return false;
  std::string full = path;
  if (!full.empty() && full[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return false;
    full = std::string(cwd) + "/" + full;
  }
  return full.size() >= plan.root.size() && full.compare(0, plan.root.size(), plan.root) == 0 &&
         (full.size() == plan.root.size() || full[plan.root.size()] == '/');
}

// readlink does not end the text with a NUL, so the returned length bounds it; a failure gives an
// empty path, which matches no root.
std::string PathOfFd(int fd) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t length = readlink(link, target, sizeof target - 1);
  return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

// True when this operation is to fail.
bool ShouldFail(Op op, const char* path) {
  if (inside) return false;
  inside = true;
  std::lock_guard<std::mutex> lock(mutex);
  bool fail = false;
  if (armed && op == plan.op && Below(path)) {
    ++seen;
    // With nth = 2, calls 1 and 3 pass and call 2 fails; with from_then_on, calls 2, 3 and every
    // later one fail; with nth = 0 nothing fails and calls are only counted.
    fail = plan.nth > 0 && (seen == plan.nth || (plan.from_then_on && seen > plan.nth));
    if (fail) injected = true;
  }
  inside = false;
  return fail;
}

// While disarmed this returns before any readlink. inside is cleared again before ShouldFail,
// which would otherwise return false at once.
bool ShouldFailFd(Op op, int fd) {
  if (inside || !armed) return false;
  inside = true;
  const std::string path = PathOfFd(fd);
  inside = false;
  return ShouldFail(op, path.c_str());
}

// Each wrapper keeps the pointer in a function-local static, so the lookup happens on the first
// call only.
template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

const char* NameOf(Op op) {
  switch (op) {
    case Op::Open: return "open";
    case Op::Write: return "write";
    case Op::Sync: return "sync";
    case Op::Rename: return "rename";
    case Op::Delete: return "delete";
    case Op::RemoveFolder: return "remove folder";
    case Op::Close: return "close";
  }
  return "?";
}

void Arm(const Plan& new_plan) {
  std::lock_guard<std::mutex> lock(mutex);
  plan = new_plan;
  while (plan.root.size() > 1 && plan.root.back() == '/') plan.root.pop_back();
  armed = true;
  seen = 0;
  injected = false;
}

void Disarm() {
  std::lock_guard<std::mutex> lock(mutex);
  armed = false;
}

int Seen() {
  std::lock_guard<std::mutex> lock(mutex);
  return seen;
}

bool Injected() {
  std::lock_guard<std::mutex> lock(mutex);
  return injected;
}

}  // namespace fault

using fault::Op;

// The calls below replace the C library's for the whole test program.
extern "C" {

// The mode argument exists only with O_CREAT or O_TMPFILE; otherwise it stays 0 and is passed on
// anyway. A failed open returns before the real call, so no file is created.
int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (fault::ShouldFail(Op::Open, path)) {
    errno = EIO;
    return -1;
  }
  static auto next = fault::Next<int (*)(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (fault::ShouldFail(Op::Open, path)) {
    errno = EIO;
    return -1;
  }
  static auto next = fault::Next<int (*)(const char*, int, ...)>("open64");
  return next(path, flags, mode);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  if (fault::ShouldFailFd(Op::Write, fd)) {
    errno = ENOSPC;
    return -1;
  }
  static auto next = fault::Next<ssize_t (*)(int, const void*, size_t)>("write");
  return next(fd, buffer, size);
}

// Counted as a Write on the destination descriptor, so a file copy fails the same way as a write.
ssize_t copy_file_range(int in, off64_t* in_offset, int out, off64_t* out_offset, size_t size, unsigned flags) {
  if (fault::ShouldFailFd(Op::Write, out)) {
    errno = ENOSPC;
    return -1;
  }
  static auto next = fault::Next<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>("copy_file_range");
  return next(in, in_offset, out, out_offset, size, flags);
}

int fsync(int fd) {
  if (fault::ShouldFailFd(Op::Sync, fd)) {
    errno = EIO;
    return -1;
  }
  static auto next = fault::Next<int (*)(int)>("fsync");
  return next(fd);
}

int fdatasync(int fd) {
  if (fault::ShouldFailFd(Op::Sync, fd)) {
    errno = EIO;
    return -1;
  }
  static auto next = fault::Next<int (*)(int)>("fdatasync");
  return next(fd);
}

// The decision comes before the real close because the descriptor no longer resolves to a path in
// /proc/self/fd once it is closed.
int close(int fd) {
  // A failed close still releases the descriptor, as the kernel's does.
  const bool fail = fault::ShouldFailFd(Op::Close, fd);
  static auto next = fault::Next<int (*)(int)>("close");
  const int result = next(fd);
  if (fail) {
    errno = EIO;
    return -1;
  }
  return result;
}

// Only the source path is checked; a rename into the root from outside it is not counted, and a
// relative from in renameat2 is resolved against the working directory, not against from_dir.
int rename(const char* from, const char* to) {
  if (fault::ShouldFail(Op::Rename, from)) {
    errno = EIO;
    return -1;
  }
  static auto next = fault::Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  if (fault::ShouldFail(Op::Rename, from)) {
    errno = EIO;
    return -1;
  }
  static auto next = fault::Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return next(from_dir, from, to_dir, to, flags);
}

int unlink(const char* path) {
  if (fault::ShouldFail(Op::Delete, path)) {
    errno = EIO;
    return -1;
  }
  static auto next = fault::Next<int (*)(const char*)>("unlink");
  return next(path);
}

int rmdir(const char* path) {
  if (fault::ShouldFail(Op::RemoveFolder, path)) {
    errno = EIO;
    return -1;
  }
  static auto next = fault::Next<int (*)(const char*)>("rmdir");
  return next(path);
}

}  // extern "C"
