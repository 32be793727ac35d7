// Safe removal through the system's disk service (udisks2) over D-Bus: the file system
// mounted at a folder is flushed and unmounted, then its drive is powered off.
#pragma once

#include <string>

#include "platform/card_ejector.h"

namespace platform::host {

class UdisksEjector : public CardEjector {
 public:
  // An empty address is the system bus, where the service lives; tests give a private bus.
  explicit UdisksEjector(std::string bus_address = {});

  EjectResult Eject(const std::string& mount_point) override;

 private:
  std::string bus_address_;
};

}  // namespace platform::host
