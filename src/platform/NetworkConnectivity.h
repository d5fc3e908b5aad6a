#pragma once

#include "platform/Connectivity.h"

// `connected` on the real network, through the platform's reachability backend: false only when
// the device has no network at all. Where no backend can be loaded (a desktop without one) or the
// backend cannot tell, the network counts as reachable: refusing every request on a machine that
// is in fact online would be worse than letting a request fail and show its connection error.
class NetworkConnectivity final : public Connectivity {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetworkConnectivity)

public:
    explicit NetworkConnectivity(QObject* parent = nullptr);

    [[nodiscard]] bool isConnected() const override;
    // The name of the loaded backend ("glib", "networkmanager", ...), or empty when none loaded.
    [[nodiscard]] QString backendName() const;
};
