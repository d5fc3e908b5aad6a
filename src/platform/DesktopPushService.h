#pragma once

#include "platform/PushService.h"

// Desktop has no push service: registration is accepted and never yields a token or payload.
// The badge number is only remembered.
class DesktopPushService final : public PushService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopPushService)

public:
    using PushService::PushService;

    void registerForNotifications() override;
    void setBadgeNumber(int number) override { m_badgeNumber = number; }

    [[nodiscard]] bool registered() const { return m_registered; }
    [[nodiscard]] int badgeNumber() const { return m_badgeNumber; }

private:
    bool m_registered = false;
    int m_badgeNumber = 0;
};
