/*
 * Builds screens through the factory in a screen's context and hands them to the shell. A typed
 * input struct is flattened to a QVariantMap, `make` turns an identifier and that map into a
 * screen, and `push` or `present` passes it to the shell. Ownership goes to the shell on the way,
 * so the pointer a caller gets back only observes. Switches of the root or the front screen take
 * another path, `placePrepared`, which needs a context but no screen to start from. A choice of
 * list travels through the preferences and has to be written before the list is shown.
 */
#include "ui/Navigation.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "protocol/AnswerReader.h"
#include "ui/Screen.h"
#include "ui/ScreenContext.h"
#include "ui/ScreenFactory.h"
#include "ui/Shell.h"

#include <vector>

namespace navigation {

namespace {

// A value that can't be read as text becomes an empty string here, so the input structs are filled
// without checks of their own.
QString textOf(const QJsonObject& record, const QString& key)
{
    return answer::text(record, key).value_or(QString());
}

// May give null when the factory makes nothing. `push`, `present` and `replaceEpisode` test for
// that, so callers hand the result on unchecked.
std::unique_ptr<Screen> make(Screen& from, const QString& identifier, const QVariantMap& inputs = {})
{
    return from.context().factory->create(identifier, inputs);
}

// Pushes `screen` (when there is one) on the stack of `from` and gives it.
Screen* push(Screen& from, std::unique_ptr<Screen> screen, Animation animation = Animation::Animated)
{
    // Taken before the move: afterwards `screen` no longer holds the pointer to return.
    Screen* opened = screen.get();
    if (opened)
        from.context().shell->push(&from, std::move(screen), animation == Animation::Animated);
    return opened;
}

// The modal counterpart of `push`: a null screen leaves the shell untouched and comes back as
// null.
Screen* present(Screen& from, std::unique_ptr<Screen> screen)
{
    Screen* opened = screen.get();
    if (opened)
        from.context().shell->presentModal(&from, std::move(screen), true);
    return opened;
}

// All five keys are put in even when their values are empty, so the screen finds an empty string
// rather than a missing input.
QVariantMap inputsOf(const TitleInputs& title)
{
    return { { QStringLiteral("animeID"), title.animeID }, { QStringLiteral("animeName"), title.animeName },
        { QStringLiteral("status"), title.status }, { QStringLiteral("year"), title.year },
        { QStringLiteral("animeImageURL"), title.animeImageURL } };
}

} // namespace

// ---- A title ---------------------------------------------------------------------------------

TitleInputs TitleInputs::fromRecord(const QJsonObject& record)
{
    // The values are matched to the members by position. All five are strings, so a changed order
    // here or in the struct would still compile and mix them up.
    return { textOf(record, QStringLiteral("id")), textOf(record, QStringLiteral("name")),
        textOf(record, QStringLiteral("status")), textOf(record, QStringLiteral("year")),
        textOf(record, QStringLiteral("image")) };
}

QString titleScreen(const Preferences& preferences, TitleOpener opener)
{
    if (opener != TitleOpener::LastSeen && preferences.alternativeLayout())
        return screen::CommentedDetails;
    return screen::TitleDetails;
}

Screen* openTitle(Screen& from, const TitleInputs& title, TitleOpener opener)
{
    // Tested before the screen is made, so an offline tap builds nothing.
    if (!from.connected()) {
        from.showAlert(Screen::kNoConnection, QString());
        return nullptr;
    }
    return push(from, make(from, titleScreen(*from.context().preferences, opener), inputsOf(title)));
}

Screen* openTitleDetails(Screen& from, const TitleInputs& title, Animation animation)
{
    return push(from, make(from, screen::TitleDetails, inputsOf(title)), animation);
}

Screen* openRelatedTitles(Screen& from, const QString& animeID, const QString& rootID)
{
    return push(from,
        make(from, screen::RelatedTitles,
            { { QStringLiteral("animeID"), animeID }, { QStringLiteral("rootID"), rootID } }));
}

// ---- An episode ------------------------------------------------------------------------------

EpisodeInputs EpisodeInputs::fromEpisodeRecord(
    const QString& animeID, const QString& animeName, const QJsonObject& episode)
{
    EpisodeInputs inputs;
    inputs.epID = textOf(episode, QStringLiteral("id"));
    inputs.animeID = animeID;
    inputs.animeName = animeName;
    inputs.epName = textOf(episode, QStringLiteral("name"));
    // The optional holds a value even when the record has no `image170`, so `inputsOf` then passes
    // an empty `epImage` instead of leaving the key out.
    inputs.epImage = textOf(episode, QStringLiteral("image170"));
    inputs.epImage300 = textOf(episode, QStringLiteral("image300"));
    // `toInt` gives 0 for text that is not a number: "1" becomes 1, while a missing
    // `enableComment` becomes 0 and still counts as set.
    inputs.enableWriteComment = textOf(episode, QStringLiteral("enableComment")).toInt();
    return inputs;
}

EpisodeInputs EpisodeInputs::fromRouted(const QVariantMap& info, Picture picture)
{
    const auto value = [&info](const char* key) { return info.value(QString::fromLatin1(key)).toString(); };
    EpisodeInputs inputs;
    // The routed key is `epid`, in lower case, while the screen's input is `epID`.
    inputs.epID = value("epid");
    inputs.animeID = value("animeID");
    inputs.animeName = value("animeName");
    inputs.epName = value("epName");
    inputs.epImage300 = value("image300");
    // With `Picture::Left` the optional stays unset and `inputsOf` omits the key.
    if (picture == Picture::Included)
        inputs.epImage = value("image170");
    return inputs;
}

namespace {

// Five inputs go along in every case, the others only when they carry something. An
// `enableWriteComment` of 0 is a value and is sent; a `playQuality` of 0 is not.
QVariantMap inputsOf(const EpisodeInputs& episode)
{
    QVariantMap inputs { { QStringLiteral("epID"), episode.epID },
        { QStringLiteral("animeID"), episode.animeID }, { QStringLiteral("animeName"), episode.animeName },
        { QStringLiteral("epName"), episode.epName }, { QStringLiteral("epImage300"), episode.epImage300 } };
    if (episode.epImage)
        inputs.insert(QStringLiteral("epImage"), *episode.epImage);
    if (episode.enableWriteComment)
        inputs.insert(QStringLiteral("enableWriteComment"), *episode.enableWriteComment);
    if (!episode.animeImage.isEmpty())
        inputs.insert(QStringLiteral("animeImage"), episode.animeImage);
    if (episode.playQuality > 0)
        inputs.insert(QStringLiteral("playQuality"), episode.playQuality);
    if (!episode.titleEpisodes.isEmpty())
        inputs.insert(QStringLiteral("titleEpisodes"), episode.titleEpisodes);
    return inputs;
}

} // namespace

Screen* openEpisode(Screen& from, const EpisodeInputs& episode, Animation animation)
{
    return push(from, make(from, screen::Episode, inputsOf(episode)), animation);
}

// When the factory makes nothing, the shell is not called and `from` keeps its place.
Screen* replaceEpisode(Screen& from, const EpisodeInputs& episode)
{
    std::unique_ptr<Screen> screen = make(from, screen::Episode, inputsOf(episode));
    Screen* opened = screen.get();
    if (opened)
        from.context().shell->replace(&from, std::move(screen), true);
    return opened;
}

// ---- A news item -----------------------------------------------------------------------------

NewsInputs NewsInputs::fromRouted(const QVariantMap& info)
{
    // Routed news has no content, so `openNewsItem` leaves `newsContent` out of the inputs.
    return { info.value(QStringLiteral("newsID")).toString(),
        info.value(QStringLiteral("newsTitle")).toString(), std::nullopt };
}

Screen* openNewsItem(Screen& from, const NewsInputs& item)
{
    QVariantMap inputs { { QStringLiteral("newsID"), item.newsID },
        { QStringLiteral("newsTitle"), item.newsTitle } };
    // The test is for presence, not for text: an empty content is still passed on.
    if (item.newsContent)
        inputs.insert(QStringLiteral("newsContent"), *item.newsContent);
    return push(from, make(from, screen::NewsItem, inputs));
}

// ---- The lists and the pickers ---------------------------------------------------------------

Screen* showFrontScreen(Screen& from, const QString& identifier)
{
    return replaceFront(from.context(), identifier);
}

Screen* showAnimeList(Screen& from)
{
    return installRoot(from.context(), screen::AnimeList);
}

Screen* showListByCommand(Screen& from, const QString& command)
{
    // Written before the root is installed, or the new list could appear with the previous
    // command.
    from.context().preferences->write(PreferenceKeys::command, command);
    return showAnimeList(from);
}

void chooseList(Screen& picker, const QString& command, const std::optional<QString>& name)
{
    // Both changes go through one `apply`, so that a reader doesn't find the new command next to
    // the old name.
    std::vector<Preferences::Change> changes { { QString(PreferenceKeys::command), command } };
    if (name)
        changes.push_back({ QString(PreferenceKeys::name), *name });
    picker.context().preferences->apply(changes);
    // Dismissed last: closing the pickers uncovers the list, which must find the new choice
    // already written.
    picker.context().shell->dismissModal(&picker, true);
}

Screen* presentFilterMenu(Screen& from)
{
    return present(from, make(from, screen::FilterMenu));
}

Screen* openFilterValues(Screen& from, const QString& query)
{
    return push(from, make(from, screen::FilterValues, { { QStringLiteral("query"), query } }));
}

Screen* openGenrePicker(Screen& from)
{
    return push(from, make(from, screen::GenrePicker));
}

// ---- The account -----------------------------------------------------------------------------

Screen* presentSignIn(Screen& from)
{
    return present(from, make(from, screen::SignIn));
}

Screen* openSignUp(Screen& from)
{
    // Joins the stack `from` is on, whereas sign-in is presented over it.
    return push(from, make(from, screen::SignUp));
}

Screen* presentPicturePicker(Screen& from, const QString& source)
{
    return present(from, make(from, screen::PicturePicker, { { QStringLiteral("source"), source } }));
}

// ---- From outside any screen ----------------------------------------------------------------

namespace {

// Makes `identifier`'s screen, lets `prepare` see it, and hands it to the shell's `place`.
Screen* placePrepared(const ScreenContext& context, const QString& identifier, const Prepare& prepare,
    void (Shell::*place)(std::unique_ptr<Screen>))
{
    std::unique_ptr<Screen> screen = context.factory->create(identifier);
    Screen* opened = screen.get();
    if (!opened)
        return nullptr;
    // An empty `Prepare` is the default, and calling an empty `std::function` throws. The call
    // comes before the hand-over so that the caller's connections exist before the shell can start
    // the screen's life cycle.
    if (prepare)
        prepare(*opened);
    (context.shell->*place)(std::move(screen));
    return opened;
}

} // namespace

// Differs from `replaceFront` only in the `Shell` member handed to `placePrepared`.
Screen* installRoot(const ScreenContext& context, const QString& identifier, const Prepare& prepare)
{
    return placePrepared(context, identifier, prepare, &Shell::installRoot);
}

Screen* replaceFront(const ScreenContext& context, const QString& identifier, const Prepare& prepare)
{
    return placePrepared(context, identifier, prepare, &Shell::replaceFront);
}

} // namespace navigation
