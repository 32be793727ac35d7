/*
 * Reads a DNBJ boundary file and finds which prefecture and area a map position lies in. Load
 * reads the file into memory and hands it to LoadImage, which checks the header and builds three
 * tables: points, areas that each own a run of points, and prefectures that each own a run of
 * areas; records whose runs pass their table's end are counted and left out of lookups. Lookup
 * turns a position into coarse grid cells to filter by bounding box, then into fine cells inside
 * an area for an outline test, and caches the last hit for nearby queries. WriteOutput fits the
 * cached names into a length limit.
 */
#include "geo/boundary.h"

#include <cstdlib>
#include <optional>

#include "geo/map_units.h"
#include "platform/byte_reader.h"
#include "platform/text.h"

namespace geo {
namespace {

// Drops characters from the end until the code page 932 text fits buffer_size with its
// terminator; never leaves half a surrogate pair.
std::u16string CutToFit(std::u16string name, size_t buffer_size) {
  // Each pass converts the whole name again; e.g. with a buffer of 5, four characters of two bytes
  // each need 9 bytes and lose two, leaving 4 bytes plus the terminator. A low surrogate goes
  // first, so popping a high one after it keeps pairs whole.
  while (!name.empty() && platform::WideToAnsi(name).size() + 1 > buffer_size) {
    name.pop_back();
    if (!name.empty() && name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
  }
  return name;
}

// 32-bit wrapping arithmetic as the device does it, then an arithmetic shift kept to 16 bits.
uint16_t Cell(int32_t position, int32_t origin, uint32_t box_start, int shift) {
  // Subtraction in uint32_t wraps, and the cast back to int32_t makes the shift arithmetic, so a
  // position below the origin gives a negative offset; e.g. offset -256 with shift 4 gives -16,
  // kept as cell 65520.
  uint32_t offset = static_cast<uint32_t>(position) - static_cast<uint32_t>(origin) - box_start;
  return static_cast<uint16_t>(static_cast<int32_t>(offset) >> shift);
}

}  // namespace

void CBoundary::Unload() {
  // The cached names go empty, and Lookup's cache test needs a non-empty prefecture name, so a
  // reset cache is never used.
  loaded_ = false;
  origin_x_ = origin_y_ = 0;
  fine_shift_ = coarse_shift_ = 0;
  prefectures_.clear();
  areas_.clear();
  points_.clear();
  skipped_prefectures_ = skipped_areas_ = 0;
  last_x_ = last_y_ = -1;
  last_prefecture_ = {};
  last_area_ = {};
}

bool CBoundary::Load(platform::FileSystem& files, std::string_view path) {
  // Unloading first means a failed load leaves nothing of the previous file behind.
  Unload();
  platform::File file =
      files.Open(path, platform::Access::Read, platform::Share::None, platform::Disposition::OpenExisting);
  if (!file.IsOpen()) return false;

  std::string image;
  // Only the fixed header is read at first, so a wrong magic or version is refused before the rest
  // of the file is read.
  if (!file.ReadAppend(&image, kHeaderSize) || image.size() < kHeaderSize) return false;
  platform::ByteReader header(image);
  if (header.Bytes(0, 4) != "DNBJ" || header.I32(4) != kVersion) return false;
  std::optional<uint64_t> size = file.Size();
  if (!size || *size < kHeaderSize) return false;
  // The rest of the file; a read that comes up short leaves a shorter image, which the
  // checks below judge like a shorter file.
  file.ReadAppend(&image, *size - kHeaderSize);
  // LoadImage checks the header again because it can also be called on its own.
  return LoadImage(image);
}

bool CBoundary::LoadImage(std::string_view image) {
  Unload();
  if (image.size() < kHeaderSize) return false;
  platform::ByteReader in(image);
  if (in.Bytes(0, 4) != "DNBJ" || in.I32(4) != kVersion) return false;
  const int32_t prefecture_count = in.I32(24);
  const int32_t area_count = in.I32(28);
  const int32_t fine_shift = in.I32(52);
  const int32_t coarse_shift = in.I32(56);
  // Negative counts are refused before the 64-bit sums below; shifts above 31 would be undefined
  // on 32-bit values in Cell.
  if (prefecture_count < 0 || area_count < 0) return false;
  if (fine_shift < 0 || fine_shift > 31 || coarse_shift < 0 || coarse_shift > 31) return false;
  // In 64 bits even the largest counts cannot wrap; e.g. 2 prefectures and 3 areas put the points
  // at kHeaderSize + 2 * kPrefectureRecordSize + 3 * kAreaRecordSize, which must lie within the
  // image.
  const uint64_t areas_start = kHeaderSize + uint64_t{kPrefectureRecordSize} * prefecture_count;
  const uint64_t points_start = areas_start + uint64_t{kAreaRecordSize} * area_count;
  if (points_start > image.size()) return false;

  origin_x_ = in.I32(32);
  origin_y_ = in.I32(36);
  fine_shift_ = fine_shift;
  coarse_shift_ = coarse_shift;

  // Every whole point from there to the image's end is read; a trailing partial point is dropped.
  const size_t point_count = (image.size() - points_start) / kPointSize;
  points_.resize(point_count);
  for (size_t i = 0; i < point_count; ++i) {
    const size_t offset = points_start + i * kPointSize;
    points_[i] = {in.U16(offset), in.U16(offset + 2)};
  }

  areas_.resize(area_count);
  for (int32_t i = 0; i < area_count; ++i) {
    const size_t offset = areas_start + i * kAreaRecordSize;
    Area& area = areas_[i];
    std::u16string name = CutToFit(in.Utf16Field(offset, 24), kAreaNameBuffer);
    // The name keeps its code page 932 bytes with its length in UTF-16 units, which WriteOutput
    // compares with the limit.
    area.name = {platform::WideToAnsi(name), name.size()};
    area.point_count = in.U16(offset + 26);
    area.box = {in.U16(offset + 28), in.U16(offset + 30), in.U16(offset + 32), in.U16(offset + 34)};
    area.first_point = in.U32(offset + 36);
    // An area whose points pass the table's end stays in areas_, so prefecture indexes still line
    // up, but Lookup skips it.
    area.usable = uint64_t{area.first_point} + area.point_count <= point_count;
    if (!area.usable) ++skipped_areas_;
  }

  prefectures_.reserve(prefecture_count);
  for (int32_t i = 0; i < prefecture_count; ++i) {
    const size_t offset = kHeaderSize + i * kPrefectureRecordSize;
    Prefecture prefecture;
    std::u16string name = CutToFit(in.Utf16Field(offset, 16), kPrefectureNameBuffer);
    prefecture.name = {platform::WideToAnsi(name), name.size()};
    prefecture.area_count = in.U8(offset + 16);
    prefecture.first_area = in.U16(offset + 18);
    prefecture.box = {in.U16(offset + 20), in.U16(offset + 22), in.U16(offset + 24), in.U16(offset + 26)};
    // A prefecture whose run of areas passes area_count is dropped, so Lookup indexes areas_
    // without checks; e.g. first_area 5 with 3 areas needs at least 8 areas.
    if (uint64_t{prefecture.first_area} + prefecture.area_count > static_cast<uint64_t>(area_count)) {
      ++skipped_prefectures_;
      continue;
    }
    prefectures_.push_back(std::move(prefecture));
  }

  loaded_ = true;
  return true;
}

// A crossing count over the edges between consecutive points, with no edge from the last
// point back to the first: an outline is closed only when its list repeats its first point.
bool CBoundary::Contains(const Area& area, uint16_t px, uint16_t py) const {
  const Point* q = points_.data() + area.first_point;
  bool inside = false;
  const int x = px, y = py;
  // The first pass pairs point 0 with itself, an edge that never counts; each later pass takes the
  // edge from point j to point k.
  for (uint32_t k = 0, j = 0; k < area.point_count; j = k++) {
    const int kn = q[k].north, jn = q[j].north;
    // The half-open test on north counts a vertex shared by two edges once, and an edge with equal
    // north at both ends never gets here, so the division below never divides by zero.
    if ((kn <= y && y < jn) || (jn <= y && y < kn)) {
      const double xc = static_cast<double>(q[j].east - q[k].east) * (y - kn) / (jn - kn) + q[k].east;
      if (x < xc) inside = !inside;
    }
  }
  return inside;
}

void CBoundary::WriteOutput(std::string* output, std::string* second_output, int limit) const {
  if (output == nullptr) return;
  // The sum runs in 64 bits; e.g. limit 10 with names of 4 and 5 units gives 10, so both are
  // written, while 6 and 5 give 12, so only the area name is written and second_output is emptied.
  if (static_cast<int64_t>(last_prefecture_.length) + static_cast<int64_t>(last_area_.length) + 1 <= limit) {
    *output = last_prefecture_.ansi;
    if (second_output != nullptr) {
      *second_output = last_area_.ansi;
    } else {
      *output += last_area_.ansi;
    }
  } else {
    *output = last_area_.ansi;
    if (second_output != nullptr) second_output->clear();
  }
}

bool CBoundary::Lookup(float x, float y, std::string* output, std::string* second_output, int limit) {
  if (!loaded_) return false;
  const int32_t X = TruncateToInt32(x);
  const int32_t Y = TruncateToInt32(y);

  // A position within kCacheDistance of the last hit on both axes reuses the last names without a
  // search; the differences run in 64 bits, so extreme positions cannot overflow.
  if (!last_prefecture_.ansi.empty() && std::llabs(int64_t{X} - last_x_) < kCacheDistance &&
      std::llabs(int64_t{Y} - last_y_) < kCacheDistance) {
    WriteOutput(output, second_output, limit);
    return true;
  }

  // The coarse cell is measured from the origin alone; the fine cells below start at the area
  // box's south-west corner scaled back to map units, e.g. west 3 with coarse shift 10 starts 3072
  // units east of the origin.
  const uint16_t gx = Cell(X, origin_x_, 0, coarse_shift_);
  const uint16_t gy = Cell(Y, origin_y_, 0, coarse_shift_);
  for (const Prefecture& prefecture : prefectures_) {
    if (!prefecture.box.Contains(gx, gy)) continue;
    for (uint32_t i = 0; i < prefecture.area_count; ++i) {
      const Area& area = areas_[prefecture.first_area + i];
      if (!area.usable || !area.box.Contains(gx, gy)) continue;
      const uint16_t px = Cell(X, origin_x_, uint32_t{area.box.west} << coarse_shift_, fine_shift_);
      const uint16_t py = Cell(Y, origin_y_, uint32_t{area.box.south} << coarse_shift_, fine_shift_);
      if (!Contains(area, px, py)) continue;
      last_x_ = X;
      last_y_ = Y;
      last_prefecture_ = prefecture.name;
      last_area_ = area.name;
      WriteOutput(output, second_output, limit);
      return true;
    }
  }

  // A miss clears the cache so the next lookup searches again, and empties both outputs.
  last_prefecture_ = {};
  last_area_ = {};
  if (output != nullptr) output->clear();
  if (second_output != nullptr) second_output->clear();
  return false;
}

}  // namespace geo
