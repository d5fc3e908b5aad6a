#pragma once

#include "app/ui/Screen.h"

#include <QStringList>

// Stands in for a screen that is not built yet: its view shows the title and every input the
// screen was opened with, so navigation can be followed end to end before the screen exists.
// It takes the inputs the real screen will declare and answers the routes it will answer.
class PlaceholderScreen final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceholderScreen)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the ScreenFactory")

    // "name: value" lines, sorted by name.
    Q_PROPERTY(QStringList inputLines READ inputLines CONSTANT)

public:
    PlaceholderScreen(const ScreenContext& context, const QString& title, Routes routes,
        QStringList inputNames, QObject* parent = nullptr);

    [[nodiscard]] QUrl viewUrl() const override { return moduleUrl(QStringLiteral("Placeholder.qml")); }
    [[nodiscard]] QStringList inputLines() const;
    [[nodiscard]] QStringList inputNames() const override { return m_inputNames; }
    [[nodiscard]] QStringList requiredInputNames() const override { return {}; }

    void receiveEPNotification(const QVariantMap& info) override;
    void receiveNewsNotification(const QVariantMap& info) override;

private:
    QStringList m_inputNames;
};
