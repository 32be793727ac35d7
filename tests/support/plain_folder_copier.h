// A folder copier without a window: runs the program's folder copy and hands its progress
// to a hook instead of a progress window. Tests chain it behind the recording fake.
#pragma once

#include <functional>
#include <string_view>

#include "platform/files.h"
#include "platform/folder_copy.h"
#include "platform/shell.h"

namespace testing_support {

class PlainFolderCopier : public platform::FolderCopier {
 public:
  explicit PlainFolderCopier(platform::FileSystem& files) : files_(files) {}
  platform::FolderCopyOutcome Copy(std::string_view source_pattern, std::string_view destination) override;

  // Sees every progress report; false cancels, as the progress window's button does.
  platform::CopyProgressCallback on_progress;

 private:
  platform::FileSystem& files_;
};

}  // namespace testing_support
