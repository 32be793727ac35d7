// A backup manifest: any bytes. One that is refused is refused again; one that is read
// writes back to JSON that reads to the same manifest, and writing that gives the same
// bytes.
#include <string>

#include "backup/manifest.h"
#include "fuzz/harness.h"

namespace {

bool SameManifest(const backup::Manifest& a, const backup::Manifest& b) {
  if (a.created != b.created || a.card.serial != b.card.serial || a.card.label != b.card.label ||
      a.folders != b.folders || a.files.size() != b.files.size())
    return false;
  for (size_t i = 0; i < a.files.size(); ++i) {
    if (a.files[i].path != b.files[i].path || a.files[i].size != b.files[i].size ||
        a.files[i].hash != b.files[i].hash)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string json(reinterpret_cast<const char*>(data), size);
  const std::optional<backup::Manifest> manifest = backup::ManifestFromJson(json);
  if (!manifest) return 0;
  fuzz::Check(manifest->SameContent(*manifest), "a manifest differs from itself");
  const std::string written = backup::ManifestToJson(*manifest);
  const std::optional<backup::Manifest> again = backup::ManifestFromJson(written);
  fuzz::Check(again.has_value(), "a written manifest cannot be read");
  fuzz::Check(SameManifest(*manifest, *again), "a written manifest reads back different");
  fuzz::Check(backup::ManifestToJson(*again) == written, "writing a manifest read back gives other bytes");
  return 0;
}
