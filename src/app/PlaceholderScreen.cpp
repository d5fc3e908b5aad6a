#include "app/PlaceholderScreen.h"

PlaceholderScreen::PlaceholderScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
{
}

QStringList PlaceholderScreen::inputLines() const
{
    QStringList lines;
    const QVariantMap all = inputs();
    for (auto it = all.begin(); it != all.end(); ++it)
        lines.append(it.key() + QStringLiteral(": ") + it.value().toString());
    return lines;
}
