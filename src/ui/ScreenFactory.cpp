/*
 * Maps identifiers to maker functions and turns one into a ready screen: make it with the shared
 * context, name it, then set its inputs. Refused inputs give null, and the unique_ptr destroys the
 * half-prepared screen.
 */
#include "ui/ScreenFactory.h"

#include "core/LogCategories.h"
#include "ui/Screen.h"
#include "ui/ScreenContext.h"

ScreenFactory::ScreenFactory(const ScreenContext* context)
    : m_context(context)
{
}

void ScreenFactory::add(const QString& identifier, Maker make)
{
    // A second registration under the same identifier replaces the first.
    m_makers.insert(identifier, std::move(make));
}

QStringList ScreenFactory::requiredInputs(const QString& identifier) const
{
    const auto it = m_makers.find(identifier);
    // The names come from a live object, so a temporary screen is built, its constructor included,
    // and destroyed at once.
    return it == m_makers.end() ? QStringList() : (*it)(*m_context)->requiredInputNames();
}

std::unique_ptr<Screen> ScreenFactory::create(const QString& identifier, const QVariantMap& inputs) const
{
    const auto it = m_makers.find(identifier);
    if (it == m_makers.end()) {
        qCWarning(lcScreen) << "no screen registered as" << identifier;
        return nullptr;
    }
    std::unique_ptr<Screen> screen = (*it)(*m_context);
    screen->setIdentifier(identifier);
    const QString refused = screen->setInputs(inputs);
    if (!refused.isEmpty()) {
        qCCritical(lcScreen).noquote() << "cannot open" << identifier << "-" << refused;
        return nullptr;
    }
    return screen;
}
