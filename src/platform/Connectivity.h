#pragma once

#include <QObject>

// The reachability snapshot behind `connected`: asked at the moment of use, nothing listens.
class Connectivity : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Connectivity() override = default;

    [[nodiscard]] virtual bool isConnected() const = 0;
};
