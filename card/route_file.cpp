/*
 * Moves the device's route file between the card and an AdbImage. AdbOpen checks the file's length
 * and its unscrambled header, and copies only an accepted header into the image. AdbReadBlock and
 * AdbWriteBlock then move single blocks through the file AdbOpen left open. Block 2 is scrambled
 * with the identity name taken from that header record, so the header must be in the image before
 * block 2 is read or written. The route accessors change block 0 only in memory; a change reaches
 * the card only when block 0 is written back.
 */
#include "card/route_file.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "card/scramble.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/text.h"

namespace card {

namespace {

constexpr uint8_t kHeaderMagic[4] = {'A', 'P', 'P', 'D'};
constexpr uint8_t kBlock2Magic[4] = {'A', 'D', 'A', 'U'};
constexpr int kScrambledBlock = 2;
constexpr unsigned kPauseBeforeWrite = 100;

bool ValidBlock(int n) {
  return n >= 0 && n < kAdbBlockCount;
}

// Both helpers treat a short transfer as a failure, not only an error reported by the file.
bool ReadWhole(platform::File& file, std::span<uint8_t> bytes) {
  size_t read = 0;
  return file.ReadFull(bytes.data(), bytes.size(), &read) && read == bytes.size();
}

bool WriteWhole(platform::File& file, std::span<const uint8_t> bytes) {
  size_t written = 0;
  return file.Write(bytes.data(), bytes.size(), &written) && written == bytes.size();
}

// The identity name of a header record: the bytes before the NUL of its 12-byte field;
// a field without a NUL has no name.
bool IdentityOf(const std::array<uint8_t, kAdbHeaderSize>& header, std::string_view* name) {
  // These are bytes 80 to 91 of the header; when they hold no NUL, the function returns false and
  // leaves name untouched.
  const std::string_view field = platform::ByteReader(header).Bytes(kAdbIdentityOffset, kAdbIdentitySize);
  const size_t nul = field.find('\0');
  if (nul == std::string_view::npos) return false;
  *name = field.substr(0, nul);
  return true;
}

std::string_view BlockKey(const AdbImage& image) {
  std::string_view key;
  return IdentityOf(image.header, &key) ? key : std::string_view();
}

struct Block0Layout {
  size_t flag, x, y, name;
};
// These are the byte offsets in block 0 of each point's set flag, X, Y and name, and each name
// field is kNameField bytes long.
constexpr Block0Layout kDestination = {7, 24, 64, 136};
constexpr Block0Layout kWaypoint = {8, 28, 68, 1673};
constexpr size_t kNameField = 41;

const Block0Layout& LayoutOf(RoutePoint point) {
  return point == RoutePoint::Destination ? kDestination : kWaypoint;
}

}  // namespace

AdbImage::AdbImage() {
  // Each buffer gets its block's exact size, so AdbWriteBlock writes exactly one block's worth of
  // bytes.
  for (int n = 0; n < kAdbBlockCount; ++n) blocks[n].assign(kAdbBlockSizes[n], 0);
}

void ClearAdbBlocks(AdbImage& image) {
  for (std::vector<uint8_t>& block : image.blocks) std::fill(block.begin(), block.end(), 0);
}

AdbOpenResult AdbOpen(platform::FileSystem& files, AdbImage& image, std::string_view path,
                      std::string_view identity) {
  AdbOpenResult result;
  // The system has no header of its own to give a new file (a zero header would be
  // refused by every later open), so a missing route file is left to the device.
  if (!files.Attributes(path)) {
    result.status = AdbOpenStatus::Missing;
    return result;
  }
  platform::File file = files.Open(path, platform::Access::ReadWrite, platform::Share::None,
                                   platform::Disposition::OpenExisting);
  if (!file.IsOpen()) {
    result.status = AdbOpenStatus::CannotOpen;
    return result;
  }

  std::array<uint8_t, kAdbHeaderSize> header{};
  const std::optional<uint64_t> size = file.Size();
  // The checks short-circuit, so the header is read only from a file at least 21056 bytes long
  // (512 + 2048 × 10 + 64, the end of block 10).
  bool accepted = size && *size >= kAdbCompleteFileSize && file.Seek(0) && ReadWhole(file, header);
  if (accepted) {
    ScrambleBytes(kAdbHeaderKey, header.data(), header.size());
    std::string_view name;
    // Only the part of identity before any NUL is compared, so a caller may pass a NUL-padded
    // field.
    const std::string_view wanted = identity.substr(0, identity.find('\0'));
    accepted =
        std::memcmp(header.data(), kHeaderMagic, 4) == 0 && IdentityOf(header, &name) && name == wanted;
  }
  if (!accepted) {
    file.Close();
    result.status = AdbOpenStatus::Rejected;
    return result;
  }
  image.header = header;
  result.status = AdbOpenStatus::Opened;
  result.file = std::move(file);
  return result;
}

int64_t AdbBlockOffset(int8_t n) {
  // For n = 2 this gives 4608; block 10 starts at 20992, and its 64 bytes end exactly at
  // kAdbCompleteFileSize.
  return 512 + 2048 * int64_t{n};
}

bool AdbReadBlock(platform::File& file, AdbImage& image, int n) {
  if (!ValidBlock(n) || !file.IsOpen()) return false;
  // The block is read into a separate vector, so a failed seek or a short read leaves the image's
  // buffer as it was.
  std::vector<uint8_t> bytes(kAdbBlockSizes[n]);
  if (!file.Seek(static_cast<uint64_t>(AdbBlockOffset(static_cast<int8_t>(n)))) || !ReadWhole(file, bytes)) {
    return false;
  }
  std::vector<uint8_t>& block = image.blocks[n];
  block = std::move(bytes);
  if (n != kScrambledBlock) return true;
  // The block is unscrambled in place, so the buffer is already replaced when the magic check
  // below fails; the false return is the only sign of that failure.
  ScrambleBytes(BlockKey(image), block.data(), block.size());
  return std::memcmp(block.data(), kBlock2Magic, 4) == 0;
}

bool AdbWriteBlock(platform::File& file, const AdbImage& image, int n, platform::Clock& clock) {
  clock.Sleep(kPauseBeforeWrite);
  if (!ValidBlock(n) || !file.IsOpen()) return false;
  if (!file.Seek(static_cast<uint64_t>(AdbBlockOffset(static_cast<int8_t>(n))))) return false;
  if (n != kScrambledBlock) return WriteWhole(file, image.blocks[n]);
  // A copy is scrambled so the image keeps block 2 unscrambled; the magic overwrites whatever the
  // buffer's first four bytes held.
  std::vector<uint8_t> copy = image.blocks[n];
  std::memcpy(copy.data(), kBlock2Magic, 4);
  ScrambleBytes(BlockKey(image), copy.data(), copy.size());
  return WriteWhole(file, copy);
}

uint8_t RouteSetFlag(const AdbImage& image, RoutePoint point) {
  return image.blocks[0][LayoutOf(point).flag];
}

void SetRouteSetFlag(AdbImage& image, RoutePoint point, uint8_t flag) {
  image.blocks[0][LayoutOf(point).flag] = flag;
}

int32_t RouteX(const AdbImage& image, RoutePoint point) {
  return platform::ByteReader(image.blocks[0]).I32(LayoutOf(point).x);
}
int32_t RouteY(const AdbImage& image, RoutePoint point) {
  return platform::ByteReader(image.blocks[0]).I32(LayoutOf(point).y);
}
void SetRouteX(AdbImage& image, RoutePoint point, int32_t x) {
  platform::ByteWriter(image.blocks[0]).I32(LayoutOf(point).x, x);
}
void SetRouteY(AdbImage& image, RoutePoint point, int32_t y) {
  platform::ByteWriter(image.blocks[0]).I32(LayoutOf(point).y, y);
}

std::string RouteName(const AdbImage& image, RoutePoint point) {
  const std::string_view field =
      platform::ByteReader(image.blocks[0]).Bytes(LayoutOf(point).name, kNameField);
  return std::string(field.substr(0, field.find('\0')));
}

void SetRouteName(AdbImage& image, RoutePoint point, std::string_view name) {
  // The name is cut at its first NUL, and AnsiPrefix then keeps at most 40 bytes, so the NUL
  // written after it lands no later than the last byte of the 41-byte field.
  const std::string_view kept = platform::AnsiPrefix(name.substr(0, name.find('\0')), kRouteNameMaxBytes);
  platform::ByteWriter field(image.blocks[0]);
  field.Bytes(LayoutOf(point).name, kept);
  field.U8(LayoutOf(point).name + kept.size(), 0);
}

}  // namespace card
