// The start-up benchmark's exit after the first paint, on a real X server: a window whose
// children cover it is never sent a paint of its own there.
#include "ui/qt/first_paint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

// Exit code the give-up timer hands to exec(); any value other than 0 fails the expectation below,
// so a window whose first paint is never seen fails after 20 seconds instead of hanging the run.
constexpr int kGaveUp = 99;

TEST(X11FirstPaint, QuitsOnceTheWindowIsPainted) {
  // Only the xcb platform gives the real X server behaviour that the covered case depends on.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  const struct {
    const char* what;
    bool covered;
  } cases[] = {{"bare window", false}, {"window covered by an opaque child", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.setFixedSize(798, 564);
    // The child fills the whole 798x564 window with its own background, so on X the window itself
    // gets no paint and only the child is painted.
    if (c.covered) {
      auto* page = new QWidget(&window);
      page->setAutoFillBackground(true);
      page->setGeometry(0, 0, 798, 564);
    }
    // Hooked up before show(), so nothing painted at show time can come before it.
    ui_qt::QuitAfterFirstPaint(window);
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, []() { QCoreApplication::exit(kGaveUp); });
    give_up.start(20000);
    window.show();
    // exec() returns the code passed to exit(): 0 when the first paint ended the loop, kGaveUp
    // when the timer fired first.
    EXPECT_EQ(QApplication::exec(), 0) << "no first paint was seen";
  }
}

#ifdef TARNIX_MANAGER_PROGRAM
TEST(X11FirstPaint, TheProgramReportsItsMemoryAndExitsAtTheMainMenu) {
  QTemporaryDir card;
  ASSERT_TRUE(card.isValid());
  ASSERT_TRUE(QDir(card.path()).mkpath(QStringLiteral("Navi")));
  QFile navi(card.filePath(QStringLiteral("Navi/Navi.exe")));
  ASSERT_TRUE(navi.open(QIODevice::WriteOnly));
  navi.close();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(TARNIX_MANAGER_PROGRAM),
                {QStringLiteral("--card"), card.path(), QStringLiteral("--exit-after-first-paint")});
  // On a timeout the process is killed and reaped before the assertion ends the test.
  const bool finished = program.waitForFinished(60000);
  if (!finished) {
    program.kill();
    program.waitForFinished();
  }
  ASSERT_TRUE(finished) << "still running after a minute";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
  // MultilineOption lets ^ and $ match at every line of the output, so a line such as "first
  // paint: resident 52344 kB" captures 52344.
  const QRegularExpressionMatch report =
      QRegularExpression(QStringLiteral("^first paint: resident (\\d+) kB$"),
                         QRegularExpression::MultilineOption)
          .match(output);
  ASSERT_TRUE(report.hasMatch()) << output.toStdString();
  EXPECT_GT(report.captured(1).toLong(), 0);
}
#endif

}  // namespace
