#pragma once

#include "platform/CastSender.h"

#include <QList>

// The cast sender of the tests: a session opens and closes when the test says so, and every
// media load and device-chooser request is kept.
class FakeCastSender final : public CastSender {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeCastSender)

public:
    using CastSender::CastSender;

    void setup(const QString& receiverAppId) override { m_receiverAppId = receiverAppId; }
    [[nodiscard]] bool hasSession() const override { return m_session; }
    void loadMedia(const CastMediaInformation& media) override
    {
        if (m_session)
            loaded.append(media);
    }
    bool showDeviceChooser() override
    {
        ++choosersShown;
        return receiversFound;
    }

    void setSession(bool open)
    {
        m_session = open;
        emit sessionChanged(open);
    }

    QList<CastMediaInformation> loaded;
    int choosersShown = 0;
    bool receiversFound = false;

private:
    QString m_receiverAppId;
    bool m_session = false;
};
