/*
 * Loads libzip at run time with dlopen and fills a ZipLibrary with the thirteen calls the KMZ
 * reader uses, each looked up by name with dlsym. LoadZipLibrary does this once through a
 * function-local static, so later calls get the same table, or the same null, without loading
 * again.
 */
#include "exchange/zip_library.h"

#include <dlfcn.h>

#include <optional>

namespace exchange {
namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  // dlsym returns void*; the cast gives the field's own function pointer type, which the template
  // deduces from the field.
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

std::optional<ZipLibrary> Load() {
  // Kept open for the process: the archive reader may be used again at any time.
  void* library = dlopen(TARNIX_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  ZipLibrary zip;
  // The && chain stops at the first name that cannot be found.
  const bool complete =
      Resolve(library, "zip_error_init", zip.error_init) &&
      Resolve(library, "zip_error_fini", zip.error_fini) &&
      Resolve(library, "zip_source_buffer_create", zip.source_buffer_create) &&
      Resolve(library, "zip_source_free", zip.source_free) &&
      Resolve(library, "zip_open_from_source", zip.open_from_source) &&
      Resolve(library, "zip_discard", zip.discard) &&
      Resolve(library, "zip_get_num_entries", zip.get_num_entries) &&
      Resolve(library, "zip_get_name", zip.get_name) && Resolve(library, "zip_stat_init", zip.stat_init) &&
      Resolve(library, "zip_stat_index", zip.stat_index) &&
      Resolve(library, "zip_fopen_index", zip.fopen_index) && Resolve(library, "zip_fread", zip.fread) &&
      Resolve(library, "zip_fclose", zip.fclose);
  // If any call is missing, the library is closed and the result is null, so a partly filled table
  // is never returned.
  if (!complete) {
    dlclose(library);
    return std::nullopt;
  }
  return zip;
}

}  // namespace

const ZipLibrary* LoadZipLibrary() {
  // Initialising a function-local static is thread-safe in C++11, so concurrent first calls still
  // load only once.
  static const std::optional<ZipLibrary> loaded = Load();
  return loaded ? &*loaded : nullptr;
}

}  // namespace exchange
