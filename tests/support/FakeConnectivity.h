#pragma once

#include "platform/Connectivity.h"

// The reachability switch of the tests: `connected` answers whatever the test set, and the
// fake counts how often it was asked, so a test can show that a screen checked first.
class FakeConnectivity final : public Connectivity {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeConnectivity)

public:
    explicit FakeConnectivity(bool connected = true, QObject* parent = nullptr)
        : Connectivity(parent)
        , m_connected(connected)
    {
    }

    [[nodiscard]] bool isConnected() const override
    {
        ++m_asked;
        return m_connected;
    }
    void setConnected(bool connected) { m_connected = connected; }
    [[nodiscard]] int timesAsked() const { return m_asked; }

private:
    bool m_connected;
    mutable int m_asked = 0;
};
