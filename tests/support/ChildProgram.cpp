/*
 * Runs the current test again in a second process, chosen by a filter on its own name, and judges
 * it by its exit and printed summary.
 */
#include "ChildProgram.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
constexpr const char* kChildMarker = "TAVLORA_TEST_CHILD_PROGRAM";
} // namespace

bool inChildProgram()
{
    return qEnvironmentVariableIsSet(kChildMarker);
}

bool passesInChildProgram(const QList<std::pair<QString, QString>>& variables, std::string* output)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter
        = QStringLiteral("--gtest_filter=%1.%2")
              .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    // Inserted after the caller's variables so none of them can override it; without the marker
    // the child would start a child of its own.
    environment.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { filter });
    const bool finished = child.waitForFinished(60000);
    *output = child.readAll().toStdString();
    // A run whose filter matches nothing also exits with 0, so the summary must count one passed
    // test.
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output->find("[  PASSED  ] 1 test") != std::string::npos;
}
