/*
 * Copies a folder without a window: it first plans the copy over the file system, then runs the
 * plan, passing each progress report to on_progress. When no plan can be made, it returns Failed
 * with the source pattern and no other details.
 */
#include "tests/support/plain_folder_copier.h"

namespace testing_support {

platform::FolderCopyOutcome PlainFolderCopier::Copy(std::string_view source_pattern,
                                                    std::string_view destination) {
  const std::optional<platform::FolderCopyPlan> plan =
      platform::PlanFolderCopy(files_, source_pattern, destination);
  if (!plan) return {platform::CopyStatus::Failed, {}, {}, std::string(source_pattern)};
  return platform::RunFolderCopy(files_, *plan, on_progress);
}

}  // namespace testing_support
