#pragma once

#include <QString>

class Tour;

// The demo account of the reference server's demo data, which the tour signs in with unless
// told otherwise (--tour-email, --tour-password).
inline const QString kTourEmail = QStringLiteral("guest@tavlora.test");
inline const QString kTourPassword = QStringLiteral("tavlora-demo");

// The sign-in screen, a refused sign-in, a sign-in with the demo account, the side menu with the
// account's picture, the sign-up screen. Signs out again at the end.
void addAccountTourSteps(Tour& tour);
