#pragma once

#include "ui/Screen.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>
#include <memory>

// Creates screen controllers by their screen identifier ("AnimeDetails", "EPDetails"...), hands
// each the shared context and sets its inputs. Which class answers which identifier is written
// down in one place, the app's ScreenRegistry.cpp (`registerScreens`).
class ScreenFactory final {
    Q_DISABLE_COPY_MOVE(ScreenFactory)

public:
    using Maker = std::function<std::unique_ptr<Screen>(const ScreenContext&)>;

    // `context` must outlive the factory; it is read at each creation, so a test may change it.
    explicit ScreenFactory(const ScreenContext* context);

    void add(const QString& identifier, Maker make);
    // The usual registration: `T` has a constructor taking `const ScreenContext&`.
    template <class T> void add(const QString& identifier)
    {
        add(identifier, [](const ScreenContext& context) { return std::make_unique<T>(context); });
    }

    [[nodiscard]] bool has(const QString& identifier) const { return m_makers.contains(identifier); }
    [[nodiscard]] QStringList identifiers() const { return m_makers.keys(); }
    // The inputs the screen registered as `identifier` cannot be opened without (none for an
    // unknown identifier): for callers that go through every screen, such as the tests.
    [[nodiscard]] QStringList requiredInputs(const QString& identifier) const;
    // Null, and a critical log line, for an identifier nobody registered, an input the screen
    // does not declare (a misspelt name is a fault, never a silent extra property) or a missing
    // required input.
    [[nodiscard]] std::unique_ptr<Screen> create(
        const QString& identifier, const QVariantMap& inputs = {}) const;

private:
    const ScreenContext* m_context;
    QMap<QString, Maker> m_makers;
};
