#pragma once

#include <QString>

// Alert texts that many screens show alike, as the tests expect them.
inline const QString kNoConnection = QStringLiteral("لا يوجد اتصال بالانترنت");
inline const QString kConnectionError = QStringLiteral("خطأ في الاتصال");
