#pragma once

#include <QLoggingCategory>

// Library failures never reach the user; this is where they are told.
Q_DECLARE_LOGGING_CATEGORY(lcLibrary)
