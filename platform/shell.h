// The services the program asks of its surroundings. The window implements them for
// real; tests use recording fakes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_copy.h"

namespace platform {

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // text and caption in code page 932. owned: the main window is the owner (modal to it);
  // false for the few boxes shown without an owner.
  virtual MessageAnswer Show(std::string_view text, std::string_view caption, MessageButtons buttons,
                             bool owned = true) = 0;
};

class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  // Lets the user pick a folder; its program path (code page 932), or none on cancel.
  virtual std::optional<std::string> Pick(std::string_view title) = 0;
};

// One entry of a file dialog's type list.
struct FileFilter {
  std::string label;     // code page 932, as the list shows it: "GPX (*.gpx)"
  std::string patterns;  // "*.gpx", several separated by blanks
};

struct PickedFile {
  std::string path;  // host path (UTF-8): files on the PC are not on the card
  int filter = 0;    // the index of the filter the user chose
};

class FilePicker {
 public:
  virtual ~FilePicker() = default;
  // Lets the user name a file to write; none on cancel. Title in code page 932,
  // `suggested_name` in UTF-8.
  virtual std::optional<PickedFile> PickToSave(std::string_view title, const std::vector<FileFilter>& filters,
                                               std::string_view suggested_name) = 0;
  // Lets the user pick an existing file to read; none on cancel.
  virtual std::optional<PickedFile> PickToOpen(std::string_view title,
                                               const std::vector<FileFilter>& filters) = 0;
};

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;
  virtual void Open(std::string_view url) = 0;
};

class FolderCopier {
 public:
  virtual ~FolderCopier() = default;
  // Copies what `source_pattern` ("X:\release\Data\*.*") matches, folders included, into
  // `destination`, creating folders and replacing files without asking, each file only
  // once it is complete (folder_copy.h). The outcome says what the destination now holds.
  virtual FolderCopyOutcome Copy(std::string_view source_pattern, std::string_view destination) = 0;
};

}  // namespace platform
