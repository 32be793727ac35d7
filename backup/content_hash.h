// The name a file's bytes are stored under: their SHA-256, in lower-case hex.
#pragma once

#include <string>
#include <string_view>

namespace backup {

std::string ContentHash(std::string_view bytes);

}  // namespace backup
