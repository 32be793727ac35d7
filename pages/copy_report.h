// What the update pages tell the user about a copy onto the card that could not start or
// did not finish: what the card's files now are.
#pragma once

#include <cstdint>
#include <string>

#include "platform/folder_copy.h"

namespace pages {

inline constexpr char16_t kCopyCancelled[] = u"コピーを中止しました。";
inline constexpr char16_t kCopyFailed[] = u"コピーできませんでした。";
inline constexpr char16_t kCardFilesUnchanged[] = u"カードのファイルは元のままです。";
inline constexpr char16_t kFilesReplaced[] = u"置き換えられたファイル:";
inline constexpr char16_t kFilesAdded[] = u"追加されたファイル:";
inline constexpr char16_t kVersionUnchanged[] = u"カードのバージョン情報は元のままです。";
// The whole release is on the card, but Version.ini still names the version it replaced.
inline constexpr char16_t kVersionNotRecorded[] =
    u"ファイルはコピーされましたが、カードのバージョン情報を書き込めませんでした。"
    u"カードのバージョン情報は元のままです。";
// A list longer than this ends with the count of the rest.
inline constexpr size_t kListedFilesMax = 10;

// A release that does not fit: both sizes in megabytes (rounded up and down), and the
// card untouched.
std::u16string NotEnoughSpaceMessage(uint64_t needed_bytes, uint64_t free_bytes);

// A cancelled or failed copy: whether the card's files are as they were, or which files
// now hold the release's bytes.
std::u16string CopyStoppedMessage(const platform::FolderCopyOutcome& outcome);

}  // namespace pages
