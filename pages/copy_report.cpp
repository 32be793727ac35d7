/*
 * Builds the messages shown when a folder copy to the card cannot start for lack of space or stops
 * partway. The space message gives both sizes in whole megabytes; the stop message names the
 * cause, then either says the card files are unchanged or lists the files replaced and added, each
 * list capped at kListedFilesMax names with a count of the rest.
 */
#include "pages/copy_report.h"

#include <algorithm>

#include "platform/text.h"

namespace pages {
namespace {

constexpr uint64_t kMegabyte = uint64_t{1} << 20;

std::u16string Decimal(uint64_t value) {
  return platform::Utf8ToWide(std::to_string(value));
}

void AppendList(std::u16string& text, std::u16string_view heading, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  text += u"\n";
  text += heading;
  // E.g. with a cap of 10 and 13 paths, ten are listed and a final line counts the other 3.
  const size_t listed = std::min(paths.size(), kListedFilesMax);
  for (size_t i = 0; i < listed; ++i) text += u"\n" + platform::AnsiToWide(paths[i]);
  if (paths.size() > listed) text += u"\nほか " + Decimal(paths.size() - listed) + u" 件";
}

}  // namespace

std::u16string NotEnoughSpaceMessage(uint64_t needed_bytes, uint64_t free_bytes) {
  // The need rounded up and the free space down, so the two never look equal.
  const uint64_t needed = (needed_bytes + kMegabyte - 1) / kMegabyte;
  // E.g. 1,048,577 bytes needed shows as 2 MB, and 2,097,151 bytes free shows as 1 MB.
  const uint64_t available = free_bytes / kMegabyte;
  return u"カードの空き容量が足りません（必要 " + Decimal(needed) + u" MB、空き " + Decimal(available) +
         u" MB）。" + kCardFilesUnchanged;
}

std::u16string CopyStoppedMessage(const platform::FolderCopyOutcome& outcome) {
  std::u16string text = kCopyCancelled;
  // A cancel keeps the cancel text; any other status names the file it failed on when failed_at is
  // set.
  if (outcome.status != platform::CopyStatus::Cancelled) {
    text = outcome.failed_at.empty()
               ? std::u16string(kCopyFailed)
               : u"コピーできませんでした（" + platform::AnsiToWide(outcome.failed_at) + u"）。";
  }
  // With nothing replaced or added the card files are unchanged; otherwise the version note and
  // the two lists follow.
  if (outcome.replaced.empty() && outcome.added.empty()) return text + kCardFilesUnchanged;
  text += kVersionUnchanged;
  AppendList(text, kFilesReplaced, outcome.replaced);
  AppendList(text, kFilesAdded, outcome.added);
  return text;
}

}  // namespace pages
