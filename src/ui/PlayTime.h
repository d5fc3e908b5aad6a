#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A play position or a duration as the app shows it everywhere (the player's controls, the cast
// remote, the resume question): "m:ss", or "h:mm:ss" from an hour on, in Western digits; a
// negative or unknown time reads as 0. Views call it as `PlayTime.text(seconds)`: a singleton
// that holds nothing, so that one formatter serves C++ and QML.
class PlayTime final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayTime)
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PlayTime(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    Q_INVOKABLE [[nodiscard]] static QString text(double seconds);
};
