// The texts of exports and imports, shown by the window and printed by tarnix-card.
#pragma once

namespace exchange {

// Reading the card.
inline constexpr char16_t kFolderNotReadWhole[] = u"読み込めなかった地点があるフォルダ: ";
// Like the message above it, this ends in ": " so a folder name can be appended.
inline constexpr char16_t kNoSuchFolder[] = u"そのフォルダはありません: ";
inline constexpr char16_t kUserPointsNotRead[] = u"ユーザーポイントのファイルを読み込めませんでした。";
inline constexpr char16_t kRouteNotRead[] = u"ルートファイルを読み込めませんでした。";
inline constexpr char16_t kDestinationLabel[] = u"目的地";
inline constexpr char16_t kWaypointLabel[] = u"経由地";

// Reading a file.
inline constexpr char16_t kFileNotRead[] = u"ファイルを読み込めませんでした: ";
// Has no closing punctuation because XmlErrorText appends the line number in full-width
// parentheses and then the parser's reason.
inline constexpr char16_t kBrokenXml[] = u"XMLとして読めません";
inline constexpr char16_t kBrokenJson[] = u"GeoJSONとして読めません";
inline constexpr char16_t kNotFeatureCollection[] = u"GeoJSONのFeatureCollectionではありません。";
inline constexpr char16_t kNotGpx[] = u"GPXファイルではありません。";
inline constexpr char16_t kNotKml[] = u"KMLファイルではありません。";
inline constexpr char16_t kKmzWithoutKml[] = u"KMZファイルの中にKMLファイルがありません。";
inline constexpr char16_t kBrokenKmz[] = u"KMZファイル（ZIP）として読めません。";
inline constexpr char16_t kCsvEmpty[] = u"CSVファイルが空です。";
// The two adjacent u"" pieces are joined by the compiler into one literal.
inline constexpr char16_t kCsvNoCoordinates[] =
    u"CSVファイルに緯度と経度の列が見つかりません（見出しに「緯度」「経度」または latitude, longitude "
    u"が必要です）。";
inline constexpr char16_t kCsvNotText[] = u"CSVファイルの文字コードが読めません。";
// Returned by ReadPoints, ReadPointsFile and WritePoints. The list names the main endings, but
// FormatOfPath also accepts .json, .tsv and .txt.
inline constexpr char16_t kUnknownFormat[] =
    u"ファイルの種類が分かりません（.gpx .kml .kmz .geojson .csv）。";
inline constexpr char16_t kNoPoints[] = u"ファイルに地点がありません。";

// Why a point is not taken.
inline constexpr char16_t kBadCoordinates[] = u"緯度・経度が数値ではありません";
inline constexpr char16_t kOutsideArea[] = u"範囲外の位置です（経度122〜154度、緯度19〜47度）";
inline constexpr char16_t kNameBadCharacter[] = u"名称にカンマ（,）や改行は使えません";
inline constexpr char16_t kNameNotStorable[] = u"名称にSDカードに書けない文字があります: ";
inline constexpr char16_t kNameTooManyBytes[] = u"名称が長すぎます（57バイトまで）";
inline constexpr char16_t kAlreadyThere[] = u"同じ名称の地点が1m以内にあります";
inline constexpr char16_t kFolderFull[] = u"フォルダの地点が100件を超えます";
inline constexpr char16_t kNameCut[] = u"名称を20文字に切り詰めます";

// The import as a whole.
inline constexpr char16_t kFolderWouldOverflow[] =
    u"フォルダに入るのは100件までのため、読み込みません（フォルダに";
inline constexpr char16_t kFolderWouldOverflowAdding[] = u"、追加";
inline constexpr char16_t kFolderWouldOverflowEnd[] = u"）。カードは元のままです。";
inline constexpr char16_t kFolderReadOnly[] =
    u"このフォルダのファイルは全部を読み込めないため、書き込みません。カードは元のままです。";
inline constexpr char16_t kFolderNameNotAllowed[] = u"フォルダ名に使えない文字が含まれています。";
inline constexpr char16_t kTooManyFolders[] = u"フォルダは50個までです。新しいフォルダは作れません。";
inline constexpr char16_t kFolderNotCreated[] = u"フォルダを作れませんでした。カードは元のままです。";
inline constexpr char16_t kImportNotWritten[] = u"書き込めませんでした。カードは元のままです。";
inline constexpr char16_t kNothingToAdd[] = u"追加する地点がありません。カードは元のままです。";
inline constexpr char16_t kPlanAdded[] = u"追加: ";
inline constexpr char16_t kPlanSkipped[] = u"追加しない: ";
inline constexpr char16_t kPlanCount[] = u"件";
inline constexpr char16_t kPlanMore[] = u"ほか";
inline constexpr char16_t kPlanNewFolder[] = u"新しいフォルダを作ります: ";
inline constexpr char16_t kPlanInto[] = u"読み込み先: ";
// Begins with the counter word and no number, so the count has to be written before it; kExported
// works the same way.
inline constexpr char16_t kImported[] = u"件の地点を追加しました。";
inline constexpr char16_t kAskImport[] = u"書き込みますか？";
inline constexpr char16_t kPickImportFolder[] = u"読み込み先のフォルダを選んでください。";

// Writing a file.
inline constexpr char16_t kNameReadsAsUtf8[] =
    u"Shift_JISで書くとUTF-8と区別できず、別の文字として読み戻される名称があります"
    u"（UTF-8で書き出してください）: ";
// WriteFileSafely appends the host path to this.
inline constexpr char16_t kExportNotWritten[] = u"ファイルを書き込めませんでした: ";
inline constexpr char16_t kExported[] = u"件の地点を書き出しました。";

}  // namespace exchange
