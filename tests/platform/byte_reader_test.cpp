/*
 * Checks platform::ByteReader over a 16-byte string image and over a 4-byte array. It covers
 * little-endian integer reads, UTF-16 text read either up to the first NUL (Utf16Field) or with
 * NULs kept (Utf16Units), and raw byte slices. Any read reaching past the end, including offsets
 * near SIZE_MAX that would wrap, returns zero or empty. Such a read also sets a failure flag that
 * later in-range reads do not clear.
 */
#include "platform/byte_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using platform::ByteReader;

// The length is given explicitly so that the embedded NUL bytes stay in the string.
const std::string kBytes("\x01\x02\x03\x04\xFF\xFF\xFF\xFF\x41\x00\x42\x30\x00\x00\x43\x00", 16);

TEST(ByteReader, ReadsLittleEndianInsideTheImage) {
  ByteReader in(kBytes);
  EXPECT_EQ(in.U8(0), 0x01);
  EXPECT_EQ(in.U16(0), 0x0201);
  EXPECT_EQ(in.U32(0), 0x04030201u);
  EXPECT_EQ(in.I32(4), -1);
  EXPECT_EQ(in.U32(12), 0x00430000u);  // the last four bytes
  EXPECT_EQ(in.Utf16Field(8, 8), u"A\u3042");  // stops at the NUL
  EXPECT_EQ(in.Utf16Field(8, 3), u"A");        // an odd last byte is not a unit
  EXPECT_EQ(in.Bytes(14, 2), std::string_view("\x43\x00", 2));
  EXPECT_EQ(in.Utf16Units(8, 8), std::u16string(u"A\u3042\0C", 4));  // NULs kept
  EXPECT_EQ(in.Utf16Units(8, 3), u"A");                              // an odd last byte is not a unit
  EXPECT_TRUE(in.ok());

  // The array constructor reads a plain record the same way; U16 at offset 1 takes the record's
  // middle two bytes.
  const std::array<uint8_t, 4> record = {0x17, 0x9E, 0x3C, 0x5A};
  ByteReader bytes(record);
  EXPECT_EQ(bytes.U32(0), 0x5A3C9E17u);
  EXPECT_EQ(bytes.U16(1), 0x3C9E);
  EXPECT_TRUE(bytes.ok());
}

TEST(ByteReader, AnyReadOutsideGivesZeroAndMarksTheReaderFailed) {
  struct Case {
    const char* what;
    uint32_t (*read)(const ByteReader&);
  };
  const Case cases[] = {
      {"U8 at the end", [](const ByteReader& in) -> uint32_t { return in.U8(16); }},
      {"U16 across the end", [](const ByteReader& in) -> uint32_t { return in.U16(15); }},
      {"U32 across the end", [](const ByteReader& in) -> uint32_t { return in.U32(13); }},
      {"U32 at an offset that would wrap",
       [](const ByteReader& in) -> uint32_t { return in.U32(SIZE_MAX - 1); }},
      {"bytes longer than the image",
       [](const ByteReader& in) -> uint32_t { return in.Bytes(1, SIZE_MAX).size(); }},
      {"a field past the end", [](const ByteReader& in) -> uint32_t { return in.Utf16Field(10, 8).size(); }},
      {"units past the end", [](const ByteReader& in) -> uint32_t { return in.Utf16Units(12, 6).size(); }},
  };
  // A fresh reader for each case, since a reader's failure flag never resets.
  for (const Case& c : cases) {
    ByteReader in(kBytes);
    EXPECT_EQ(c.read(in), 0u) << c.what;
    EXPECT_FALSE(in.ok()) << c.what;
    EXPECT_EQ(in.U8(0), 0x01) << c.what;  // later reads inside still work; the failure stays
    EXPECT_FALSE(in.ok()) << c.what;
  }
}

}  // namespace
