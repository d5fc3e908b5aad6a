/*
 * Turns a link into an opened screen through one or two chained requests. open() picks the screen
 * on display and asks for the title; a title link ends there, while an episode link goes on to
 * openEpisodeOf(), which asks for the episode list and picks the record with the link's id. Both
 * steps find their record with recordWithId() and share cannotOpen() for an id that is not in the
 * answer.
 */
#include "app/desktop/LinkOpener.h"

#include "core/LogCategories.h"
#include "core/Preferences.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"
#include "ui/Navigation.h"
#include "ui/Screen.h"
#include "ui/ScreenContext.h"
#include "ui/WaitedRequest.h"

#include <QPointer>

const QString LinkOpener::kCannotOpen = QStringLiteral("لا يمكن فتح هذا الرابط");

namespace {

// The record of `list` in `answer` whose `id` reads as `id`.
std::optional<QJsonObject> recordWithId(const QJsonObject& answer, const QString& list, const QString& id)
{
    for (const QJsonValue& value : answer::records(answer, list)) {
        // A record without an id yields an empty optional, which equals no string, so it is passed
        // over. The first match wins.
        if (answer::text(value.toObject(), QStringLiteral("id")) == id)
            return value.toObject();
    }
    return std::nullopt;
}

void cannotOpen(Screen& from, const TavloraLink& link)
{
    qCInfo(lcApp).noquote() << "The server does not know" << link.toString();
    from.showAlert(LinkOpener::kCannotOpen, QString());
}

void openEpisodeOf(Screen& from, const TavloraLink& link, const QJsonObject& title)
{
    const QString animeName = answer::text(title, QStringLiteral("name")).value_or(QString());
    // The screen can be destroyed before the answer comes; the guarded pointer then reads null and
    // the answer is dropped without an alert.
    QPointer<Screen> screen(&from);
    waited::send(
        from, requests::getAnimeDetails(link.animeID), [screen, link, animeName](const QJsonObject& answer) {
            if (!screen)
                return;
            const std::optional<QJsonObject> episode
                = recordWithId(answer, QStringLiteral("result"), link.epID);
            if (!episode) {
                cannotOpen(*screen, link);
                return;
            }
            navigation::openEpisode(
                *screen, navigation::EpisodeInputs::fromEpisodeRecord(link.animeID, animeName, *episode));
        });
}

} // namespace

LinkOpener::LinkOpener(const ScreenContext& context, ScreenOnDisplay screenOnDisplay)
    : m_context(context)
    , m_screenOnDisplay(std::move(screenOnDisplay))
{
}

void LinkOpener::open(const TavloraLink& link) const
{
    // Calling an empty std::function would throw, so it is tested first; a missing function and a
    // missing screen end the same way.
    Screen* from = m_screenOnDisplay ? m_screenOnDisplay() : nullptr;
    if (!from) {
        qCWarning(lcApp).noquote() << "No screen to open" << link.toString() << "over";
        return;
    }
    const Preferences& preferences = *m_context.preferences;
    QPointer<Screen> screen(from);
    // The callback holds its own copy of the link and does not capture this, so it relies on
    // neither the caller's link nor this opener still existing when the answer arrives.
    waited::send(*from,
        requests::getFavorite({ link.animeID }, preferences.cmode(), preferences.hiddenMode()),
        [screen, link](const QJsonObject& answer) {
            if (!screen)
                return;
            const std::optional<QJsonObject> title
                = recordWithId(answer, QStringLiteral("result"), link.animeID);
            if (!title) {
                cannotOpen(*screen, link);
                return;
            }
            // Episode links need the title record too: the episode's inputs take the title's name
            // from it.
            if (link.kind == TavloraLink::Kind::Title)
                navigation::openTitle(*screen, navigation::TitleInputs::fromRecord(*title));
            else
                openEpisodeOf(*screen, link, *title);
        });
}
