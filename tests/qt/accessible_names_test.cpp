// What a screen reader hears of the window's controls, asked the way it asks: through
// QAccessible. Object names stay the control names.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "tests/qt/shown_window.h"

namespace ui_qt {
namespace {

// UTF-8, for readable failures.
std::string Spoken(QObject* object, QAccessible::Text what) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
  return accessible != nullptr ? accessible->text(what).toStdString() : "<no interface>";
}

class AccessibleNamesTest : public ShownWindowTest {
 protected:
  void SetUp() override {
    InsertCard();
    Start();
  }
  QWidget* WidgetOf(const char* name) {
    if (name == window->Form().Name()) return &binding->Window();
    return Widget(name);
  }
};

TEST_F(AccessibleNamesTest, EveryControlKeepsItsObjectNameAndHasANameAPersonReads) {
  std::string faults;
  for (ui::Control* control : window->Form().AllControls()) {
    QWidget* widget = binding->WidgetOf(control);
    if (widget == nullptr) {
      faults += control->Name() + ": no widget\n";
      continue;
    }
    const QString object_name = QString::fromStdString(control->Name());
    if (widget->objectName() != object_name) faults += control->Name() + ": object name changed\n";
    // On Linux Qt speaks a combo box by its text and puts the name on its edit, which holds
    // the focus.
    auto* combo = qobject_cast<QComboBox*>(widget);
    const std::string name = Spoken(combo != nullptr ? combo->lineEdit() : widget, QAccessible::Name);
    if (QString::fromStdString(name).trimmed().isEmpty() || name == control->Name())
      faults += control->Name() + ": spoken as \"" + name + "\"\n";
  }
  EXPECT_EQ(faults, "");
}

TEST_F(AccessibleNamesTest, ControlsAreNamedByCaptionPictureTextOrLabel) {
  const struct {
    const char* control;
    QString name, description;
  } cases[] = {
      {"FNaviEdit", QStringLiteral("TARNIX MANEGER"), {}},
      // The six picture buttons: the text drawn on the picture and the line below it.
      {"btnDestination", QStringLiteral("目的地・経由地"), QStringLiteral("ルートの目的地と経由地")},
      {"btnEditBookmark", QStringLiteral("お気に入り"), QStringLiteral("お気に入り地点の編集")},
      {"btnEditUserPoint", QStringLiteral("ユーザーポイント"), QStringLiteral("登録した地点の編集")},
      {"btnSetGPS", QStringLiteral("GPSデータ"), QStringLiteral("GPSデータの更新")},
      {"btnSetFirm", QStringLiteral("ファームウェア"), QStringLiteral("ファームウェアの更新")},
      {"btnSetNavi", QStringLiteral("ナビソフト"), QStringLiteral("ナビソフトの更新")},
      // Captions.
      {"TntButton13", QStringLiteral("登録"), {}},
      {"btnGoManu", QStringLiteral("メインメニュー"), {}},
      {"TntSpeedButton3", QStringLiteral("オンラインマニュアル"), {}},
      {"btnNaviFolder", QStringLiteral("ファイルを選択"), {}},
      {"lblDesPoint", QStringLiteral("●目的地"), {}},
      // Edits by the label or the column they lie under.
      {"edNavi", QStringLiteral("ファイルの選択"), {}},
      {"edDesName", QStringLiteral("目的地 名称"), {}},
      {"edDesNDeg", QStringLiteral("目的地 経度 度"), {}},
      {"edPassESec", QStringLiteral("経由地 緯度 秒"), {}},
      {"edPassMapCode", QStringLiteral("経由地 マップコード"), {}},
      {"pEdFavFolderName[0]", QStringLiteral("フォルダ名"), {}},
      {"pEdNMin[7]", QStringLiteral("経度 分"), {}},
      {"pMapCode[99]", QStringLiteral("マップコード"), {}},
      {"pCbFolder[0]", QStringLiteral("移動先フォルダNo."), {}},
      {"pEdUserPointName[0]", QStringLiteral("名称"), {}},
      {"pCbRoad[0]", QStringLiteral("道路の種類"), {}},
      {"ComboBoxDrive", QStringLiteral("SDカードのドライブ"), {}},
      // Lists by their heading, pages by their title, the version by what it is.
      {"lvDes", QStringLiteral("目的地"), {}},
      {"lvFavList", QStringLiteral("フォルダ内リスト一覧"), {}},
      {"lvUser", QStringLiteral("ユーザーポイント一覧"), {}},
      {"nbDestination", QStringLiteral("目的地、経由地の設定"), {}},
      {"bvGpsFrame", QStringLiteral("ＧＰＳダウンロードデータ"), {}},
      {"lblGPSVer", QStringLiteral("現在のバージョン"), QStringLiteral("1.0.1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    QWidget* widget = WidgetOf(c.control);
    ASSERT_NE(widget, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) widget = combo->lineEdit();
    EXPECT_EQ(Spoken(widget, QAccessible::Name), c.name.toStdString());
    EXPECT_EQ(Spoken(widget, QAccessible::Description), c.description.toStdString());
  }
}

TEST_F(AccessibleNamesTest, NamesFollowCaptionsThatChange) {
  window->stMessage1->SetCaption(u"書き込み終了");
  EXPECT_EQ(Spoken(WidgetOf("stMessage1"), QAccessible::Name), "書き込み終了");
  window->lblGPSVer->SetCaption(u"2.0.0");
  EXPECT_EQ(Spoken(WidgetOf("lblGPSVer"), QAccessible::Name), "現在のバージョン");
  EXPECT_EQ(Spoken(WidgetOf("lblGPSVer"), QAccessible::Description), "2.0.0");
  window->edDesName->SetAccessibleName(u"目的地の名前");
  EXPECT_EQ(Spoken(WidgetOf("edDesName"), QAccessible::Name), "目的地の名前");
}

}  // namespace
}  // namespace ui_qt
