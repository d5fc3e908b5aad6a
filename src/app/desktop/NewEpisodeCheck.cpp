#include "app/desktop/NewEpisodeCheck.h"

#include "core/AnnouncedEpisodes.h"
#include "core/LogCategories.h"
#include "core/Preferences.h"
#include "library/LibraryDatabase.h"
#include "platform/DesktopNotifications.h"
#include "platform/ImageLoader.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"

#include <QSet>

const QString NewEpisodeCheck::kActionLabel = QStringLiteral("مشاهدة");

NewEpisodeCheck::NewEpisodeCheck(const Preferences& preferences, const LibraryDatabase& library, Api& api,
    ImageLoader& images, DesktopNotifications& notifications, AnnouncedEpisodes& announced, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_library(library)
    , m_api(api)
    , m_images(images)
    , m_notifications(notifications)
    , m_announced(announced)
{
    connect(
        &m_notifications, &DesktopNotifications::actionInvoked, this, [this](uint id, const QString& token) {
            const auto shown = m_shown.constFind(id);
            if (shown == m_shown.cend())
                return;
            const QJsonObject payload = *shown;
            m_shown.erase(shown);
            emit opened(payload, token);
            emit notificationEnded();
        });
    connect(&m_notifications, &DesktopNotifications::closed, this, [this](uint id) {
        if (m_shown.remove(id))
            emit notificationEnded();
    });
}

void NewEpisodeCheck::run()
{
    if (running())
        return;
    m_pending = 1;
    m_feedFailed = false;
    // A background request: nobody waits, a failure is only logged, and nothing of the answer
    // (server settings, version, message) is kept.
    m_api.send(
        requests::getNewEpAndAnime(m_preferences.cmode(), m_preferences.hiddenMode()), this,
        [this](const QJsonObject& answer) {
            feedAnswered(answer);
            stepDone();
        },
        [this](const QString& reason) {
            qCInfo(lcPush).noquote() << "The new-episode check failed:" << reason;
            m_feedFailed = true;
            stepDone();
        });
}

void NewEpisodeCheck::feedAnswered(const QJsonObject& answer)
{
    const QStringList listed = m_library.allListedTitles();
    const QSet<QString> listedSet(listed.cbegin(), listed.cend());
    QSet<QPair<QString, QString>> seen;
    for (const QJsonValue& value : answer::records(answer, QStringLiteral("result2"))) {
        const QJsonObject record = value.toObject();
        Candidate candidate {
            answer::text(record, QStringLiteral("id")).value_or(QString()),
            answer::text(record, QStringLiteral("name")).value_or(QString()),
            answer::text(record, QStringLiteral("epName")).value_or(QString()),
        };
        if (candidate.animeID.isEmpty() || candidate.epName.isEmpty()
            || !listedSet.contains(candidate.animeID))
            continue;
        const QPair<QString, QString> key { candidate.animeID, candidate.epName };
        if (seen.contains(key) || m_announced.contains(candidate.animeID, candidate.epName))
            continue;
        seen.insert(key);
        lookUp(candidate);
    }
}

void NewEpisodeCheck::lookUp(const Candidate& candidate)
{
    ++m_pending;
    m_api.send(
        requests::getAnimeDetails(candidate.animeID), this,
        [this, candidate](const QJsonObject& answer) {
            const QJsonArray episodes = answer::records(answer, QStringLiteral("result"));
            const auto match
                = std::find_if(episodes.cbegin(), episodes.cend(), [&](const QJsonValue& episode) {
                      return answer::string(episode.toObject(), QStringLiteral("name")) == candidate.epName;
                  });
            if (match != episodes.cend())
                announce(candidate, match->toObject());
            else
                qCInfo(lcPush).noquote()
                    << "No episode" << candidate.epName << "in title" << candidate.animeID;
            stepDone();
        },
        [this](const QString& reason) {
            qCInfo(lcPush).noquote() << "A new episode could not be looked up:" << reason;
            stepDone();
        });
}

void NewEpisodeCheck::announce(const Candidate& candidate, const QJsonObject& episode)
{
    const QString image170 = answer::string(episode, QStringLiteral("image170")).value_or(QString());
    // The push payload of this episode. The video-source fields no answer carries are left out,
    // so the routing tests the five fields it has.
    const QJsonObject payload { { QStringLiteral("aps"),
        QJsonObject {
            { QStringLiteral("type"), QStringLiteral("ep") },
            { QStringLiteral("id"), answer::text(episode, QStringLiteral("id")).value_or(QString()) },
            { QStringLiteral("animeID"), candidate.animeID },
            { QStringLiteral("animeName"), candidate.animeName },
            { QStringLiteral("epName"), candidate.epName },
            { QStringLiteral("image170"), image170 },
        } } };
    // An episode the routing would refuse (one of its five fields empty) is not announced: its
    // notification could open nothing.
    const QJsonObject aps = payload.value(QStringLiteral("aps")).toObject();
    for (auto field = aps.constBegin(); field != aps.constEnd(); ++field) {
        if (field.value().toString().isEmpty()) {
            qCInfo(lcPush).noquote() << "Episode" << candidate.epName << "of" << candidate.animeID
                                     << "not announced: no" << field.key();
            return;
        }
    }
    const QUrl picture(image170);
    if (!picture.isValid() || picture.isRelative()) {
        show(candidate, payload, QString());
        return;
    }
    ++m_pending;
    m_images.fetch(picture, this, [this, candidate, payload](const QUrl& localFile, bool) {
        show(candidate, payload, localFile.toLocalFile());
        stepDone();
    });
}

void NewEpisodeCheck::show(const Candidate& candidate, const QJsonObject& payload, const QString& picture)
{
    ++m_pending;
    m_notifications.show({ candidate.animeName, candidate.epName, picture, kActionLabel }, this,
        [this, candidate, payload](std::optional<uint> id) {
            if (id) {
                // Remembered only once shown: an episode no server showed is tried again.
                m_announced.add(candidate.animeID, candidate.epName);
                m_shown.insert(*id, payload);
            }
            stepDone();
        });
}

void NewEpisodeCheck::stepDone()
{
    if (--m_pending == 0)
        emit finished();
}
