/*
 * Keeps the volume table current: each poll refreshes host drives, then drops attached folders
 * that vanished, ignoring reentrant polls.
 */
#include "platform/host/drive_watch.h"

namespace platform::host {

DriveWatch::DriveWatch(VolumeTable& volumes, HostSources sources)
    : volumes_(volumes), host_(volumes, std::move(sources)) {}

bool DriveWatch::Start() {
  return host_.Refresh();
}

void DriveWatch::Poll() {
  if (polling_) return;
  polling_ = true;
  host_.Refresh();
  volumes_.DetachVanishedFolders();
  polling_ = false;
}

}  // namespace platform::host
