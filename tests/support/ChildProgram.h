#pragma once

#include <QProcessEnvironment>

#include <string>

// Some things are decided once per program, such as a library looked up the first time it is
// needed. A test of the other answer runs itself again in a fresh copy of its test program:
//
//     if (inChildProgram()) { ...the checks...; return; }
//     EXPECT_TRUE(passesInChildProgram({ { "TAVLORA_X_LIBRARY", missing } }, &output)) << output;

// True inside the copy started by passesInChildProgram.
[[nodiscard]] bool inChildProgram();

// Runs the current test alone in a fresh copy of this program, with `variables` added to the
// environment; true when it passed there. Its output goes to `output`.
[[nodiscard]] bool passesInChildProgram(
    const QList<std::pair<QString, QString>>& variables, std::string* output);
