// Every program of the project answers --help and --version, refuses what it does not know
// with one line and exit status 2, and never takes an option for a folder name.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <vector>

#include "tests/support/fake_services.h"

namespace {

// A run that does not finish within the wait, or ends abnormally, keeps exit_code at -1, so it
// fails every expectation of status 0 or 2 instead of passing by accident.
struct Outcome {
  int exit_code = -1;
  QString output;
  QString errors;
};

// Runs the program with the given folder as its working directory, so any file or folder it
// creates lands in the temporary folder the tests later check for emptiness. The offscreen
// platform lets windowed programs start without a display. The wait is 120000 ms; both streams are
// read only after the process has finished.
Outcome RunIn(const QString& folder, const QString& program, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(folder);
  process.start(program, arguments);
  Outcome run;
  // On a timeout or a crash, output and errors stay empty along with exit_code -1.
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return run;
  run.exit_code = process.exitCode();
  run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.errors = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

// name is the exact text the program must print in its usage and version lines; path is the
// executable given by a build macro.
struct Program {
  QString name;
  QString path;
};

// Only programs whose macro is defined are listed, so the list can be empty; the help test asserts
// against that first.
std::vector<Program> Programs() {
  std::vector<Program> programs;
#ifdef TARNIX_MANAGER_PROGRAM
  programs.push_back({QStringLiteral("tarnix-manager"), QStringLiteral(TARNIX_MANAGER_PROGRAM)});
#endif
#ifdef TARNIX_SAMPLE_CARD_PROGRAM
  programs.push_back({QStringLiteral("tarnix-sample-card"), QStringLiteral(TARNIX_SAMPLE_CARD_PROGRAM)});
#endif
#ifdef TARNIX_CARD_PROGRAM
  programs.push_back({QStringLiteral("tarnix-card"), QStringLiteral(TARNIX_CARD_PROGRAM)});
#endif
  return programs;
}

TEST(CommandLine, EveryProgramAnswersHelpAndVersion) {
  ASSERT_FALSE(Programs().empty());
  // Each program gets a fresh folder, so the emptiness check sees only what its own two runs left
  // behind.
  for (const Program& program : Programs()) {
    testing_support::TempFolder folder;
    const QString here = QString::fromStdString(folder.path());
    const Outcome help = RunIn(here, program.path, {QStringLiteral("--help")});
    EXPECT_EQ(help.exit_code, 0) << program.name.toStdString();
    // For example, the help text must begin with "usage: tarnix-card".
    EXPECT_TRUE(help.output.startsWith(QStringLiteral("usage: ") + program.name))
        << help.output.toStdString();
    const Outcome version = RunIn(here, program.path, {QStringLiteral("--version")});
    EXPECT_EQ(version.exit_code, 0) << program.name.toStdString();
    // Standard output must be exactly the name, " 1.0.0" and one newline, with nothing else.
    EXPECT_EQ(version.output, program.name + QStringLiteral(" 1.0.0\n"));
    // Nothing was created where the program ran: no folder named after an option.
    EXPECT_TRUE(QDir(here).isEmpty()) << program.name.toStdString();
  }
}

TEST(CommandLine, AnUnknownOptionIsRefusedWithOneLineAndStatusTwo) {
  // The cases are an unknown long option, an unknown short one, a known option with a value
  // attached, and an unknown option ahead of --help; that last case shows a later --help does not
  // turn the refusal into exit status 0.
  const QStringList lines[] = {
      {QStringLiteral("--frobnicate")},
      {QStringLiteral("-x")},
      {QStringLiteral("--help=yes")},
      {QStringLiteral("--bogus"), QStringLiteral("--help")},
  };
  for (const Program& program : Programs()) {
    for (const QStringList& arguments : lines) {
      testing_support::TempFolder folder;
      const QString here = QString::fromStdString(folder.path());
      const Outcome run = RunIn(here, program.path, arguments);
      const std::string what =
          (program.name + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).toStdString();
      EXPECT_EQ(run.exit_code, 2) << what;
      // The error line must be prefixed with the program's name and ": ".
      EXPECT_TRUE(run.errors.startsWith(program.name + QStringLiteral(": ")))
          << what << ": " << run.errors.toStdString();
      // Exactly one newline means a single error line.
      EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << what << ": " << run.errors.toStdString();
      // Nothing may go to standard output on a refusal, so no usage text is printed there.
      EXPECT_TRUE(run.output.isEmpty()) << what;
      EXPECT_TRUE(QDir(here).isEmpty()) << what;
    }
  }
}

#ifdef TARNIX_SAMPLE_CARD_PROGRAM
// The folder is the one operand; a name that begins with "-" is reached after "--".
TEST(CommandLine, TheSampleCardGoesOnlyIntoTheFolderNamed) {
  // Both runs share one folder, so the emptiness check after the refused runs covers both.
  testing_support::TempFolder folder;
  const QString here = QString::fromStdString(folder.path());
  const QString program = QStringLiteral(TARNIX_SAMPLE_CARD_PROGRAM);
  // No operand and two operands are both refused with status 2.
  for (const QStringList& refused : {QStringList{}, QStringList{QStringLiteral("a"), QStringLiteral("b")}}) {
    const Outcome run = RunIn(here, program, refused);
    EXPECT_EQ(run.exit_code, 2) << refused.join(' ').toStdString();
    EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
  }
  EXPECT_TRUE(QDir(here).isEmpty());
  // "--" ends option parsing, so "--help" becomes the folder operand instead of a request for
  // help.
  const Outcome dashed = RunIn(here, program, {QStringLiteral("--"), QStringLiteral("--help")});
  EXPECT_EQ(dashed.exit_code, 0) << dashed.errors.toStdString();
  // The card layout is written inside a folder literally named "--help".
  EXPECT_TRUE(QFile::exists(here + QStringLiteral("/--help/Navi/Navi.exe")));
}
#endif

}  // namespace
