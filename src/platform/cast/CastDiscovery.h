#pragma once

#include <QObject>
#include <QString>

// Finds receivers on the local network while it runs.
class CastDiscovery : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~CastDiscovery() override = default;

    // Starts looking; false when the network's discovery service cannot be reached (then
    // nothing is found). Starting a running discovery does nothing.
    virtual bool start() = 0;
    virtual void stop() = 0;

signals:
    // `key` stays the same for one receiver while it is announced.
    void found(const QString& key, const QString& name, const QString& host, quint16 port);
    void lost(const QString& key);
};
