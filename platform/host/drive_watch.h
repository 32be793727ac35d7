// Notices drives that come and go while the program runs: the host's mounts and the
// folders attached as cards. The window polls it on a timer.
#pragma once

#include <chrono>

#include "platform/host/host_volumes.h"
#include "platform/volumes.h"

namespace platform::host {

class DriveWatch {
 public:
  // A card pulled out is noticed within a second: the window polls at least this often.
  static constexpr std::chrono::milliseconds kPollPeriod{500};

  DriveWatch(VolumeTable& volumes, HostSources sources = {});

  // Reads the host's drives once; false when the mount table cannot be read (then only
  // attached folders are drives, which is no error for the program).
  bool Start();

  // Updates the volume table: a host drive unmounted or an attached folder renamed or
  // deleted is taken away and raises the removal notice once. A poll asked for while a
  // notice of this poll is still being handled (a box it shows runs its own event loop)
  // does nothing.
  void Poll();

 private:
  VolumeTable& volumes_;
  HostVolumes host_;
  bool polling_ = false;
};

}  // namespace platform::host
