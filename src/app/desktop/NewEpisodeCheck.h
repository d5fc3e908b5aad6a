#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class AnnouncedEpisodes;
class Api;
class DesktopNotifications;
class ImageLoader;
class LibraryDatabase;
class Preferences;

// One look for new episodes of the user's titles, announced through the desktop's
// notifications. It asks for the home feed (`getNewEpAndAnime`, with `cmode` and `hiddenMode` as
// they are now) and stores nothing from the answer. Each newest-episode record whose title is on
// one of the four lists and that was not announced before is looked up in its title's episode
// list (`getAnimeDetails`, the record whose `name` is the record's `epName`; none: nothing is
// announced) and shown with the title's name, the episode's name, its cached picture and the
// action "مشاهدة". Taking the action gives the push payload of that episode.
class NewEpisodeCheck final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewEpisodeCheck)

public:
    NewEpisodeCheck(const Preferences& preferences, const LibraryDatabase& library, Api& api,
        ImageLoader& images, DesktopNotifications& notifications, AnnouncedEpisodes& announced,
        QObject* parent = nullptr);

    // Starts a check; does nothing while one runs.
    void run();
    [[nodiscard]] bool running() const { return m_pending > 0; }
    // Whether the last check could not get the feed at all.
    [[nodiscard]] bool feedFailed() const { return m_feedFailed; }
    // Notifications shown and neither taken nor closed yet.
    [[nodiscard]] int openNotifications() const { return int(m_shown.size()); }

    static const QString kActionLabel; // "مشاهدة"

    // The record of a title's episode list (a `getAnimeDetails` answer) whose `name` is `epName`.
    [[nodiscard]] static std::optional<QJsonObject> episodeNamed(
        const QJsonObject& details, const QString& epName);
    // The push payload of that episode of that title. The video-source fields no answer carries
    // are left out, so the routing tests the five fields it has.
    [[nodiscard]] static QJsonObject payloadFor(
        const QString& animeID, const QString& animeName, const QString& epName, const QJsonObject& episode);

signals:
    // The check has shown every notification it was going to show.
    void finished();
    // The user took a notification's action: the episode as a push payload (`aps` inside), and
    // the desktop's activation token for the window, when it sent one.
    void opened(const QJsonObject& payload, const QString& activationToken);
    // A notification was taken or closed.
    void notificationEnded();

private:
    struct Candidate {
        QString animeID;
        QString animeName;
        QString epName;
    };
    void feedAnswered(const QJsonObject& answer);
    void lookUp(const Candidate& candidate);
    void announce(const Candidate& candidate, const QJsonObject& episode);
    void show(const Candidate& candidate, const QJsonObject& payload, const QString& picture);
    void stepDone();

    const Preferences& m_preferences;
    const LibraryDatabase& m_library;
    Api& m_api;
    ImageLoader& m_images;
    DesktopNotifications& m_notifications;
    AnnouncedEpisodes& m_announced;
    int m_pending = 0;
    bool m_feedFailed = false;
    QHash<uint, QJsonObject> m_shown; // notification id -> payload
};
