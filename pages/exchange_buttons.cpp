/*
 * Wires the three exchange buttons to handlers that get points from the exchange library, ask the
 * user for a file and report results in message boxes through Notice. An export turns the picked
 * save filter's position into a row of kExportChoices, which fixes the format, CSV encoding and
 * extension. An import first refuses a folder code page 932 cannot hold and needs one selected
 * folder. It then reads the file, plans the import and shows the plan, and applies it only after a
 * yes. Afterwards it redraws the folder list and selects the same row again.
 */
#include "pages/exchange_buttons.h"

#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "exchange/card_points.h"
#include "exchange/favorites_import.h"
#include "exchange/messages.h"
#include "exchange/point_files.h"
#include "pages/favorites_messages.h"
#include "pages/messages.h"
#include "platform/text.h"

namespace pages {

namespace {

// A box shows this many refused points at most; the rest are counted.
constexpr size_t kListedInBox = 15;

// One filter of the save dialog: its label and patterns, and the format, encoding and extension
// used when the user picks it.
struct ExportChoice {
  const char16_t* label;
  const char* patterns;
  exchange::Format format;
  exchange::CsvEncoding encoding;
  const char* extension;
};

// ExportFilters lists these rows in this order and ExportPoints indexes the array by the picked
// filter's position, so a reordered row changes both the dialog and what is written.
constexpr ExportChoice kExportChoices[] = {
    {u"GPX (*.gpx)", "*.gpx", exchange::Format::Gpx, exchange::CsvEncoding::Utf8WithBom, ".gpx"},
    {u"KML (*.kml)", "*.kml", exchange::Format::Kml, exchange::CsvEncoding::Utf8WithBom, ".kml"},
    {u"GeoJSON (*.geojson)", "*.geojson", exchange::Format::GeoJson, exchange::CsvEncoding::Utf8WithBom,
     ".geojson"},
    {u"CSV UTF-8 (*.csv)", "*.csv", exchange::Format::Csv, exchange::CsvEncoding::Utf8WithBom, ".csv"},
    {u"CSV Shift_JIS (*.csv)", "*.csv", exchange::Format::Csv, exchange::CsvEncoding::Cp932, ".csv"},
};

const std::vector<platform::FileFilter>& ExportFilters() {
  // Built once, on the first call, with each label converted by WideToAnsi; later calls return the
  // same vector.
  static const std::vector<platform::FileFilter> filters = [] {
    std::vector<platform::FileFilter> list;
    for (const ExportChoice& choice : kExportChoices)
      list.push_back({platform::WideToAnsi(choice.label), choice.patterns});
    return list;
  }();
  return filters;
}

const std::vector<platform::FileFilter>& ImportFilters() {
  static const std::vector<platform::FileFilter> filters = {
      {platform::WideToAnsi(u"対応するファイル"), "*.gpx *.kml *.kmz *.geojson *.json *.csv *.tsv *.txt"},
      {"GPX (*.gpx)", "*.gpx"},
      {"KML, KMZ (*.kml *.kmz)", "*.kml *.kmz"},
      {"GeoJSON (*.geojson *.json)", "*.geojson *.json"},
      {"CSV (*.csv *.tsv *.txt)", "*.csv *.tsv *.txt"},
  };
  return filters;
}

// Every box of these buttons goes through ShowableInCp932 first.
void Notice(TFNaviEdit& w, std::u16string_view text) {
  ShowNotice(w.m_Services.message_box, exchange::ShowableInCp932(text));
}

// Asks where to write and writes `points`; every outcome is told in a box.
void ExportPoints(TFNaviEdit& w, const exchange::CardPoints& points, std::u16string_view suggested_name) {
  // FavoritesPoints or UserPoints may carry an error instead of points; it is shown and no dialog
  // opens.
  if (!points.error.empty()) {
    Notice(w, points.error);
    return;
  }
  const std::optional<platform::PickedFile> picked = w.m_Services.file_picker.PickToSave(
      platform::WideToAnsi(u"書き出すファイル"), ExportFilters(), platform::WideToUtf8(suggested_name));
  // A cancelled dialog ends the export without a box.
  if (!picked) return;
  // An index outside the table, such as -1, falls back to row 0, GPX.
  const int index = picked->filter >= 0 && picked->filter < static_cast<int>(std::size(kExportChoices))
                        ? picked->filter
                        : 0;
  const ExportChoice& choice = kExportChoices[index];
  std::string path = picked->path;
  // The extension is added only when the path's format differs from the chosen one: "points" saved
  // with the KML filter becomes "points.kml".
  if (exchange::FormatOfPath(path) != choice.format) path += choice.extension;
  // The whole file is formed in memory before anything touches the disk, so a formatting error
  // leaves no file behind.
  const exchange::WrittenFile file = exchange::WritePoints(points.points, choice.format, choice.encoding);
  if (!file.ok()) {
    Notice(w, file.error);
    return;
  }
  if (const std::u16string error = exchange::WriteFileSafely(path, file.bytes); !error.empty()) {
    Notice(w, error);
    return;
  }
  // The box starts with the number of points written, as digits.
  Notice(w, platform::AnsiToWide(std::to_string(points.points.size())) + exchange::kExported);
}

// The shown name of the folder row `row`, or none.
std::optional<std::u16string> FolderOfRow(TFNaviEdit& w, int row) {
  if (row < 0) return std::nullopt;
  const std::string* name = w.m_FavFolder->GetItem(row);
  if (name == nullptr) return std::nullopt;
  return platform::AnsiToWide(*name);
}

// A selected folder whose name code page 932 cannot hold is out of reach; says so.
bool RefuseUnreachableFolder(TFNaviEdit& w, int row) {
  // A negative row means nothing is selected; that is not refused here but left to the caller.
  if (row < 0 || w.m_FavFolder->IsReachable(row)) return false;
  Notice(w, kFolderUnreachable);
  return true;
}

void FavoritesExportClick(TFNaviEdit& w) {
  if (RefuseUnreachableFolder(w, w.lvFav->Selected())) return;
  // The selected folder, or every folder when none is selected.
  const std::optional<std::u16string> folder = FolderOfRow(w, w.lvFav->Selected());
  // The suggested file name is the folder's name, or "favorites" when every folder is exported.
  ExportPoints(w, exchange::FavoritesPoints(w.m_Services.files, w.m_Services.clock, w.m_szDrive, folder),
               folder.value_or(u"favorites"));
}

void FavoritesImportClick(TFNaviEdit& w) {
  const int row = w.lvFav->Selected();
  if (RefuseUnreachableFolder(w, row)) return;
  const std::optional<std::u16string> folder = FolderOfRow(w, row);
  // An import goes into exactly one folder, so nothing selected ends here with a request to pick
  // one.
  if (!folder) {
    Notice(w, exchange::kPickImportFolder);
    return;
  }
  const std::optional<platform::PickedFile> picked =
      w.m_Services.file_picker.PickToOpen(platform::WideToAnsi(u"読み込むファイル"), ImportFilters());
  if (!picked) return;
  const exchange::ReadResult read = exchange::ReadPointsFile(picked->path, {});
  const exchange::ImportPlan plan =
      exchange::PlanImport(w.m_Services.files, w.m_Services.clock, w.m_szDrive, *folder, read);
  const std::u16string description = exchange::DescribePlan(plan, kListedInBox);
  // Nothing is written when the plan is not ok, when only its description is shown, or when it
  // adds nothing, when kNothingToAdd follows the description.
  if (!plan.ok() || plan.added.empty()) {
    Notice(w, plan.ok() ? description + exchange::kNothingToAdd : description);
    return;
  }
  // AskYesNo does not go through Notice, so the text is made showable here.
  if (!AskYesNo(w.m_Services.message_box, exchange::ShowableInCp932(description + exchange::kAskImport),
                kRegisterCaption)) {
    return;
  }
  // The list is redrawn below even when the outcome holds an error.
  const exchange::ImportOutcome outcome = exchange::ApplyImport(w.m_Services.files, w.m_Services.clock, plan);
  // The page shows the folder again as its own register does.
  if (w.m_Hooks.FavFolderDraw) w.m_Hooks.FavFolderDraw();
  w.lvFav->SetSelected(row);
  // Running the list's click handler shows the reselected folder's points as a click would; it is
  // skipped when no handler is set.
  if (w.lvFav->OnClick) w.lvFav->OnClick(*w.lvFav);
  Notice(w, outcome.ok() ? platform::AnsiToWide(std::to_string(outcome.added)) + exchange::kImported
                         : outcome.error);
}

void UserPointsExportClick(TFNaviEdit& w) {
  ExportPoints(w, exchange::UserPoints(w.m_Orbis, &w.m_Boundary), u"user_points");
}

}  // namespace

void InstallExchangeButtons(TFNaviEdit& window) {
  // The handlers keep this pointer, so the window must outlive its buttons' handlers.
  TFNaviEdit* w = &window;
  window.btnFavExport->OnClick = [w](ui::Control&) { FavoritesExportClick(*w); };
  window.btnFavImport->OnClick = [w](ui::Control&) { FavoritesImportClick(*w); };
  window.btnUserExport->OnClick = [w](ui::Control&) { UserPointsExportClick(*w); };
}

}  // namespace pages
