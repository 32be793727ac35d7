/*
 * Reads a KMZ by opening the zip archive in memory through the library table LoadZipLibrary
 * returns. It picks the KML document in the archive, reads that entry whole and passes the text to
 * ReadKml. Every failure ends in an error result with no points.
 */
#include "exchange/kmz_archive.h"

#include <memory>
#include <optional>
#include <string>

#include "exchange/kml_format.h"
#include "exchange/messages.h"
#include "exchange/zip_library.h"

namespace exchange {

namespace {

// Larger documents are not point lists a card could hold; refusing them keeps a small
// archive from unpacking into gigabytes.
constexpr zip_uint64_t kLargestKml = 64u << 20;

// Deleters that release handles through the same library table, so each handle is closed on every
// return path.
struct ArchiveCloser {
  const ZipLibrary* zip;
  void operator()(zip_t* archive) const { zip->discard(archive); }
};
struct EntryCloser {
  const ZipLibrary* zip;
  void operator()(zip_file_t* entry) const { zip->fclose(entry); }
};

bool EndsWithKml(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ending(name.substr(name.size() - 4));
  // Only ASCII letters are lowered, so DOC.KML also counts.
  for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return ending == ".kml";
}

// The entry index of the document: doc.kml first, else the first .kml entry.
std::optional<zip_uint64_t> FindDocument(const ZipLibrary& zip, zip_t* archive) {
  std::optional<zip_uint64_t> first_kml;
  const zip_int64_t count = zip.get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip.get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) continue;
    // An entry named exactly doc.kml wins wherever it stands; one inside a subfolder does not
    // match, and then the first entry ending in .kml is used.
    if (std::string_view(name) == "doc.kml") return static_cast<zip_uint64_t>(i);
    if (!first_kml && EndsWithKml(name)) first_kml = static_cast<zip_uint64_t>(i);
  }
  return first_kml;
}

std::optional<std::string> ReadEntry(const ZipLibrary& zip, zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip.stat_init(&stat);
  // The size must be known and at most 64 MiB before any byte is read.
  if (zip.stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      stat.size > kLargestKml) {
    return std::nullopt;
  }
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip.fopen_index(archive, index, 0), EntryCloser{&zip});
  if (!entry) return std::nullopt;
  std::string text(static_cast<size_t>(stat.size), '\0');
  zip_uint64_t total = 0;
  // fread can return fewer bytes than asked, so it is called until the size is reached; zero or a
  // negative count fails the read.
  while (total < stat.size) {
    const zip_int64_t done = zip.fread(entry.get(), text.data() + total, stat.size - total);
    if (done <= 0) return std::nullopt;
    total += static_cast<zip_uint64_t>(done);
  }
  return text;
}

}  // namespace

ReadResult ReadKmz(std::string_view bytes) {
  // Without the library no archive can be opened; the package depends on it.
  const ZipLibrary* zip = LoadZipLibrary();
  if (zip == nullptr) return ReadResult{{}, {}, kBrokenKmz};
  zip_error_t error;
  zip->error_init(&error);
  zip_source_t* source = zip->source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip->error_fini(&error);
    return ReadResult{{}, {}, kBrokenKmz};
  }
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip->open_from_source(source, ZIP_RDONLY, &error),
                                                ArchiveCloser{zip});
  zip->error_fini(&error);
  // An opened archive takes over the source, so the source is freed here only when opening failed.
  if (!archive) {
    zip->source_free(source);
    return ReadResult{{}, {}, kBrokenKmz};
  }
  const std::optional<zip_uint64_t> document = FindDocument(*zip, archive.get());
  if (!document) return ReadResult{{}, {}, kKmzWithoutKml};
  const std::optional<std::string> kml = ReadEntry(*zip, archive.get(), *document);
  if (!kml) return ReadResult{{}, {}, kBrokenKmz};
  return ReadKml(*kml);
}

}  // namespace exchange
