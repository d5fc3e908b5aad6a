#pragma once

#include "platform/cast/CastDiscovery.h"

#include <memory>

// Receivers announced on the local network by DNS-SD, through the system's Avahi daemon. The
// daemon's client library (loaded by the first start()) runs its own thread while the discovery
// runs; what it finds is handed to this object's thread. Without a daemon or without its client
// library, start() says so and nothing runs.
class AvahiCastDiscovery final : public CastDiscovery {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AvahiCastDiscovery)

public:
    explicit AvahiCastDiscovery(QObject* parent = nullptr);
    ~AvahiCastDiscovery() override;

    bool start() override;
    void stop() override;

    struct Browse;

private:
    std::unique_ptr<Browse> m_browse;
};
