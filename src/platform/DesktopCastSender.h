#pragma once

#include "platform/CastSender.h"
#include "platform/cast/CastChannel.h"
#include "platform/cast/CastSession.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CastDiscovery;

// The desktop's cast sender: receivers named by address in the configuration and those found
// on the local network, a chooser to connect to one, the session with it, and the state the
// expanded controls draw. Every fault ends the session and is reported once, in words, by
// faulted(); playback then goes to the local player again.
// Not final: QML's registration derives from a default-constructible type.
class DesktopCastSender : public CastSender {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopCastSender)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application")

    // The receivers to choose from: name, address, state ("" | "connecting" | "connected") and
    // the text of the row's button for that state.
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged FINAL)
    Q_PROPERTY(bool chooserOpen READ chooserOpen NOTIFY chooserOpenChanged FINAL)
    // The local network is being searched.
    Q_PROPERTY(bool searching READ searching NOTIFY devicesChanged FINAL)
    // "" | "connecting" | "connected", and the receiver's name.
    Q_PROPERTY(QString sessionState READ sessionState NOTIFY sessionStateChanged FINAL)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY sessionStateChanged FINAL)
    // The expanded controls, and what they show.
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY controlsShownChanged FINAL)
    Q_PROPERTY(QString mediaTitle READ mediaTitle NOTIFY mediaChanged FINAL)
    Q_PROPERTY(QString mediaSubtitle READ mediaSubtitle NOTIFY mediaChanged FINAL)
    Q_PROPERTY(QUrl mediaImage READ mediaImage NOTIFY mediaChanged FINAL)
    Q_PROPERTY(QString playerState READ playerState NOTIFY mediaStatusChanged FINAL)
    Q_PROPERTY(bool paused READ paused NOTIFY mediaStatusChanged FINAL)
    Q_PROPERTY(bool buffering READ buffering NOTIFY mediaStatusChanged FINAL)
    Q_PROPERTY(double position READ position NOTIFY positionChanged FINAL)
    Q_PROPERTY(double duration READ duration NOTIFY mediaStatusChanged FINAL)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged FINAL)
    Q_PROPERTY(bool muted READ muted NOTIFY volumeChanged FINAL)
    // The overlay's texts: the line naming the receiver of the session, then the fixed ones.
    Q_PROPERTY(QString castingToText READ castingToText NOTIFY sessionStateChanged FINAL)
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT FINAL)
    Q_PROPERTY(QString disconnectTitle READ disconnectTitle CONSTANT FINAL)
    Q_PROPERTY(QString chooserTitle READ chooserTitle CONSTANT FINAL)
    Q_PROPERTY(QString searchingText READ searchingText CONSTANT FINAL)
    Q_PROPERTY(QString noDevicesText READ noDevicesText CONSTANT FINAL)
    Q_PROPERTY(QString closeTitle READ closeTitle CONSTANT FINAL)
    Q_PROPERTY(QString controlsTitle READ controlsTitle CONSTANT FINAL)

public:
    static constexpr quint16 kDefaultPort = 8009;

    struct Device {
        QString key;
        QString name;
        QString host;
        quint16 port = kDefaultPort;
        bool configured = false;
    };

    explicit DesktopCastSender(QObject* parent = nullptr);
    ~DesktopCastSender() override;

    // Receivers named in the configuration, each "host[:port]"; listed whatever discovery finds.
    void setConfiguredDevices(const QStringList& addresses);
    // The local network's discovery, run only while the chooser is open.
    void setDiscovery(std::unique_ptr<CastDiscovery> discovery);
    // Tests and the tour shorten the heartbeat and the limits.
    void setTiming(CastChannel::Timing timing) { m_timing = timing; }

    // CastSender.
    void setup(const QString& receiverAppId) override { m_receiverAppId = receiverAppId; }
    [[nodiscard]] bool hasSession() const override;
    void loadMedia(const CastMediaInformation& media) override;
    bool showDeviceChooser() override;

    [[nodiscard]] QString receiverAppId() const { return m_receiverAppId; }
    [[nodiscard]] const QList<Device>& deviceList() const { return m_devices; }
    [[nodiscard]] QVariantList devices() const;
    [[nodiscard]] bool chooserOpen() const { return m_chooserOpen; }
    [[nodiscard]] bool searching() const { return m_searching; }
    [[nodiscard]] QString sessionState() const;
    [[nodiscard]] QString deviceName() const { return m_sessionDevice.name; }
    [[nodiscard]] bool controlsShown() const { return m_controlsShown; }
    [[nodiscard]] QString mediaTitle() const { return m_media.title; }
    [[nodiscard]] QString mediaSubtitle() const { return m_media.subtitle; }
    [[nodiscard]] QUrl mediaImage() const { return m_media.image; }
    [[nodiscard]] QString playerState() const;
    [[nodiscard]] bool paused() const { return playerState() == QLatin1String("PAUSED"); }
    [[nodiscard]] bool buffering() const { return playerState() == QLatin1String("BUFFERING"); }
    [[nodiscard]] double position() const;
    [[nodiscard]] double duration() const;
    [[nodiscard]] double volume() const;
    [[nodiscard]] bool muted() const;
    [[nodiscard]] QString castingToText() const;
    [[nodiscard]] static QString loadingText();
    [[nodiscard]] static QString disconnectTitle();
    [[nodiscard]] static QString chooserTitle();
    [[nodiscard]] static QString searchingText();
    [[nodiscard]] static QString noDevicesText();
    [[nodiscard]] static QString closeTitle();
    [[nodiscard]] static QString controlsTitle();

    // The chooser's and the controls' actions.
    Q_INVOKABLE void connectDevice(int index);
    Q_INVOKABLE void disconnectDevice();
    Q_INVOKABLE void closeChooser();
    Q_INVOKABLE void showControls();
    Q_INVOKABLE void hideControls();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void setVolume(double level);
    Q_INVOKABLE void setMuted(bool muted);
    Q_INVOKABLE void stopMedia();

    // What the user is told when a session ends by `fault`.
    [[nodiscard]] static QString faultText(CastSession::Fault fault);

signals:
    void devicesChanged();
    void chooserOpenChanged();
    void sessionStateChanged();
    void controlsShownChanged();
    void mediaChanged();
    void mediaStatusChanged();
    void positionChanged();
    void volumeChanged();
    // The session ended by a fault; `message` says so to the user.
    void faulted(const QString& message);
    // The receiver was asked to go to `seconds` (it reports no landing of its own).
    void seekRequested(double seconds);

private:
    void setChooserOpen(bool open);
    void setControlsShown(bool shown);
    void endSession();
    // A status that says the media played to its end is reported once.
    void reportFinished();
    void onDiscovered(const QString& key, const QString& name, const QString& host, quint16 port);
    void onLost(const QString& key);

    QString m_receiverAppId;
    CastChannel::Timing m_timing;
    QList<Device> m_devices;
    std::unique_ptr<CastDiscovery> m_discovery;
    bool m_chooserOpen = false;
    bool m_searching = false;
    std::unique_ptr<CastSession> m_session;
    Device m_sessionDevice;
    bool m_announced = false; // sessionChanged(true) was emitted for the session
    bool m_controlsShown = false;
    CastMediaInformation m_media;
    // The media session whose end was reported (-1: none).
    qint64 m_finishedMedia = -1;
    QTimer m_positionTick;
};
