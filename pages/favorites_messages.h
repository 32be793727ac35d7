// The texts of the favorites page and its commands.
#pragma once

namespace pages {

inline constexpr char16_t kCannotMove[] = u"移動できません";
inline constexpr char16_t kAskRenameFolder[] = u"フォルダ名を変更しますか？";

// A point name holding a comma, a line end or a character the point file cannot carry.
inline constexpr char16_t kFavNameBadCharacter[] = u"名称にカンマ（,）、改行、使えない文字は入力できません。";
// Folder renames the card could not carry out, refused before anything is renamed.
inline constexpr char16_t kFolderNameEmpty[] = u"フォルダ名を入力してください。";
inline constexpr char16_t kFolderNameBadCharacter[] = u"フォルダ名に使えない文字が含まれています。";
// Device names such as CON or COM1, which the card's file system keeps for itself.
inline constexpr char16_t kFolderNameReserved[] = u"CON、NUL、COM1 などの名前はフォルダ名に使えません。";
inline constexpr char16_t kFolderNameExists[] = u"同じ名前のフォルダがあります。";
// A subfolder whose name code page 932 cannot hold: listed with its own name and this
// mark, never read, written into, renamed or deleted here.
inline constexpr char16_t kFolderUnreachableMark[] = u"（変更不可）";
inline constexpr char16_t kFolderUnreachable[] =
    u"フォルダ名にシフトJISで表せない文字が含まれているため、このフォルダの地点の表示と変更、"
    u"フォルダ名の変更と削除はここではできません。パソコンでフォルダ名を変更してください。";
// The folder to rename was no longer on the card under its listed name.
inline constexpr char16_t kFolderGoneElsewhere[] =
    u"フォルダが別のプログラムで削除されたか名前を変更されていたため、名前を変更しませんでした。"
    u"フォルダ一覧を読み直して表示します。";
// The folder to delete holds other points than the list counted.
inline constexpr char16_t kFolderChangedElsewhere[] =
    u"フォルダの地点が別のプログラムで変更されていたため、削除しませんでした。"
    u"フォルダと地点はカードに残っています。フォルダ一覧を読み直して表示します。";
inline constexpr char16_t kFolderRenameFailed[] =
    u"フォルダ名を変更できませんでした。フォルダは元のままです。";
// The point file took the new name but the folder kept the old one, and the file could not
// take its old name back: the folder's points are on the card but no longer shown in it.
inline constexpr char16_t kFolderRenameHalfDone[] =
    u"フォルダ名を変更できませんでした。フォルダ内の地点ファイルの名前だけが変わったため、"
    u"このフォルダの地点は表示されません。";
// A register that could not write every change; what was not written stays as it was.
inline constexpr char16_t kFavNotAllWritten[] =
    u"書き込めなかった変更があります。書き込めなかった地点は元のフォルダに残っています。";
// A moved point that reached its new folder but could not leave the shown one, nor be
// taken out of the new one again.
inline constexpr char16_t kFavPointInBothFolders[] =
    u"移動先のフォルダに書き込んだ地点を元のフォルダから削除できなかったため、その地点は両方のフォルダにあり"
    u"ます。";
// A point file that another window or program changed since the page read it.
inline constexpr char16_t kFavChangedElsewhere[] =
    u"お気に入りのファイルが別のプログラムで変更されていたため、書き込みませんでした。"
    u"カードには変更後の内容が残っています。その内容を読み直して表示します。";
// The same, found after a register had already written some of its changes.
inline constexpr char16_t kFavChangedElsewhereMidway[] =
    u"お気に入りのファイルが別のプログラムで変更されていたため、途中で書き込みをやめました。"
    u"それまでの変更はカードに書き込まれ、残りの変更は書き込まれていません。カードの内容を読み直して表示しま"
    u"す。";
// A point delete whose file could not be rewritten.
inline constexpr char16_t kFavPointDeleteFailed[] = u"削除できませんでした。地点はカードに残っています。";
// A folder delete whose point file could not be deleted.
inline constexpr char16_t kFavFolderDeleteFailed[] =
    u"削除できませんでした。フォルダと地点はカードに残っています。";

}  // namespace pages
