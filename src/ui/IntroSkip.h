#pragma once

#include "platform/MpvPlayer.h"
#include "ui/IntroChapters.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The player's "skip the opening" button and the control that marks where a title's opening
// ends. Chapters named as an opening or an ending offer a skip to their end; a video without an
// opening chapter offers the skip while it is before the intro length marked for its title, and
// the control that marks it (the position then, at most five minutes in). The screen that plays
// a video says which title's intro length applies and how a new one is kept.
// Not final: QML's registration derives from a default-constructible type.
class IntroSkip : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IntroSkip)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the shell")

    // The player on display; the player view sets it.
    Q_PROPERTY(MpvPlayer* player READ player WRITE setPlayer NOTIFY playerChanged FINAL)
    Q_PROPERTY(bool skipShown READ skipShown NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString skipText READ skipText NOTIFY stateChanged FINAL) // "تخطي المقدمة" | "تخطي الخاتمة"
    Q_PROPERTY(bool markShown READ markShown NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString markTitle READ markTitle CONSTANT FINAL) // "هنا تنتهي المقدمة"

public:
    explicit IntroSkip(QObject* parent = nullptr);
    ~IntroSkip() override;

    // The title of the video on display: its intro length (0: none marked) and how a new one
    // is kept. A new video forgets it until its screen says again.
    struct Title {
        double introLength = 0;
        std::function<void(double seconds)> remember;
    };
    void setTitle(std::optional<Title> title);

    // The intro length that applies to the video on display (0: none).
    [[nodiscard]] double introLength() const { return m_title ? m_title->introLength : 0; }
    [[nodiscard]] MpvPlayer* player() const { return m_player; }
    void setPlayer(MpvPlayer* player);
    [[nodiscard]] bool skipShown() const { return m_skip.has_value(); }
    [[nodiscard]] QString skipText() const;
    [[nodiscard]] bool markShown() const { return m_markShown; }
    [[nodiscard]] static QString markTitle();

    // To the end of the opening or ending the video is in.
    Q_INVOKABLE void skip();
    // The opening ends here: the position (at most five minutes) becomes the title's intro length.
    Q_INVOKABLE void markIntroEnd();

    static constexpr double kLongestIntro = 300; // seconds

signals:
    void playerChanged();
    void stateChanged();

private:
    void update();

    QPointer<MpvPlayer> m_player;
    std::optional<Title> m_title;
    std::optional<introchapters::Skip> m_skip;
    bool m_markShown = false;
};
