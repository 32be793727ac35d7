// The program's icon as the toolkit hands it out: every drawn size, sizes between them, and
// the looks the toolkit derives from it.
#include "ui/qt/program_icon.h"

#include <gtest/gtest.h>

#include <QImage>

namespace ui_qt {
namespace {

QImage Drawn(int size) {
  return QImage(QStringLiteral(TARNIX_SOURCE_DIR "/packaging/icons/hicolor/%1x%1/jp.tarnix.Manager.png")
                    .arg(size))
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ProgramIcon, OffersEveryDrawnSizeAndShrinksBetweenThem) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> drawn = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
  EXPECT_EQ(icon.availableSizes(), drawn);
  const struct { int asked, shown; } cases[] = {{20, 20}, {100, 100}, {512, 256}, {8, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const QPixmap pixmap = icon.pixmap(QSize(c.asked, c.asked));
    EXPECT_EQ(pixmap.size(), QSize(c.shown, c.shown));
  }
  // Past the largest drawing the largest itself, unscaled.
  EXPECT_EQ(icon.pixmap(QSize(512, 512)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            Drawn(256));
}

TEST(ProgramIcon, ADisabledLookIsDerivedFromTheDrawing) {
  const QIcon icon = ProgramIcon();
  const QImage normal =
      icon.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage disabled = icon.pixmap(QSize(48, 48), QIcon::Disabled)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(normal, Drawn(48));
  ASSERT_EQ(disabled.size(), QSize(48, 48));
  EXPECT_NE(disabled, normal);
}

}  // namespace
}  // namespace ui_qt
