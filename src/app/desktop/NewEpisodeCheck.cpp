/*
 * Runs one check as a tree of asynchronous steps: the feed answer yields candidates, each is
 * looked up in its title's episode list, and a match is announced, after its picture is fetched if
 * it has a usable address. The steps share m_pending, the number still outstanding, and finished()
 * goes out when it drops to zero. Shown notifications live on in m_shown past that point, until
 * the user takes or closes them.
 */
#include "app/desktop/NewEpisodeCheck.h"

#include "core/AnnouncedEpisodes.h"
#include "core/LogCategories.h"
#include "core/NotificationRoute.h"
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
            // Ids that are not in the table are ignored, which covers notifications already taken
            // or closed.
            const auto shown = m_shown.constFind(id);
            if (shown == m_shown.cend())
                return;
            // Copied out because erasing the entry ends the iterator. The entry goes before the
            // signals, so a slot reading openNotifications() no longer counts it; opened()
            // precedes notificationEnded() so that a listener that quits on the latter has already
            // had the payload.
            const QJsonObject payload = *shown;
            m_shown.erase(shown);
            emit opened(payload, token);
            emit notificationEnded();
        });
    connect(&m_notifications, &DesktopNotifications::closed, this, [this](uint id) {
        // When a close follows an action on the same notification, the entry is gone and remove()
        // returns false, so notificationEnded() is emitted once per notification.
        if (m_shown.remove(id))
            emit notificationEnded();
    });
}

void NewEpisodeCheck::run()
{
    if (running())
        return;
    // The 1 stands for the feed request itself. Restarting during a check would overwrite the
    // count of steps still under way, which the guard above prevents.
    m_pending = 1;
    m_feedFailed = false;
    // A background request: nobody waits, a failure is only logged, and nothing of the answer
    // (server settings, version, message) is kept.
    m_api.send(
        requests::getNewEpAndAnime(m_preferences.cmode(), m_preferences.hiddenMode()), this,
        [this](const QJsonObject& answer) {
            // The lookups add themselves to the count before the feed's own step is taken off.
            // With two candidates it goes 1, 3, 2; the other order would reach 0 and announce the
            // end before any lookup started.
            feedAnswered(answer);
            stepDone();
        },
        [this](const QString& reason) {
            qCInfo(lcPush).noquote() << "The new-episode check failed:" << reason;
            // Set for the feed alone: a failed lookup is logged but leaves feedFailed() false.
            m_feedFailed = true;
            stepDone();
        });
}

void NewEpisodeCheck::feedAnswered(const QJsonObject& answer)
{
    const QStringList listed = m_library.allListedTitles();
    const QSet<QString> listedSet(listed.cbegin(), listed.cend());
    // Read once for the whole answer: nothing is added to it until the notifications show.
    const QSet<AnnouncedEpisodes::Entry> announced = m_announced.known();
    QSet<AnnouncedEpisodes::Entry> seen;
    for (const QJsonValue& value : answer::records(answer, QStringLiteral("result2"))) {
        const QJsonObject record = value.toObject();
        Candidate candidate {
            answer::text(record, QStringLiteral("id")).value_or(QString()),
            answer::text(record, QStringLiteral("name")).value_or(QString()),
            answer::text(record, QStringLiteral("epName")).value_or(QString()),
        };
        // A record lacking its title id or episode name can be neither matched nor remembered, so
        // it is skipped along with titles on none of the lists.
        if (candidate.animeID.isEmpty() || candidate.epName.isEmpty()
            || !listedSet.contains(candidate.animeID))
            continue;
        const AnnouncedEpisodes::Entry key { candidate.animeID, candidate.epName };
        // `announced` was read before the loop and does not grow with it, so `seen` is what
        // catches repeats within one answer: two records for title 12 and "Ep 5" lead to one
        // lookup.
        if (seen.contains(key) || announced.contains(key))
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
            // announce() raises the count for any picture fetch or notification before it returns,
            // so the stepDone() below cannot end the check too early.
            if (const std::optional<QJsonObject> episode = episodeNamed(answer, candidate.epName))
                announce(candidate, *episode);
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

std::optional<QJsonObject> NewEpisodeCheck::episodeNamed(const QJsonObject& details, const QString& epName)
{
    for (const QJsonValue& episode : answer::records(details, QStringLiteral("result"))) {
        // The names must be identical, case and spaces included; a record without a name never
        // matches.
        if (answer::string(episode.toObject(), QStringLiteral("name")) == epName)
            return episode.toObject();
    }
    return std::nullopt;
}

QJsonObject NewEpisodeCheck::payloadFor(
    const QString& animeID, const QString& animeName, const QString& epName, const QJsonObject& episode)
{
    // Missing values become empty strings here instead of failing; announce() then tests the
    // result with emptyEpisodeField() before showing anything.
    return { { QStringLiteral("aps"),
        QJsonObject {
            { QStringLiteral("type"), QStringLiteral("ep") },
            { QStringLiteral("id"), answer::text(episode, QStringLiteral("id")).value_or(QString()) },
            { QStringLiteral("animeID"), animeID },
            { QStringLiteral("animeName"), animeName },
            { QStringLiteral("epName"), epName },
            { QStringLiteral("image170"),
                answer::string(episode, QStringLiteral("image170")).value_or(QString()) },
        } } };
}

void NewEpisodeCheck::announce(const Candidate& candidate, const QJsonObject& episode)
{
    const QJsonObject payload = payloadFor(candidate.animeID, candidate.animeName, candidate.epName, episode);
    const QJsonObject aps = payload.value(QStringLiteral("aps")).toObject();
    // An episode the routing would refuse is not announced: its notification could open nothing.
    if (const QString empty = emptyEpisodeField(aps); !empty.isEmpty()) {
        qCInfo(lcPush).noquote() << "Episode" << candidate.epName << "of" << candidate.animeID
                                 << "not announced: no" << empty;
        return;
    }
    const QUrl picture(aps.value(QStringLiteral("image170")).toString());
    // A picture needs an absolute address to be fetched. Something like "/img/5.jpg" is relative,
    // so the notification is shown at once without a picture.
    if (!picture.isValid() || picture.isRelative()) {
        show(candidate, payload, QString());
        return;
    }
    ++m_pending;
    m_images.fetch(picture, this, [this, candidate, payload](const QUrl& localFile, bool) {
        // show() adds its own step before this one is taken off, so the count stays above zero in
        // between. An empty local address becomes an empty path, the same value the branch above
        // passes.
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
                // Entered before stepDone(), because that may emit finished(), and a listener
                // there may read openNotifications() to decide whether to keep waiting.
                m_shown.insert(*id, payload);
            }
            stepDone();
        });
}

void NewEpisodeCheck::stepDone()
{
    // Each increment, and the initial 1 from run(), needs exactly one call on success and on
    // failure alike. One too few leaves running() true and blocks later checks; one too many ends
    // the check early.
    if (--m_pending == 0)
        emit finished();
}
