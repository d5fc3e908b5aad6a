/*
 * Builds screens by identifier from a table of makers. Registration through add or addPlaceholder
 * has to come before create, which makes the screen from the shared context and then gives it its
 * identifier and inputs.
 */
#include "app/ui/ScreenFactory.h"

#include "app/PlaceholderScreen.h"
#include "app/ui/Screen.h"
#include "app/ui/ScreenContext.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFactory, "tavlora.screen")

ScreenFactory::ScreenFactory(const ScreenContext* context)
    : m_context(context)
{
}

void ScreenFactory::add(const QString& identifier, Maker make)
{
    // Registering an identifier again replaces its earlier maker.
    m_makers.insert(identifier, std::move(make));
}

void ScreenFactory::addPlaceholder(const QString& identifier, const QString& title, Screen::Routes routes)
{
    // Title and routes are captured by value, because the maker runs long after this call has
    // returned.
    add(identifier, [title, routes](const ScreenContext& context) {
        auto screen = std::make_unique<PlaceholderScreen>(context);
        screen->setTitle(title);
        screen->listenTo(routes);
        return screen;
    });
}

std::unique_ptr<Screen> ScreenFactory::create(const QString& identifier, const QVariantMap& inputs) const
{
    const auto it = m_makers.find(identifier);
    if (it == m_makers.end()) {
        // An unknown identifier is logged and yields null, which the caller has to expect.
        qCWarning(lcFactory) << "no screen registered as" << identifier;
        return nullptr;
    }
    std::unique_ptr<Screen> screen = (*it)(*m_context);
    screen->setIdentifier(identifier);
    // Inputs are set before the screen is handed out, so they are in place when its first
    // appearance runs onLoad.
    screen->setInputs(inputs);
    return screen;
}
