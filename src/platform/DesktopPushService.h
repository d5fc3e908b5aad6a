#pragma once

#include "platform/PushService.h"

// Desktop has no push service: registration is accepted and never yields a token. Its delivery is
// the client's own: the new episodes it found and announced through the desktop's notifications,
// and the notification payloads a start hands over (`--notify`), come in through open().
// The badge number is only remembered.
class DesktopPushService final : public PushService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopPushService)

public:
    using PushService::PushService;

    void registerForNotifications() override;
    void setBadgeNumber(int number) override { m_badgeNumber = number; }
    // The user opened this notification payload (`aps` inside).
    void open(const QJsonObject& payload) { emit notificationOpened(payload); }

    [[nodiscard]] bool registered() const { return m_registered; }
    [[nodiscard]] int badgeNumber() const { return m_badgeNumber; }

private:
    bool m_registered = false;
    int m_badgeNumber = 0;
};
