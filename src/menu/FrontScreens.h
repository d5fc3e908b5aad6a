#pragma once

#include <QList>
#include <QString>

// The seven screens the side menu switches between, in the order the tour visits them; the first
// is the home feed the client starts with. Their identifiers are registered with the screen
// factory like every other screen's (app/ScreenRegistry.cpp).
struct FrontScreen {
    QString identifier;
    QString title;
};

[[nodiscard]] const QList<FrontScreen>& frontScreens();
[[nodiscard]] inline QString homeScreenIdentifier()
{
    return frontScreens().first().identifier;
}
