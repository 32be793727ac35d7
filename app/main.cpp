// tarnix-manager: the window on the host's drives. Options only attach folders as cards and
// render pictures; they change nothing in what the program does.
//   tarnix-manager [--card DIR[:LETTER]]... [--screenshots DIR]
#include <malloc.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/backup_dialog.h"
#include "app/main_window.h"
#include "app/shown_text.h"
#include "backup/backup_guard.h"
#include "backup/backup_store.h"
#include "backup/card_identity.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/debug_output.h"
#include "platform/host/drive_watch.h"
#include "platform/host/udisks_ejector.h"
#include "platform/text.h"
#include "tarnix_version.h"
#include "ui/qt/binding.h"
#include "ui/qt/file_picker.h"
#include "ui/qt/first_paint.h"
#include "ui/qt/fonts.h"
#include "ui/qt/shell_services.h"
#include "ui/qt/translations.h"
#include "ui/qt/widgets.h"

namespace {

// Exit codes: 2 for a command line or card folder that cannot be used, 3 without a display, 4
// without a Japanese font, 5 when a picture or its folder cannot be written.
constexpr int kBadUsage = 2;
constexpr int kNoDisplay = 3;
constexpr int kNoFont = 4;
constexpr int kCannotWrite = 5;

// letter stays 0 when the option named no letter, and AttachFolder then chooses one.
struct CardOption {
  std::string folder;
  char letter = 0;
};

struct Options {
  std::vector<CardOption> cards;
  std::string screenshots;  // empty: run the window
  bool exit_after_first_paint = false;
};

constexpr char kUsage[] =
    "usage: tarnix-manager [--card DIR[:LETTER]]... [--screenshots DIR] [--exit-after-first-paint]\n"
    "Edits the route, favorites and user points of a car navigation card and installs its updates.\n"
    "  --card DIR[:LETTER]  attach a folder as a removable FAT32 card (at LETTER, E: on by default)\n"
    "  --screenshots DIR    render every page to PNG files in DIR and exit\n"
    "  --exit-after-first-paint\n"
    "                       print the resident memory once the main menu is painted, and exit\n"
    "                       (for the start-up benchmark)\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n";

// The flag is true for the two options that take a value, as kUsage shows.
constexpr platform::OptionSpec kOptions[] = {
    {"--card", true}, {"--screenshots", true}, {"--exit-after-first-paint", false}};

// Parses the command line; exits at once for --help, --version and a line it cannot use.
Options ParseOptionsOrExit(int argc, char** argv) {
  // argv + 1 skips the program's own name, so argc - 1 words are parsed.
  const platform::CommandLineResult parsed =
      platform::ParseCommandLine(std::span<const char* const>(argv + 1, argc - 1), kOptions);
  // Any operand is refused, and only the first one is named in the message.
  if (!parsed.ok() || !parsed.line.operands.empty()) {
    const std::string why =
        parsed.ok() ? "unexpected argument '" + parsed.line.operands.front() + "'" : parsed.error;
    std::fprintf(stderr, "tarnix-manager: %s (see tarnix-manager --help)\n", why.c_str());
    std::exit(kBadUsage);
  }
  if (parsed.line.help) {
    std::fputs(kUsage, stdout);
    std::exit(0);
  }
  if (parsed.line.version) {
    std::printf("tarnix-manager %s\n", TARNIX_VERSION);
    std::exit(0);
  }
  Options options;
  // Options come in the order given; a later --screenshots replaces an earlier one, and every
  // other name here is a --card, which may repeat.
  for (const auto& [name, given] : parsed.line.options) {
    if (name == "--screenshots") {
      options.screenshots = given;
      continue;
    }
    if (name == "--exit-after-first-paint") {
      options.exit_after_first_paint = true;
      continue;
    }
    std::string value = given;
    CardOption card;
    const size_t n = value.size();
    // A trailing colon and letter split off only when at least one character of folder stays:
    // "cards/one:e" gives folder "cards/one" and letter 'E', while ":e" (two characters) stays a
    // folder named ":e".
    if (n > 2 && value[n - 2] == ':' && std::isalpha(static_cast<unsigned char>(value[n - 1]))) {
      card.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[n - 1])));
      value.resize(n - 2);
    }
    card.folder = value;
    options.cards.push_back(card);
  }
  return options;
}

// A non-empty value in any of the three counts, so setting QT_QPA_PLATFORM, for example to
// offscreen, is enough.
bool HasDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// While pictures are rendered nobody answers: each box is written to the error output and
// answered with OK or No, the answer that changes nothing.
class UnattendedMessageBox : public platform::MessageBox {
 public:
  // Only a box whose buttons are just OK is answered Ok; every other set of buttons gets No.
  platform::MessageAnswer Show(std::string_view text, std::string_view caption,
                               platform::MessageButtons buttons, bool) override {
    std::fprintf(stderr, "message [%s]: %s\n", platform::AnsiToUtf8(caption).c_str(),
                 platform::AnsiToUtf8(text).c_str());
    return buttons == platform::MessageButtons::Ok ? platform::MessageAnswer::Ok
                                                   : platform::MessageAnswer::No;
  }
};

// Every pick is cancelled, so the pages act as if the user closed the picker.
class NoFolderPicker : public platform::FolderPicker {
 public:
  std::optional<std::string> Pick(std::string_view) override { return std::nullopt; }
};

// Both save and open pickers return nothing, as if cancelled.
class NoFilePicker : public platform::FilePicker {
 public:
  std::optional<platform::PickedFile> PickToSave(std::string_view, const std::vector<platform::FileFilter>&,
                                                 std::string_view) override {
    return std::nullopt;
  }
  std::optional<platform::PickedFile> PickToOpen(std::string_view,
                                                 const std::vector<platform::FileFilter>&) override {
    return std::nullopt;
  }
};

// Goes to each page the way the main menu does (a page without a card is shown as it is)
// and saves the window's picture.
int RenderPages(TFNaviEdit& window, ui_qt::Binding& binding, const QString& folder) {
  // mkpath creates missing parents and also succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "tarnix-manager: cannot create the folder %s\n", folder.toLocal8Bit().constData());
    return kCannotWrite;
  }
  // open and back are form names of the menu button and the page's return button; page 0 has
  // neither.
  struct PageShot {
    const char* file;
    const char* open;
    const char* back;
  } shots[] = {
      {"0-main-menu.png", nullptr, nullptr},
      {"1-destination.png", "btnDestination", "btnGoManu"},
      {"2-favorites.png", "btnEditBookmark", "btnGoMenu1"},
      {"3-user-points.png", "btnEditUserPoint", "btnGoMenu2"},
      {"4-gps-data.png", "btnSetGPS", "btnGoManu3"},
      {"5-firmware.png", "btnSetFirm", "btnGoMenu4"},
      {"6-navi-software.png", "btnSetNavi", "btnGoMenu5"},
  };
  ui::Form& form = window.Form();
  binding.Window().ShowCentred();
  // The index into shots is the notebook page index, in the order of TFNaviEdit::PageIndex.
  for (int page = 0; page < 7; ++page) {
    const PageShot& shot = shots[page];
    if (shot.open != nullptr) {
      // Without a card the menu handler may refuse the page and post its notice to the unattended
      // box; the next line then switches the notebook itself.
      if (ui::Control* button = form.Find(shot.open)) button->Click();
      if (window.nbMainMenu->PageIndex() != page) window.nbMainMenu->SetPageIndex(page);
    }
    // Lets the page switch and layout reach the widgets before the grab.
    QApplication::processEvents();
    const QString path = QDir(folder).absoluteFilePath(QString::fromUtf8(shot.file));
    // The first picture that cannot be saved stops the run with 5; pictures already written stay.
    if (!binding.Window().grab().save(path, "PNG")) {
      std::fprintf(stderr, "tarnix-manager: cannot write %s\n", path.toLocal8Bit().constData());
      return kCannotWrite;
    }
    // Each written path goes to standard output, one per line.
    std::printf("%s\n", path.toLocal8Bit().constData());
    // Returning to the menu first makes the next page open from the menu as a user would.
    if (shot.back != nullptr) {
      if (ui::Control* button = form.Find(shot.back)) button->Click();
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptionsOrExit(argc, argv);
  const bool rendering = !options.screenshots.empty();
  // Only when the user chose no platform, and before QApplication is built below.
  if (rendering && std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!rendering && !HasDisplay()) {
    std::fprintf(stderr,
                 "tarnix-manager: no display (DISPLAY or WAYLAND_DISPLAY is not set); "
                 "use --screenshots DIR to render the pages without one\n");
    return kNoDisplay;
  }

  platform::VolumeTable volumes;
  for (const CardOption& card : options.cards) {
    // The identity the command-line tool gives the same folder, so both find its backups.
    const backup::CardIdentity identity = backup::IdentityOfCopy(card.folder);
    // AttachFolder returns the letter it used, or 0 when it attached nothing.
    const char letter = volumes.AttachFolder(card.folder, card.letter, identity.label, identity.serial);
    // A letter other than the one asked for means the asked one was taken; the run stops before
    // any Qt object exists.
    if (letter == 0 || (card.letter != 0 && letter != card.letter)) {
      std::fprintf(stderr, "tarnix-manager: cannot attach '%s'%s%c: %s\n", card.folder.c_str(),
                   card.letter != 0 ? " at " : "", card.letter != 0 ? card.letter : ' ',
                   letter == 0 ? "no such folder, or no free drive letter" : "that drive letter is taken");
      return kBadUsage;
    }
  }

  QApplication app(argc, argv);
  ui_qt::InitResources();
  // Without the font the run stops with 4; missing translations below only warn.
  if (!ui_qt::HasJapaneseFont()) {
    std::fprintf(stderr,
                 "tarnix-manager: no Japanese font is installed (for example fonts-ipafont-gothic); "
                 "the window would show boxes instead of text\n");
    return kNoFont;
  }
  if (ui_qt::InstallJapaneseQtTranslations(app) == nullptr) {
    std::fprintf(stderr,
                 "tarnix-manager: Qt's Japanese translations (qt6-translations-l10n) are not installed; "
                 "the folder picker and the copy's progress window speak English\n");
  }

  // A failed start leaves only the folders attached above as drives.
  platform::host::DriveWatch drives(volumes);
  if (!drives.Start()) {
    std::fprintf(stderr,
                 "tarnix-manager: the mount table cannot be read; only attached folders are drives\n");
  }

  platform::FileSystem files(volumes);
  platform::SystemClock clock;
  ui_qt::QtMessageBox window_boxes;
  UnattendedMessageBox unattended_boxes;
  // Rendering swaps in the unattended box and the two pickers that cancel; every other service is
  // the same in both modes.
  platform::MessageBox& message_box =
      rendering ? static_cast<platform::MessageBox&>(unattended_boxes) : window_boxes;
  ui_qt::QtFolderPicker window_picker(volumes);
  NoFolderPicker no_picker;
  platform::FolderPicker& picker =
      rendering ? static_cast<platform::FolderPicker&>(no_picker) : window_picker;
  ui_qt::QtWebBrowser browser;
  ui_qt::QtFolderCopier copier(files);
  platform::StderrDebugOutput debug_output;
  ui_qt::QtFilePicker window_file_picker;
  NoFilePicker no_file_picker;
  platform::FilePicker& file_picker =
      rendering ? static_cast<platform::FilePicker&>(no_file_picker) : window_file_picker;
  platform::host::UdisksEjector ejector;
  const platform::Services services{volumes, files,  clock,        message_box, picker,
                                    browser, copier, debug_output, file_picker, ejector};

  // Each card is backed up before the first change of the run. Rendering pictures changes
  // nothing (every question is answered No), so it leaves the user's backups alone.
  backup::BackupStore backups(backup::BackupStore::DefaultRoot());
  backup::BackupBeforeChange backup_guard(files, backups, clock, message_box);
  // While rendering no guard is set, so changes would not trigger a backup.
  if (!rendering) files.SetChangeGuard(&backup_guard);

  // The four objects that live once per process. The window installs the log as the one
  // that every layer traces to.
  CLog log;
  geo::CBoundary boundary;
  card::COrbis orbis(files, clock, message_box);
  card::AdbImage route;

  // The constructor builds the form and installs log as the program's log; InstallPages must wire
  // pages/ and BackupDialog attach before FormCreate creates the row controls.
  TFNaviEdit window(services, log, boundary, orbis, route);
  pages::InstallPages(window);
  BackupDialog backup_dialog(window, backups);
  // Searches the drives without a message when none is found, and loads the map code.
  window.FormCreate();
  int result = 0;
  {
    ui_qt::Binding binding(window.Form());
    binding.SetShownText([&window](const ui::Control& edit) { return ShownText(window, edit); });
    window_boxes.SetOwner(&binding.Window());
    window_picker.SetOwner(&binding.Window());
    window_file_picker.SetOwner(&binding.Window());
    copier.SetOwner(&binding.Window());

    // Drives come and go; a vanished one raises the removal notice.
    QTimer poll;
    // Connected in both modes but started only for the window, so pictures see no drive changes.
    QObject::connect(&poll, &QTimer::timeout, [&drives]() { drives.Poll(); });

    if (rendering) {
      result = RenderPages(window, binding, QString::fromLocal8Bit(options.screenshots.c_str()));
    } else {
      poll.start(platform::host::DriveWatch::kPollPeriod);
      if (options.exit_after_first_paint) ui_qt::QuitAfterFirstPaint(binding.Window());
      // Building the window's model and reading the card freed more heap than the window
      // keeps; hand those pages back before the window lives on for hours.
      malloc_trim(0);
      binding.Window().ShowCentred();
      // Runs until the window closes, or after the first paint when --exit-after-first-paint asked
      // for it.
      result = app.exec();
      // Stopped before the block ends, so no Poll runs after the binding is gone.
      poll.stop();
    }
    // Destroys the row controls while the Qt binding is alive; the window's destructor later runs
    // FormDestroy again.
    window.FormDestroy();
    window_boxes.SetOwner(nullptr);
    window_picker.SetOwner(nullptr);
    copier.SetOwner(nullptr);
  }
  // 0, the rendering's code, or the code app.exec returned.
  return result;
}
