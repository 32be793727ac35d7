// Safe removal of a card: the system's disk service flushes the card, unmounts it and
// powers its reader off, or refuses and leaves the card as it was.
#pragma once

#include <string>

namespace platform {

enum class EjectOutcome {
  Ejected,        // unmounted (and powered off where the reader can be): the card may be pulled
  Busy,           // another program holds a file or folder of the card; nothing changed
  NotAuthorized,  // the system did not allow this user to unmount it; nothing changed
  NoService,      // no disk service answers on the system bus; nothing changed
  NotManaged,     // the disk service knows no device mounted there; nothing changed
  OtherMounted,   // another file system of the same card is mounted too; nothing changed
  Failed,         // any other refusal; nothing changed
};

struct EjectResult {
  EjectOutcome outcome = EjectOutcome::Failed;
  std::string detail;  // the system's own words when it gave any (UTF-8), for the trace
};

class CardEjector {
 public:
  virtual ~CardEjector() = default;
  // Ejects the file system mounted at `mount_point` (a host folder, UTF-8).
  virtual EjectResult Eject(const std::string& mount_point) = 0;
};

}  // namespace platform
