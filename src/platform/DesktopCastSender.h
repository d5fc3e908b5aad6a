#pragma once

#include "platform/CastSender.h"

// Desktop finds no receivers: set-up is remembered and no session ever opens.
class DesktopCastSender final : public CastSender {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopCastSender)

public:
    using CastSender::CastSender;

    void setup(const QString& receiverAppId) override { m_receiverAppId = receiverAppId; }
    [[nodiscard]] bool hasSession() const override { return false; }
    void loadMedia(const CastMediaInformation& /*media*/) override { }
    bool showDeviceChooser() override { return false; }

    [[nodiscard]] QString receiverAppId() const { return m_receiverAppId; }

private:
    QString m_receiverAppId;
};
