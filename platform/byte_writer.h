// Little-endian values into a byte image of fixed size, the counterpart of ByteReader.
// A write that does not fit changes nothing and marks the writer failed, so that an
// image is filled field by field and checked once, with ok().
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class ByteWriter {
 public:
  explicit ByteWriter(std::span<uint8_t> bytes) : bytes_(bytes) {}
  explicit ByteWriter(std::string& bytes) : bytes_(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()) {}

  size_t size() const { return bytes_.size(); }
  // Whether `length` bytes from `offset` lie inside the image (no overflow for any values).
  bool Has(size_t offset, size_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  bool ok() const { return ok_; }

  void U8(size_t offset, uint8_t value) { Put(offset, value, 1); }
  void U16(size_t offset, uint16_t value) { Put(offset, value, 2); }
  void U32(size_t offset, uint32_t value) { Put(offset, value, 4); }
  void I32(size_t offset, int32_t value) { Put(offset, static_cast<uint32_t>(value), 4); }
  void Bytes(size_t offset, std::span<const uint8_t> bytes) {
    if (!Check(offset, bytes.size())) return;
    for (size_t i = 0; i < bytes.size(); ++i) bytes_[offset + i] = bytes[i];
  }
  void Bytes(size_t offset, std::string_view bytes) {
    Bytes(offset, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
  // `text` as UTF-16LE in a field of `field_size` bytes, the rest of the field zero; a text
  // the field cannot hold whole is not written.
  void Utf16Field(size_t offset, size_t field_size, std::u16string_view text) {
    if (!Check(offset, field_size) || text.size() > field_size / 2) {
      ok_ = false;
      return;
    }
    for (size_t i = 0; i < field_size; ++i) bytes_[offset + i] = 0;
    for (size_t i = 0; i < text.size(); ++i) Put(offset + 2 * i, text[i], 2);
  }

 private:
  bool Check(size_t offset, size_t length) {
    if (!Has(offset, length)) ok_ = false;
    return Has(offset, length);
  }
  void Put(size_t offset, uint32_t value, size_t length) {
    if (!Check(offset, length)) return;
    for (size_t i = 0; i < length; ++i) bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }

  std::span<uint8_t> bytes_;
  bool ok_ = true;
};

}  // namespace platform
