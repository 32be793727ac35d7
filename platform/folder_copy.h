// Copying a release folder onto the card: every file goes to a temporary name beside its
// destination and takes the real name only once it is complete, so a cancel or a failure
// never leaves a partial file where a complete one was. The window's copier and the
// test copier both run this one copy; they differ only in how they show progress.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform {

// Whether a file name matches a pattern of '*' and '?' regardless of letter case; "*.*"
// also matches names without a dot, as the system's matching does.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// One step of a copy, in the order it runs.
struct CopyStep {
  std::string source;  // program paths
  std::string target;
  bool is_folder = false;
  bool target_exists = false;  // a folder already there, or a file the copy replaces
  uint64_t size = 0;           // a file's bytes
  uint64_t replaced_size = 0;  // the bytes of the file it replaces
};

struct FolderCopyPlan {
  std::string destination;
  std::vector<CopyStep> steps;
  uint64_t total_bytes = 0;

  // The free space the destination needs at the fullest moment of the copy: every file
  // and new folder rounded up to whole clusters, while a replaced file's clusters come
  // free only once its replacement is complete.
  uint64_t SpaceNeeded(uint64_t cluster_bytes) const;
};

// What `source_pattern` ("X:\release\Data\*.*") names, folders included, to be copied
// into `destination`; each folder's entries in name order. None when the release's
// folder cannot be listed or one of its files cannot be opened.
std::optional<FolderCopyPlan> PlanFolderCopy(FileSystem& files, std::string_view source_pattern,
                                             std::string_view destination);

struct CopyProgress {
  uint64_t bytes_done = 0;
  uint64_t bytes_total = 0;
  std::string_view current;  // the source file being copied
  bool syncing = false;      // everything is copied; the card is being written out
};
// Called often enough during the copy to answer a cancel quickly; false cancels. While
// `syncing` a cancel is no longer possible and the answer is ignored.
using CopyProgressCallback = std::function<bool(const CopyProgress&)>;

enum class CopyStatus { Done, Failed, Cancelled };

struct FolderCopyOutcome {
  CopyStatus status = CopyStatus::Done;
  // Destination files that now hold the release's bytes: replaced, and added where
  // nothing was. Empty after a failure or cancel means the card's files are as they were.
  std::vector<std::string> replaced;
  std::vector<std::string> added;
  std::string failed_at;  // the step that failed, when one did
};

// Runs the plan: creates missing folders, copies each file (in the kernel where it can)
// and syncs the destination's volume once before reporting success. After a cancel or a
// failure the partial file is gone and the folders the run created and left empty are
// removed again.
FolderCopyOutcome RunFolderCopy(FileSystem& files, const FolderCopyPlan& plan,
                                const CopyProgressCallback& progress);

}  // namespace platform
