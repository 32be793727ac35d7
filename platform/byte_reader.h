// Little-endian values out of a byte image, never reading outside it. A read that does
// not fit gives 0 and marks the reader failed, so that a record is read field by field
// and checked once, with ok(), before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  explicit ByteReader(std::span<const uint8_t> bytes)
      : bytes_(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {}

  size_t size() const { return bytes_.size(); }
  // Whether `length` bytes from `offset` lie inside the image (no overflow for any values).
  bool Has(size_t offset, size_t length) const { return offset <= bytes_.size() && length <= bytes_.size() - offset; }
  bool ok() const { return ok_; }

  uint8_t U8(size_t offset) const { return Has(offset, 1) ? Byte(offset) : Fail(); }
  uint16_t U16(size_t offset) const {
    return Has(offset, 2) ? static_cast<uint16_t>(Byte(offset) | Byte(offset + 1) << 8) : Fail();
  }
  uint32_t U32(size_t offset) const {
    return Has(offset, 4) ? static_cast<uint32_t>(Byte(offset)) | static_cast<uint32_t>(Byte(offset + 1)) << 8 |
                                static_cast<uint32_t>(Byte(offset + 2)) << 16 |
                                static_cast<uint32_t>(Byte(offset + 3)) << 24
                          : Fail();
  }
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  // `length` bytes from `offset`; empty (and failed) when they do not fit.
  std::string_view Bytes(size_t offset, size_t length) const {
    if (Has(offset, length)) return bytes_.substr(offset, length);
    Fail();
    return {};
  }
  // A UTF-16LE text in a field of `field_size` bytes, ending at its NUL or at the
  // field's end (an odd last byte is not part of it).
  std::u16string Utf16Field(size_t offset, size_t field_size) const {
    return Utf16(offset, field_size, true);
  }
  // Every UTF-16LE unit in `length` bytes from `offset`, NULs included (an odd last byte is
  // not one).
  std::u16string Utf16Units(size_t offset, size_t length) const { return Utf16(offset, length, false); }

 private:
  uint8_t Byte(size_t offset) const { return static_cast<uint8_t>(bytes_[offset]); }
  std::u16string Utf16(size_t offset, size_t length, bool up_to_nul) const {
    std::u16string text;
    if (!Has(offset, length)) {
      Fail();
      return text;
    }
    for (size_t i = 0; i + 1 < length; i += 2) {
      const char16_t unit = static_cast<char16_t>(Byte(offset + i) | Byte(offset + i + 1) << 8);
      if (unit == 0 && up_to_nul) break;
      text += unit;
    }
    return text;
  }
  uint8_t Fail() const {
    ok_ = false;
    return 0;
  }

  std::string_view bytes_;
  mutable bool ok_ = true;
};

}  // namespace platform
