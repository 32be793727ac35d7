/*
 * Converts between file bytes and the structures of orbis_file.h. Each parser resets its output,
 * checks the header's size, magic and version, reads the header fields, then copies as many whole
 * fixed-size records as both the header count and the buffer length allow. Each writer builds a
 * zero-filled buffer sized for header plus records and fills fields at fixed offsets. Both
 * directions share the magic-and-version helpers and the offset constants.
 */
#include "card/orbis_file.h"

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"

namespace card {
namespace {

// Both headers open with the magic and the version.
constexpr size_t kVersionOffset = 4;
// The point header keeps its four base values from byte 8 on; the name header keeps its count at 8
// and its four counters from 12 on.
constexpr size_t kOrbisBaseOffset = 8;
constexpr size_t kUserNameCountOffset = 8;
constexpr size_t kUserNameCountersOffset = 12;
// Within a name record, after key high, key low and type at bytes 0, 4 and 8.
constexpr size_t kNameFieldOffset = 12;

// Callers check the header size with Has first, so these reads stay inside the buffer.
bool HasMagicAndVersion(const platform::ByteReader& in) {
  return in.Bytes(0, kOrbisMagic.size()) == kOrbisMagic && in.I32(kVersionOffset) == kOrbisVersion;
}

void WriteMagicAndVersion(platform::ByteWriter& out) {
  out.Bytes(0, kOrbisMagic);
  out.I32(kVersionOffset, kOrbisVersion);
}

// Expects offset plus N to lie within the buffer; WholeRecords keeps callers inside it.
template <size_t N>
void CopyRecord(const platform::ByteReader& in, size_t offset, std::array<uint8_t, N>* record) {
  const std::string_view bytes = in.Bytes(offset, N);
  std::copy(bytes.begin(), bytes.end(), record->begin());
}

// The number of whole records of `size` bytes in `bytes` from `offset` on, capped at `count`.
size_t WholeRecords(std::string_view bytes, size_t offset, int32_t count, size_t size) {
  // The guard keeps the unsigned subtraction from wrapping. For example, 65 bytes past the offset
  // with 20-byte records gives 3, and a count of 2 caps this at 2.
  size_t present = bytes.size() > offset ? (bytes.size() - offset) / size : 0;
  return std::min(present, static_cast<size_t>(count));
}

}  // namespace

OrbisParse ParseOrbisPointFile(std::string_view bytes, OrbisPointFile* out) {
  *out = OrbisPointFile{};
  const platform::ByteReader in(bytes);
  if (!in.Has(0, kOrbisHeaderSize) || !HasMagicAndVersion(in)) return OrbisParse::BadHeader;
  for (size_t i = 0; i < out->base.size(); ++i) out->base[i] = in.I32(kOrbisBaseOffset + 4 * i);
  out->count = in.I32(kOrbisCountOffset);
  // Returns before the count table is read, so a count of 0 or less leaves the type counts zero.
  if (out->count <= 0) return OrbisParse::NoRecords;
  // The count table ends at byte 156 (48 header bytes plus 27 four-byte entries).
  if (!in.Has(0, kOrbisRecordsOffset)) return OrbisParse::Truncated;
  for (size_t t = 0; t < out->type_counts.size(); ++t) {
    out->type_counts[t] = in.I32(kOrbisHeaderSize + 4 * t);
  }
  size_t whole = WholeRecords(bytes, kOrbisRecordsOffset, out->count, OrbisRecord::kSize);
  out->records.resize(whole);
  for (size_t i = 0; i < whole; ++i) {
    CopyRecord(in, kOrbisRecordsOffset + i * OrbisRecord::kSize, &out->records[i].bytes);
  }
  // With a count of 5 and 3 whole records present, the result is Truncated and `out` keeps those 3
  // records.
  return whole == static_cast<size_t>(out->count) ? OrbisParse::Ok : OrbisParse::Truncated;
}

std::string WriteUserPointFile(const OrbisBase& base,
                               const std::array<int32_t, kOrbisTypeTableSize>& type_counts,
                               const std::vector<const OrbisRecord*>& records) {
  // Zero fill leaves the header bytes this function does not write at zero. For example, 2 records
  // give 156 + 40 = 196 bytes.
  std::string bytes(kOrbisRecordsOffset + records.size() * OrbisRecord::kSize, '\0');
  platform::ByteWriter out(bytes);
  WriteMagicAndVersion(out);
  for (size_t i = 0; i < base.size(); ++i) out.I32(kOrbisBaseOffset + 4 * i, base[i]);
  out.I32(kOrbisCountOffset, static_cast<int32_t>(records.size()));
  for (int t = 0; t < kOrbisTypeTableSize; ++t) {
    // Only entries 22 to 24 are copied; every other entry is written as 0 whatever type_counts
    // holds.
    bool kept = t == kUserPointType || t == kOclsPointType || t == kRclsPointType;
    out.I32(kOrbisHeaderSize + 4 * static_cast<size_t>(t), kept ? type_counts[t] : 0);
  }
  for (size_t i = 0; i < records.size(); ++i) {
    out.Bytes(kOrbisRecordsOffset + i * OrbisRecord::kSize, records[i]->bytes);
  }
  return bytes;
}

UserNameParse ParseUserNameFile(std::string_view bytes, UserNameFile* out) {
  *out = UserNameFile{};
  const platform::ByteReader in(bytes);
  if (!in.Has(0, kUserNameHeaderSize) || !HasMagicAndVersion(in)) return UserNameParse::BadHeader;
  out->count = in.I32(kUserNameCountOffset);
  constexpr size_t counters_at = kUserNameCountersOffset;
  out->counters = {in.I32(counters_at), in.I32(counters_at + 4), in.I32(counters_at + 8),
                   in.I32(counters_at + 12)};
  // The counters are already stored when a negative count is refused.
  if (out->count < 0) return UserNameParse::BadCount;
  size_t whole = WholeRecords(bytes, kUserNameHeaderSize, out->count, UserNameRecord::kSize);
  out->records.resize(whole);
  for (size_t i = 0; i < whole; ++i) {
    CopyRecord(in, kUserNameHeaderSize + i * UserNameRecord::kSize, &out->records[i].bytes);
  }
  return whole == static_cast<size_t>(out->count) ? UserNameParse::Ok : UserNameParse::Truncated;
}

std::string WriteUserNameFile(const UserNameCounters& counters, const std::vector<UserNameRecord>& records) {
  std::string bytes(kUserNameHeaderSize + records.size() * UserNameRecord::kSize, '\0');
  platform::ByteWriter out(bytes);
  WriteMagicAndVersion(out);
  out.I32(kUserNameCountOffset, static_cast<int32_t>(records.size()));
  constexpr size_t counters_at = kUserNameCountersOffset;
  out.I32(counters_at, counters.user_number);
  out.I32(counters_at + 4, counters.other_number);
  out.I32(counters_at + 8, counters.user_held);
  out.I32(counters_at + 12, counters.other_held);
  for (size_t i = 0; i < records.size(); ++i) {
    out.Bytes(kUserNameHeaderSize + i * UserNameRecord::kSize, records[i].bytes);
  }
  return bytes;
}

std::u16string UserNameRecord::Name() const {
  // 50 units of 2 bytes from byte 12 end exactly at the record's 112th byte.
  return platform::ByteReader(bytes).Utf16Field(kNameFieldOffset, 2 * kNameUnits);
}

void UserNameRecord::SetName(std::u16string_view text) {
  size_t length = std::min(text.size(), kMaxNameLength);
  // A high surrogate whose partner would be cut off goes too.
  if (length > 0 && length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
    --length;
  platform::ByteWriter(bytes).Utf16Field(kNameFieldOffset, 2 * kNameUnits, text.substr(0, length));
}

}  // namespace card
