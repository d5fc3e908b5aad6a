#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// What a receiver is asked to play: the cast media protocol's fields for one video.
struct CastMediaInformation {
    enum class StreamType { None = 0, Buffered = 1, Live = 2 };
    enum class MetadataType { Generic = 0, Movie = 1 };

    QString contentId; // the video URL
    StreamType streamType = StreamType::Buffered;
    QString contentType;
    MetadataType metadataType = MetadataType::Movie;
    QString title;
    QString subtitle;
    // One image, with the size it is declared to have.
    QUrl image;
    int imageWidth = 0;
    int imageHeight = 0;
    double streamDuration = 0;

    friend bool operator==(const CastMediaInformation&, const CastMediaInformation&) = default;
};

// The cast sender: finds receivers running our receiver application and holds the session that
// playback sends media to.
class CastSender : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~CastSender() override = default;

    // Starts discovery of receivers that run `receiverAppId`; the sender's own log is discarded
    // and the expanded controls are the default media controls.
    virtual void setup(const QString& receiverAppId) = 0;
    // A session with a receiver is open: playback goes there instead of the local player.
    [[nodiscard]] virtual bool hasSession() const = 0;
    // Loads the media into the open session and presents the expanded media controls; does
    // nothing without a session.
    virtual void loadMedia(const CastMediaInformation& media) = 0;
    // The cast button: offers the receivers found so far to connect to. False when there are
    // none, so nothing was shown.
    virtual bool showDeviceChooser() = 0;

signals:
    void sessionChanged(bool open);
    // The receiver played the media of the session to its end (once for each load).
    void mediaFinished();
};
