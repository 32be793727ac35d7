/*
 * Checks platform::ByteWriter, which writes little-endian integers, raw bytes and zero-padded
 * UTF-16 fields in place into a caller's string or byte array. Some writes change no byte and set
 * a failure flag: a write that would not fit, a text longer than its field, an odd-sized field, or
 * an offset or size that would wrap. Later in-range writes still land, but the flag stays set.
 */
#include "platform/byte_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using platform::ByteWriter;

TEST(ByteWriter, WritesLittleEndianInsideTheImage) {
  // Filled with 0x55 so untouched bytes show; byte 13, between the text and the last U16, stays
  // 0x55.
  std::string image(16, '\x55');
  ByteWriter out(image);
  out.U8(0, 0x01);
  out.U16(1, 0x0302);
  out.U32(3, 0x07060504u);
  out.I32(7, -2);  // 0xFFFFFFFE
  out.Bytes(11, std::string_view("AB"));
  out.U16(14, 0xCAFE);  // the last two bytes
  EXPECT_TRUE(out.ok());
  EXPECT_EQ(image, std::string("\x01\x02\x03\x04\x05\x06\x07\xFE\xFF\xFF\xFF"
                               "AB\x55\xFE\xCA",
                               16));

  std::array<uint8_t, 4> record{};
  // A temporary writer over the array writes straight into the caller's bytes.
  ByteWriter(record).U32(0, 0x5A3C9E17u);
  EXPECT_EQ(record, (std::array<uint8_t, 4>{0x17, 0x9E, 0x3C, 0x5A}));
}

TEST(ByteWriter, Utf16FieldZeroFillsTheFieldAndRefusesATextItCannotHold) {
  std::string image(10, '\x55');
  ByteWriter out(image);
  // Two units take four bytes, and the other four bytes of the 8-byte field are zeroed.
  out.Utf16Field(1, 8, u"A\u3042");
  EXPECT_TRUE(out.ok());
  EXPECT_EQ(image, std::string("\x55"
                               "A\x00\x42\x30\x00\x00\x00\x00\x55",
                               10));
  out.Utf16Field(1, 8, u"ABCD");  // exactly fills the field: no NUL, as the readers allow
  EXPECT_TRUE(out.ok());
  EXPECT_EQ(image.substr(1, 8), std::string("A\0B\0C\0D\0", 8));

  // A refused field must leave every byte as it was, including a partly fitting text.
  const std::string before = image;
  out.Utf16Field(1, 8, u"ABCDE");  // one unit too many
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(image, before);
  ByteWriter odd(image);
  odd.Utf16Field(1, 7, u"ABCD");  // an odd field holds three units
  EXPECT_FALSE(odd.ok());
  EXPECT_EQ(image, before);
}

TEST(ByteWriter, AWriteOutsideChangesNothingAndMarksTheWriterFailed) {
  struct Case {
    const char* what;
    void (*write)(ByteWriter&);
  };
  const Case cases[] = {
      {"U8 at the end", [](ByteWriter& out) { out.U8(8, 1); }},
      {"U16 across the end", [](ByteWriter& out) { out.U16(7, 0xFFFF); }},
      {"U32 across the end", [](ByteWriter& out) { out.U32(5, 0xFFFFFFFFu); }},
      {"I32 at an offset that would wrap", [](ByteWriter& out) { out.I32(SIZE_MAX - 1, -1); }},
      {"bytes longer than the image", [](ByteWriter& out) { out.Bytes(1, std::string(8, 'x')); }},
      {"a field past the end", [](ByteWriter& out) { out.Utf16Field(4, 6, u"a"); }},
      {"a field whose size would wrap", [](ByteWriter& out) { out.Utf16Field(2, SIZE_MAX, u"a"); }},
  };
  // A fresh 8-byte image per case, so each case shows that the failed write changed nothing.
  for (const Case& c : cases) {
    std::string image(8, '\x55');
    ByteWriter out(image);
    c.write(out);
    EXPECT_FALSE(out.ok()) << c.what;
    EXPECT_EQ(image, std::string(8, '\x55')) << c.what;
    out.U8(0, 0x01);  // later writes inside still work; the failure stays
    EXPECT_EQ(image[0], '\x01') << c.what;
    EXPECT_FALSE(out.ok()) << c.what;
  }
}

// An empty image accepts only a zero-length write at offset 0; any byte write fails and the string
// stays empty.
TEST(ByteWriter, AnEmptyImageTakesNothing) {
  std::string empty;
  ByteWriter out(empty);
  out.Bytes(0, std::string_view());  // nothing to write fits anywhere up to the end
  EXPECT_TRUE(out.ok());
  out.U8(0, 1);
  EXPECT_FALSE(out.ok());
  EXPECT_TRUE(empty.empty());
}

}  // namespace
