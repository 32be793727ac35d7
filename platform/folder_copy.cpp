/*
 * Copies the matching entries of a folder into a destination in two phases. PlanFolderCopy walks
 * the source with a Planner and records steps: folders to create, and files with their sizes and
 * the size of any file they replace. SpaceNeeded turns those steps into the peak space the copy
 * needs. RunFolderCopy replays the steps in order through CopyRun, which writes each file through
 * ReplaceWith with deferred durability and ends with one SyncVolume. Progress is reported before
 * each step and after each piece of a file; a false answer cancels, and the empty folders this run
 * created are removed.
 */
#include "platform/folder_copy.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// A piece of a file is copied between two looks at the progress callback. Its size
// follows the card's speed so that each piece takes about a twentieth of a second: a
// cancel is answered quickly on a slow card, and a fast disk is not held up by many calls.
constexpr size_t kFirstPiece = size_t{1} << 20;
constexpr size_t kSmallestPiece = size_t{256} << 10;
constexpr size_t kLargestPiece = size_t{64} << 20;
constexpr auto kPieceTooQuick = std::chrono::milliseconds(25);
constexpr auto kPieceTooSlow = std::chrono::milliseconds(100);
// The buffer of the read and write loop, used where the kernel cannot copy.
constexpr size_t kBufferBytes = size_t{1} << 20;

// A separator is added unless the folder is empty or already ends with one: ("E:\", "A") gives
// "E:\A", and ("E:\Navi", "A") gives "E:\Navi\A".
std::string Join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += name;
  return path;
}

bool IsFolder(const FileSystem& files, std::string_view path) {
  const std::optional<uint32_t> attributes = files.Attributes(path);
  return attributes && (*attributes & kAttributeDirectory) != 0;
}

std::optional<uint64_t> FileSize(FileSystem& files, std::string_view path) {
  File file = files.Open(path, Access::Read, Share::Read, Disposition::OpenExisting);
  if (!file.IsOpen()) return std::nullopt;
  return file.Size();
}

// A '*' tries every possible split of the rest of the name, '?' takes any one character, and other
// characters compare without regard to ASCII case. "*.BIN" against "map.bin": the '*' skips 3
// characters, and then ".BIN" matches ".bin".
bool MatchFrom(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (size_t skip = 0; skip <= name.size(); ++skip) {
      if (MatchFrom(name.substr(skip), pattern.substr(1))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return (pattern[0] == '?' || lower(pattern[0]) == lower(name[0])) &&
         MatchFrom(name.substr(1), pattern.substr(1));
}

uint64_t RoundUp(uint64_t bytes, uint64_t cluster) {
  // With a 4096-byte cluster, 5000 bytes round up to 8192; a cluster of 0 leaves the byte count as
  // it is.
  return cluster == 0 ? bytes : (bytes + cluster - 1) / cluster * cluster;
}

class Planner {
 public:
  explicit Planner(FileSystem& files) : files_(files) {}

  // The destination and the folders above it that are missing, outermost first.
  void AddDestination(std::string_view destination) {
    std::vector<std::string> missing;
    std::string folder(destination);
    // For "E:\A\B" with neither folder present, "E:\A\B" is recorded and cut at 4, then "E:\A" is
    // recorded and the cut at 2 stops the loop; the reverse loop then adds "E:\A" before "E:\A\B".
    while (!folder.empty() && !files_.Attributes(folder)) {
      missing.push_back(folder);
      const size_t cut = folder.find_last_of('\\');
      // "X:\name" has its root as parent, which always exists.
      if (cut == std::string::npos || cut <= 2) break;
      folder.resize(cut);
    }
    // An existing destination still gets one step, marked as existing, so the run neither creates
    // it nor removes it.
    if (missing.empty()) missing.push_back(std::string(destination));
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) AddFolder("", *it);
  }

  bool AddFolderContents(std::string_view from, std::string_view pattern, std::string_view to) {
    std::optional<std::vector<FolderEntry>> entries = files_.List(from);
    if (!entries) return false;
    // Sorting by the converted name makes the plan's order independent of the host's listing
    // order.
    std::sort(entries->begin(), entries->end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    for (const FolderEntry& entry : *entries) {
      // The pattern filters only this top level; subfolders are walked below with "*".
      if (!MatchesPattern(entry.name, pattern)) continue;
      const std::string source = Join(from, entry.name);
      const std::string target = Join(to, entry.name);
      if (entry.is_folder) {
        AddFolder(source, target);
        // The folder's step is added before its contents, so the run creates a parent before its
        // children.
        if (!AddFolderContents(source, "*", target)) return false;
      } else if (!AddFile(source, target)) {
        return false;
      }
    }
    return true;
  }

  FolderCopyPlan& plan() { return plan_; }

 private:
  void AddFolder(std::string source, std::string target) {
    CopyStep step;
    step.source = std::move(source);
    step.is_folder = true;
    // Only a folder at the target counts as existing; a file with that name does not.
    step.target_exists = IsFolder(files_, target);
    step.target = std::move(target);
    plan_.steps.push_back(std::move(step));
  }

  bool AddFile(const std::string& source, const std::string& target) {
    const std::optional<uint64_t> size = FileSize(files_, source);
    if (!size) return false;
    // The step starts as a new file; it is marked as a replacement below when a file already sits
    // at the target.
    CopyStep step{source, target, false, false, *size, 0};
    const std::optional<uint32_t> attributes = files_.Attributes(target);
    if (attributes && (*attributes & kAttributeDirectory) == 0) {
      step.target_exists = true;
      // A target that cannot be opened counts as freeing 0 bytes in SpaceNeeded.
      step.replaced_size = FileSize(files_, target).value_or(0);
    }
    // Only file bytes are summed; the run reports progress against this total.
    plan_.total_bytes += *size;
    plan_.steps.push_back(std::move(step));
    return true;
  }

  FileSystem& files_;
  FolderCopyPlan plan_;
};

class CopyRun {
 public:
  CopyRun(FileSystem& files, const FolderCopyPlan& plan, const CopyProgressCallback& progress)
      : files_(files), plan_(plan), progress_(progress) {}

  FolderCopyOutcome Run() {
    for (const CopyStep& step : plan_.steps) {
      if (!Report(step.source)) return Stop(CopyStatus::Cancelled, "");
      if (step.is_folder) {
        // An existing folder never enters created_folders_, so Stop never removes it.
        if (step.target_exists) continue;
        if (!files_.CreateFolder(step.target)) return Stop(CopyStatus::Failed, step.target);
        created_folders_.push_back(step.target);
        continue;
      }
      // cancelled_ is set only when the callback answered false during a file, which tells a
      // cancel apart from a failure.
      if (!CopyFile(step)) return Stop(cancelled_ ? CopyStatus::Cancelled : CopyStatus::Failed, step.target);
      (step.target_exists ? outcome_.replaced : outcome_.added).push_back(step.target);
    }
    std::function<void()> while_syncing;
    // While the volume syncs, the callback gets the final counts, an empty current name and the
    // flag set to true; its answer is ignored, so the sync cannot be cancelled.
    if (progress_) while_syncing = [this] { progress_({done_, plan_.total_bytes, {}, true}); };
    if (while_syncing) while_syncing();
    // The new names written with Deferred durability last only after this call; a failure here
    // marks the run Failed but keeps the added and replaced lists.
    if (!files_.SyncVolume(plan_.destination, while_syncing)) {
      outcome_.status = CopyStatus::Failed;
      outcome_.failed_at = plan_.destination;
    }
    return std::move(outcome_);
  }

 private:
  bool Report(std::string_view current) {
    return !progress_ || progress_({done_, plan_.total_bytes, current, false});
  }

  FolderCopyOutcome Stop(CopyStatus status, std::string failed_at) {
    // Folders this run made and left empty go again; one that holds a copied file stays.
    for (auto it = created_folders_.rbegin(); it != created_folders_.rend(); ++it) files_.RemoveFolder(*it);
    outcome_.status = status;
    outcome_.failed_at = std::move(failed_at);
    return std::move(outcome_);
  }

  bool CopyFile(const CopyStep& step) {
    // The source is opened before any temporary file exists, so failing here leaves the target
    // untouched.
    File in = files_.Open(step.source, Access::Read, Share::Read, Disposition::OpenExisting);
    if (!in.IsOpen()) return false;
    // The target takes the new content only when CopyContents returns true; a failure or a cancel
    // leaves the old file in place.
    return files_.ReplaceWith(
               step.target, [&](File& out) { return CopyContents(in, out, step.source); },
               Durability::Deferred) != ReplaceResult::NotReplaced;
  }

  bool CopyContents(File& in, File& out, std::string_view current) {
    for (;;) {
      const Clock::time_point start = Clock::now();
      size_t copied = 0;
      if (!CopyPiece(in, out, &copied)) return false;
      // A piece of zero bytes means the source has ended.
      if (copied == 0) return true;
      done_ += copied;
      // Only the piece's copy is timed, not the progress callback.
      AdjustPiece(Clock::now() - start, copied);
      if (!Report(current)) {
        cancelled_ = true;
        return false;
      }
    }
  }

  // Up to one piece: in the kernel while it can, else through the buffer.
  bool CopyPiece(File& in, File& out, size_t* copied) {
    if (kernel_copy_) {
      bool unsupported = false;
      if (out.CopyFrom(in, piece_, copied, &unsupported)) return true;
      if (!unsupported) return false;
      // From here on, every later file in this run goes through the buffer.
      kernel_copy_ = false;
    }
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferBytes);
    // A 4 MiB piece goes through as four reads of 1 MiB; a short read at the end of the file stops
    // the loop early.
    while (*copied < piece_) {
      size_t got = 0;
      if (!in.Read(buffer_.get(), std::min(kBufferBytes, piece_ - *copied), &got)) return false;
      if (got == 0) break;
      size_t written = 0;
      if (!out.Write(buffer_.get(), got, &written) || written != got) return false;
      *copied += got;
    }
    return true;
  }

  void AdjustPiece(Clock::duration took, size_t copied) {
    if (copied < piece_) return;  // the end of a file says nothing about the speed
    // A full piece of 1 MiB copied in 10 ms grows the piece to 2 MiB; one that took 150 ms shrinks
    // it to 512 KiB, always within 256 KiB to 64 MiB.
    if (took < kPieceTooQuick) piece_ = std::min(piece_ * 2, kLargestPiece);
    if (took > kPieceTooSlow) piece_ = std::max(piece_ / 2, kSmallestPiece);
  }

  FileSystem& files_;
  const FolderCopyPlan& plan_;
  const CopyProgressCallback& progress_;
  FolderCopyOutcome outcome_;
  std::vector<std::string> created_folders_;
  uint64_t done_ = 0;
  size_t piece_ = kFirstPiece;
  bool kernel_copy_ = true;
  bool cancelled_ = false;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  return MatchFrom(name, pattern);
}

uint64_t FolderCopyPlan::SpaceNeeded(uint64_t cluster_bytes) const {
  uint64_t in_use = 0;  // what the copy has added so far, net of what it freed
  uint64_t fullest = 0;
  for (const CopyStep& step : steps) {
    if (step.is_folder) {
      if (!step.target_exists) in_use += RoundUp(1, cluster_bytes);
    } else {
      // A file's new size is added before the size of the file it replaces is freed, because the
      // temporary file sits beside the old one until the rename.
      in_use += RoundUp(step.size, cluster_bytes);
    }
    fullest = std::max(fullest, in_use);
    if (!step.is_folder && step.target_exists) {
      const uint64_t freed = RoundUp(step.replaced_size, cluster_bytes);
      // Replacing a 10000-byte file with 6000 bytes at a 4096-byte cluster adds 8192 and then
      // frees 12288; in_use stops at 0 instead of wrapping, so the copy is never credited with
      // space beyond what it added.
      in_use = in_use > freed ? in_use - freed : 0;
    }
  }
  return fullest;
}

std::optional<FolderCopyPlan> PlanFolderCopy(FileSystem& files, std::string_view source_pattern,
                                             std::string_view destination) {
  const size_t slash = source_pattern.rfind('\\');
  if (slash == std::string_view::npos) return std::nullopt;
  // "X:\" stays a root; any other folder loses its final separator.
  const std::string_view folder = source_pattern.substr(0, slash == 2 ? slash + 1 : slash);
  std::string_view pattern = source_pattern.substr(slash + 1);
  if (pattern.empty()) pattern = "*";
  Planner planner(files);
  planner.plan().destination = std::string(destination);
  planner.AddDestination(destination);
  // A subfolder that cannot be listed, or a file whose size cannot be read, anywhere in the tree,
  // makes the whole plan fail.
  if (!planner.AddFolderContents(folder, pattern, destination)) return std::nullopt;
  return std::move(planner.plan());
}

FolderCopyOutcome RunFolderCopy(FileSystem& files, const FolderCopyPlan& plan,
                                const CopyProgressCallback& progress) {
  // CopyRun keeps references to the plan and the callback, which live for the length of this call.
  return CopyRun(files, plan, progress).Run();
}

}  // namespace platform
