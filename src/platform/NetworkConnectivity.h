#pragma once

#include "platform/Connectivity.h"

// `connected` on the real network: false only when the device has no network at all.
//
// On Linux the snapshot is the kernel's routing table, read at each check: connected while some
// route goes out through an interface whose link is up. Elsewhere, or where the table cannot be
// read, it is the platform's reachability backend, loaded at the first check. Where no backend
// can be loaded or it cannot tell, the network counts as reachable: refusing every request on a
// machine that is in fact online would be worse than letting a request fail and show its
// connection error.
class NetworkConnectivity final : public Connectivity {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetworkConnectivity)

public:
    explicit NetworkConnectivity(QObject* parent = nullptr);

    [[nodiscard]] bool isConnected() const override;

private:
    [[nodiscard]] static bool backendReachable();
};
