/*
 * Shows a given title and its inputs as plain text, and hands episode and news notifications to
 * the same opening helpers with its own context.
 */
#include "app/PlaceholderScreen.h"

#include "episode/EpisodeOpening.h"
#include "lists/NewsOpening.h"

PlaceholderScreen::PlaceholderScreen(const ScreenContext& context, const QString& title, Routes routes,
    QStringList inputNames, QObject* parent)
    : Screen(context, parent)
    , m_inputNames(std::move(inputNames))
{
    setTitle(title);
    setRoutes(routes);
}

// QVariantMap iterates in key order, so inputs b=2 and a=1 give "a: 1" and then "b: 2".
QStringList PlaceholderScreen::inputLines() const
{
    QStringList lines;
    const QVariantMap all = inputs();
    for (auto it = all.begin(); it != all.end(); ++it)
        lines.append(it.key() + QStringLiteral(": ") + it.value().toString());
    return lines;
}

void PlaceholderScreen::receiveEPNotification(const QVariantMap& info)
{
    EpisodeOpening::openRouted(*this, context(), info, EpisodeOpening::Picture::Included);
}

void PlaceholderScreen::receiveNewsNotification(const QVariantMap& info)
{
    NewsOpening::openRouted(*this, context(), info);
}
