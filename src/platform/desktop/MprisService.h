#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class MediaSession;
class MprisPlayerAdaptor;

// The client as a media player of the desktop (media keys, the media widget): the protocol's
// object on the session bus under the well-known name, over a MediaSession. Off, it holds no
// name; on, it takes the name, or an instance name when another process has it.
class MprisService final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MprisService)

public:
    static const QString kServiceName;
    static const QString kObjectPath;

    MprisService(MediaSession& media, const QDBusConnection& bus, QObject* parent = nullptr);
    ~MprisService() override;

    // Takes or gives up the name. Without a session bus it logs once and stays off.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    // The name held, empty while off.
    [[nodiscard]] QString serviceName() const { return m_serviceName; }

signals:
    // The desktop asks for the window, or for the client to quit.
    void raiseRequested();
    void quitRequested();

private:
    bool registerOnBus();
    void unregisterFromBus();

    MediaSession& m_media;
    QDBusConnection m_bus;
    bool m_enabled = false;
    bool m_warned = false;
    QString m_serviceName;
    QObject* m_object = nullptr;
    MprisPlayerAdaptor* m_player = nullptr;
};
