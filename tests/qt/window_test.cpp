// The real main window through its widgets: navigation, the drive selector, the header
// lock, the window's size and fonts, and the pictures of its pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "tests/qt/shown_window.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "ui/qt/binding.h"
#include "ui/qt/fonts.h"
#include "ui/qt/list_widget.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

// Adds to the shared fixture a check of whether a named page widget is visible.
class WindowTest : public ShownWindowTest {
 protected:
  bool PageShown(const char* page) { return Widget(page)->isVisible(); }
};

TEST_F(WindowTest, TheWindowHasItsCaptionFixedClientSizeAndGothicFont) {
  Start();
  FormWindow& shown = binding->Window();
  EXPECT_EQ(shown.windowTitle(), QStringLiteral("TARNIX MANEGER"));
  // Size, minimum and maximum are equal, so the window cannot be resized, and no maximize button
  // is offered.
  EXPECT_EQ(shown.size(), QSize(798, 564));
  EXPECT_EQ(shown.minimumSize(), QSize(798, 564));
  EXPECT_EQ(shown.maximumSize(), QSize(798, 564));
  EXPECT_FALSE(shown.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // The label's font lists one family first and holds another further down its family list; the
  // size is given in pixels, not points.
  const QFont font = Widget("lblVer")->font();
  EXPECT_EQ(font.families().value(0), QStringLiteral("MS Gothic"));
  EXPECT_TRUE(font.families().contains(QStringLiteral("IPAGothic")));
  EXPECT_EQ(font.pixelSize(), 13);
  EXPECT_TRUE(HasJapaneseFont());
}

// The icon drawn for the program, not the toolkit's generic one, in every size of the theme.
TEST_F(WindowTest, TheWindowShowsTheProgramsIcon) {
  Start();
  const QIcon icon = binding->Window().windowIcon();
  ASSERT_FALSE(icon.isNull());
  // Each size of the icon theme is compared pixel for pixel with the packaged PNG; both sides are
  // converted to one format, so only pixel values decide equality.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString drawn =
        QStringLiteral(TARNIX_SOURCE_DIR "/packaging/icons/hicolor/%1x%1/jp.tarnix.Manager.png").arg(size);
    const QImage expected = QImage(drawn).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(expected.isNull()) << drawn.toStdString();
    EXPECT_EQ(icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              expected)
        << size;
  }
}

// The real button hands the selected card to the system and shows the answer.
TEST_F(WindowTest, TheEjectButtonHandsTheCardOverAndSaysItCanBePulled) {
  InsertCard();
  // The card's volume is moved into the host volume list, so the card is known by its host mount
  // point; the ejector must receive exactly that host root.
  platform::Volume volume = *platform.volumes.Find(card->letter());
  platform.volumes.Detach(card->letter());
  platform.volumes.ReplaceHostVolumes({{card->letter(), volume}});
  Start();
  QWidget* eject = Widget("btnEjectCard");
  EXPECT_EQ(eject->geometry(), QRect(420, 481, 110, 23));
  EXPECT_TRUE(eject->isVisible());
  QTest::mouseClick(eject, Qt::LeftButton);
  EXPECT_EQ(platform.card_ejector.mount_points, std::vector<std::string>{volume.host_root});
  ASSERT_EQ(platform.message_box.shown.size(), 1u);
  EXPECT_EQ(platform.message_box.shown[0].Text(), u"カードを取り外せます。");
}

TEST_F(WindowTest, MenuButtonsWithoutACardShowTheNoticeAndStay) {
  Start();
  // The message list is cleared before each button, so exactly one notice per click is checked;
  // page 0 is the menu page, whose widget is named Default.
  for (const char* button :
       {"btnDestination", "btnEditBookmark", "btnEditUserPoint", "btnSetGPS", "btnSetFirm", "btnSetNavi"}) {
    platform.message_box.shown.clear();
    QTest::mouseClick(Widget(button), Qt::LeftButton);
    ASSERT_EQ(platform.message_box.shown.size(), 1u) << button;
    EXPECT_EQ(platform.message_box.shown[0].Text(), u"SDカードを挿入してください。");
    EXPECT_EQ(platform.message_box.shown[0].caption, "");
    EXPECT_EQ(platform.message_box.shown[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(window->nbMainMenu->PageIndex(), 0) << button;
    EXPECT_TRUE(PageShown("Default"));
  }
}

TEST_F(WindowTest, WithACardAMenuButtonOpensItsPageAndTheReturnButtonComesBack) {
  InsertCard();
  Start();
  QTest::mouseClick(Widget("btnDestination"), Qt::LeftButton);
  EXPECT_TRUE(platform.message_box.shown.empty());
  EXPECT_EQ(window->nbMainMenu->PageIndex(), 1);
  EXPECT_TRUE(PageShown("nbDestination"));
  EXPECT_FALSE(PageShown("Default"));
  QTest::mouseClick(Widget("btnGoManu"), Qt::LeftButton);
  EXPECT_TRUE(PageShown("Default"));
  EXPECT_FALSE(PageShown("nbDestination"));
}

TEST_F(WindowTest, ACharacterTypedIntoTheDriveSelectorNeverAppears) {
  InsertCard();
  Start();
  auto* drive = qobject_cast<QComboBox*>(Widget("ComboBoxDrive"));
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->currentText(), QStringLiteral("E:"));
  // Typing G and then Backspace into the combo's editable line must leave E: selected, both in the
  // Qt widget and in the control the page reads.
  QTest::mouseClick(drive->lineEdit(), Qt::LeftButton);
  QTest::keyClicks(drive->lineEdit(), "G");
  QTest::keyClick(drive->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(drive->currentText(), QStringLiteral("E:"));
  EXPECT_EQ(window->ComboBoxDrive->Text(), u"E:");
}

TEST_F(WindowTest, ClicksAndDragsOnEveryListHeaderChangeNothing) {
  InsertCard();
  Start();
  // open names the menu button that brings up the list's page; null means the list sits on the
  // page the previous case already opened.
  struct Case {
    const char* list;
    const char* open;
  } cases[] = {{"lvDes", "btnDestination"},
               {"lvPass", nullptr},
               {"lvFav", "btnEditBookmark"},
               {"lvFavList", nullptr},
               {"lvUser", "btnEditUserPoint"}};
  for (const Case& c : cases) {
    if (c.open != nullptr) {
      // Page 0 is set directly, so each menu button is clicked from the menu page.
      window->nbMainMenu->SetPageIndex(0);
      QTest::mouseClick(Widget(c.open), Qt::LeftButton);
    }
    auto* list = qobject_cast<ListWidget*>(Widget(c.list));
    ASSERT_NE(list, nullptr) << c.list;
    ui::ListView& model = list->Model();
    ASSERT_GT(model.ColumnCount(), 1) << c.list;
    std::vector<int> widths;
    for (int column = 0; column < model.ColumnCount(); ++column) widths.push_back(model.ColumnWidth(column));
    QWidget* client = list->Client();
    // A point on the left edge of column 1, 8 pixels down, on the border between columns 0 and 1.
    const QPoint border(model.ColumnLeft(1), 8);
    QTest::mousePress(client, Qt::LeftButton, {}, border);
    // The drag is sent as a raw move event with the left button held: press at the border, move 25
    // pixels right, release there. A hover back at the border must not show the split cursor.
    QMouseEvent drag(QEvent::MouseMove, QPointF(border + QPoint(25, 0)),
                     client->mapToGlobal(QPointF(border + QPoint(25, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(client, &drag);
    QTest::mouseRelease(client, Qt::LeftButton, {}, border + QPoint(25, 0));
    QMouseEvent hover(QEvent::MouseMove, QPointF(border), client->mapToGlobal(QPointF(border)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(client, &hover);
    EXPECT_NE(client->cursor().shape(), Qt::SplitHCursor) << c.list;
    // Every column must keep the width it had before the press.
    for (int column = 0; column < model.ColumnCount(); ++column) {
      EXPECT_EQ(model.ColumnWidth(column), widths[column]) << c.list << " column " << column;
    }
  }
}

// Pixels that differ clearly between two pictures of the same size.
int DifferentPixels(const QImage& a, const QImage& b) {
  // Counts pixels whose grey levels differ by more than 96 of 255: grey 200 against 90 differs by
  // 110 and counts, 200 against 120 differs by 80 and does not. b must be at least as large as a.
  int different = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96) ++different;
    }
  }
  return different;
}

int InkPixels(const QImage& image) {
  // Dark pixels, with grey below 128, are taken as drawn text.
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  }
  return ink;
}

// The caption of a title label must be drawn in a face that holds its characters and look
// like that text drawn by hand: a blank label or boxes instead of glyphs fail.
void ExpectJapaneseCaption(QWidget* widget, const QString& caption) {
  auto* label = qobject_cast<QLabel*>(widget);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), caption);
  // QRawFont resolves the label's font to one concrete face, so supportsCharacter reports whether
  // that face has a glyph for each character.
  const QRawFont face = QRawFont::fromFont(label->font());
  for (QChar c : caption)
    EXPECT_TRUE(face.supportsCharacter(c)) << "no glyph for U+" << std::hex << int(c.unicode());
  const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage expected(shown.size(), QImage::Format_RGB32);
  // The background is taken from the bottom-right pixel of the grab; the caption is then drawn
  // over it in black, with the label's font and alignment.
  expected.fill(shown.pixel(shown.width() - 1, shown.height() - 1));
  {
    QPainter painter(&expected);
    painter.setFont(label->font());
    painter.setPen(Qt::black);
    painter.drawText(expected.rect(), int(label->alignment()), caption);
  }
  // More than 40 dark pixels rule out a blank label. Fewer than 2% differing pixels ties the label
  // to the hand-drawn text; for a 500 by 20 label that is under 200 pixels.
  EXPECT_GT(InkPixels(shown), 40);
  EXPECT_LT(DifferentPixels(shown, expected), shown.width() * shown.height() / 50);
  // A row of empty squares, one per character and one line height apart, imitates missing-glyph
  // boxes; the label must differ from it by more than a quarter of its own ink.
  QImage boxes(shown.size(), QImage::Format_RGB32);
  boxes.fill(Qt::white);
  {
    QPainter painter(&boxes);
    painter.setPen(Qt::black);
    const int height = QFontMetrics(label->font()).height();
    for (int i = 0; i < caption.size(); ++i) painter.drawRect(1 + i * height, 2, height - 4, height - 4);
  }
  EXPECT_GT(DifferentPixels(shown, boxes), InkPixels(shown) / 4);
}

// Each menu button shows its own drawing, pixel for pixel.
TEST_F(WindowTest, MenuButtonsShowTheirDrawings) {
  Start();
  const struct {
    const char* button;
    const char* drawing;
  } cases[] = {{"btnDestination", "destination"},   {"btnEditBookmark", "favorites"},
               {"btnEditUserPoint", "user_points"}, {"btnSetGPS", "gps_data"},
               {"btnSetFirm", "firmware"},          {"btnSetNavi", "navi_software"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    auto* button = qobject_cast<FlatButton*>(Widget(c.button));
    ASSERT_NE(button, nullptr);
    const QImage expected =
        QImage(QStringLiteral(TARNIX_SOURCE_DIR "/ui/qt/images/%1.png").arg(QString::fromLatin1(c.drawing)))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The drawing's size is checked first, so a missing or wrong file fails here with a clear
    // reason and not as a pixel mismatch.
    ASSERT_EQ(expected.size(), QSize(339, 118));
    EXPECT_EQ(button->Picture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
  }
}

TEST_F(WindowTest, RenderedPagesAreNotBlankAndShowTheirJapaneseCaptions) {
  InsertCard();
  Start();
  QApplication::processEvents();
  const QImage menu = binding->Window().grab().toImage();
  ASSERT_EQ(menu.size(), QSize(798, 564));
  // Both corners are sampled from the window's own rendering, not from the screen, after pending
  // events have been processed.
  EXPECT_EQ(QColor(menu.pixel(5, 5)), QColor(0, 0, 128));      // the navy bar
  EXPECT_EQ(QColor(menu.pixel(400, 100)), QColor(Qt::white));  // the page
  const QRect picture = Widget("btnDestination")->geometry();
  EXPECT_NE(QColor(menu.pixel(picture.center())), QColor(Qt::white));  // the menu picture is drawn
  ExpectJapaneseCaption(Widget("lblMenu"), QStringLiteral("メインメニュー"));

  QTest::mouseClick(Widget("btnDestination"), Qt::LeftButton);
  QApplication::processEvents();
  const QImage destination = binding->Window().grab().toImage();
  EXPECT_EQ(QColor(destination.pixel(5, 5)), QColor(0, 0, 128));
  // More than 1000 changed pixels shows that the destination page was painted in place of the
  // menu, not only the bar.
  EXPECT_GT(DifferentPixels(menu, destination), 1000);
  ExpectJapaneseCaption(Widget("lblDes"), QStringLiteral("目的地、経由地の設定"));
}

}  // namespace
}  // namespace ui_qt
