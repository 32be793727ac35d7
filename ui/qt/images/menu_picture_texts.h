// The texts drawn on the six main menu pictures: the drawing tool draws them, and the
// window gives them to screen readers as the buttons' names.
#pragma once

#include <string_view>

namespace ui_qt {

struct MenuPictureText {
  std::string_view image;     // the picture's name, its file without ".png"
  std::string_view caption;   // the large text (UTF-8)
  std::string_view subtitle;  // the line below it (UTF-8)
};

inline constexpr MenuPictureText kMenuPictureTexts[] = {
    {"destination", "目的地・経由地", "ルートの目的地と経由地"},
    {"favorites", "お気に入り", "お気に入り地点の編集"},
    {"user_points", "ユーザーポイント", "登録した地点の編集"},
    {"gps_data", "GPSデータ", "GPSデータの更新"},
    {"firmware", "ファームウェア", "ファームウェアの更新"},
    {"navi_software", "ナビソフト", "ナビソフトの更新"},
};

// The texts of a picture; none for a name that is not one of them.
inline const MenuPictureText* MenuPictureTextOf(std::string_view image) {
  for (const MenuPictureText& text : kMenuPictureTexts) {
    if (text.image == image) return &text;
  }
  return nullptr;
}

}  // namespace ui_qt
