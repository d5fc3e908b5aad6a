#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// What plays after the video on display, in the local player or on a cast receiver: the next
// episode when the screen that played the video knows one, and the card that counts down to it
// once the video has reached its end. The screen that plays a video offers its next episode;
// a new video, a closed player or the offering screen going away withdraws the offer.
// Not final: QML's registration derives from a default-constructible type.
class UpNext : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpNext)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the shell")

    // A next episode exists for the video on display (what a media remote's "next" plays).
    Q_PROPERTY(bool available READ available NOTIFY availableChanged FINAL)
    Q_PROPERTY(QString nextName READ nextName NOTIFY availableChanged FINAL)
    // The card: up while it counts down, with its heading ("الحلقة التالية خلال 10") and buttons.
    Q_PROPERTY(bool cardShown READ cardShown NOTIFY cardChanged FINAL)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString cardText READ cardText NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString playNowTitle READ playNowTitle CONSTANT FINAL)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT FINAL)

public:
    explicit UpNext(QObject* parent = nullptr);
    ~UpNext() override;

    struct Offer {
        QString name; // the next episode's name
        // Asked when the video ends: whether the card counts down (the autoplay switch).
        std::function<bool()> countsDown;
        // Plays the next episode; the offer is gone by then.
        std::function<void()> play;
    };
    // The video on display is `owner`'s, with its next episode when it knows one (withdrawn
    // when `owner` goes). An owner may offer again while its video is on display.
    void offer(QObject* owner, std::optional<Offer> offer);
    // Whose video is on display (null after a clear).
    [[nodiscard]] const QObject* owner() const { return m_owner; }
    // Nothing on display, or a video nobody offers for: no next episode; the card goes.
    void clear();
    // The video on display reached its end: the card counts down when there is a next episode
    // and the switch allows it.
    Q_INVOKABLE void videoEnded();

    [[nodiscard]] bool available() const { return m_offer.has_value(); }
    [[nodiscard]] QString nextName() const { return m_offer ? m_offer->name : QString(); }
    [[nodiscard]] bool cardShown() const { return m_secondsLeft > 0; }
    [[nodiscard]] int secondsLeft() const { return m_secondsLeft; }
    [[nodiscard]] QString cardText() const;
    [[nodiscard]] static QString playNowTitle();
    [[nodiscard]] static QString cancelTitle();

    // Plays the next episode now (the card's "تشغيل الآن", the countdown's end, a remote's "next").
    Q_INVOKABLE void playNext();
    // The card goes; the next episode stays available.
    Q_INVOKABLE void cancel();

    static constexpr int kCountdownSeconds = 10;
    // Tests count faster; the steps stay the same.
    void setTickInterval(int milliseconds) { m_tick.setInterval(milliseconds); }

signals:
    void availableChanged();
    void cardChanged();
    // The next episode is about to be played: whatever shows the ended video makes way.
    void starting();

private:
    void tick();
    void setSecondsLeft(int seconds);

    std::optional<Offer> m_offer;
    QPointer<QObject> m_owner;
    QMetaObject::Connection m_ownerGone;
    int m_secondsLeft = 0;
    QTimer m_tick;
};
