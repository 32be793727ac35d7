// The texts the pages show and the two kinds of box they show them in: notices and
// warnings (OK, empty caption) and questions (Yes/No).
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/shell.h"

namespace pages {

inline constexpr char16_t kAskRegister[] = u"登録しますか？";
inline constexpr char16_t kAskDelete[] = u"削除しますか?";
inline constexpr char16_t kWriting[] = u"書き込み中";
inline constexpr char16_t kWritingDone[] = u"書き込み終了";
inline constexpr char16_t kNoCoordinate[] = u"座標がありません";
inline constexpr char16_t kNameTooLong[] = u"20文字以上の入力はできません。";
// A typed name may hold this many UTF-16 characters; longer ones get kNameTooLong.
inline constexpr size_t kTypedNameMaxCharacters = 20;
inline constexpr char16_t kOutOfRange[] = u"範囲外の値が入力されました";
// Pasted text in a coordinate field that is not a number.
inline constexpr char16_t kNotANumber[] = u"数値を入力してください。";
// A register whose degree or minute text is not a whole number; nothing is written.
inline constexpr char16_t kNotWholeNumber[] =
    u"度と分には整数を入力してください。書き込みは行われませんでした。";
// A register or delete that could not write the route file.
// The route file was no longer what the page had read: nothing was written over it.
inline constexpr char16_t kRouteChangedElsewhere[] =
    u"ルートファイルが別のプログラムで変更されていたため、書き込みませんでした。"
    u"カードには変更後の内容が残っています。その内容を読み直して表示します。";
inline constexpr char16_t kRouteNotWritten[] =
    u"ルートファイルに書き込めませんでした。変更は保存されていません。";
// A register or delete whose last steps failed after the points were written.
inline constexpr char16_t kRouteWrittenDespiteError[] =
    u"ルートファイルの書き込み中にエラーが発生しましたが、目的地と経由地はカードに書き込まれました。";
// A failed write after which the card's points could not be confirmed as old or new.
inline constexpr char16_t kRouteWriteUnsure[] =
    u"ルートファイルの書き込みに失敗しました。目的地と経由地が正しく書き込まれたか確認できません。";
// The selected card changed while the destination page was open: the page now shows the
// route file of the card selected, and nothing typed before was written.
inline constexpr char16_t kRouteReloaded[] =
    u"SDカードが替わったため、目的地と経由地を読み直しました。未登録の入力は保存されていません。";

// The user point page. Each failure says what the card's two user point files now hold.
// user.orb or UserName.orb was no longer what the page had read: nothing was written.
inline constexpr char16_t kUserPointsChangedElsewhere[] =
    u"ユーザーポイントのファイルが別のプログラムで変更されていたため、書き込みませんでした。"
    u"カードには変更後の内容が残っています。その内容を読み直して表示します。";
// A register that wrote neither file.
inline constexpr char16_t kUserPointsNotWritten[] =
    u"ユーザーポイントのファイルに書き込めませんでした。カードの名称と道路の種類は登録前のままです。";
// A register that wrote the names but not the road types.
inline constexpr char16_t kUserRoadsNotWritten[] =
    u"名称は書き込みましたが、道路の種類を書き込めませんでした。"
    u"カードには新しい名称と登録前の道路の種類が入っています。";
// A delete that could not remove the point.
inline constexpr char16_t kUserPointNotDeleted[] =
    u"ユーザーポイントを削除できませんでした。カードのユーザーポイントと名称は元のままです。";
// A delete that removed the point but could not rewrite the names.
inline constexpr char16_t kUserNameNotDeleted[] =
    u"ユーザーポイントは削除しましたが、名称のファイルを書き込めませんでした。"
    u"カードの名称のファイルは削除前のままです。";

// Captions: questions about registering take the empty one, delete questions one space.
inline constexpr char kRegisterCaption[] = "";
inline constexpr char kDeleteCaption[] = " ";

// An OK box with the empty caption, owned by the main window.
void ShowNotice(platform::MessageBox& box, std::u16string_view text);
// A Yes/No box owned by the main window; true only for Yes.
bool AskYesNo(platform::MessageBox& box, std::u16string_view text, std::string_view caption);

}  // namespace pages
