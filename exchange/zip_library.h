// libzip, loaded the first time a KMZ archive is read. Linked into the program it would be
// mapped and relocated at every start (with the crypto library it needs), which is more
// memory than the whole main menu's model costs, for a file type most users never import.
#pragma once

#include <zip.h>

namespace exchange {

// The libzip calls the KMZ reader makes.
struct ZipLibrary {
  decltype(&::zip_error_init) error_init = nullptr;
  decltype(&::zip_error_fini) error_fini = nullptr;
  decltype(&::zip_source_buffer_create) source_buffer_create = nullptr;
  decltype(&::zip_source_free) source_free = nullptr;
  decltype(&::zip_open_from_source) open_from_source = nullptr;
  decltype(&::zip_discard) discard = nullptr;
  decltype(&::zip_get_num_entries) get_num_entries = nullptr;
  decltype(&::zip_get_name) get_name = nullptr;
  decltype(&::zip_stat_init) stat_init = nullptr;
  decltype(&::zip_stat_index) stat_index = nullptr;
  decltype(&::zip_fopen_index) fopen_index = nullptr;
  decltype(&::zip_fread) fread = nullptr;
  decltype(&::zip_fclose) fclose = nullptr;
};

// The library once loaded, for the rest of the process; null when it cannot be loaded or
// lacks one of the calls.
const ZipLibrary* LoadZipLibrary();

}  // namespace exchange
