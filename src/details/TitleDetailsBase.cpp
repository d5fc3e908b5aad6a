/*
 * Runs the part of a title's details screen that does not depend on what is listed under the
 * header. Loading copies the stored settings, reads the favourite state from the local library,
 * then requests the details, whose answer fills the detail record that the age text, stars, rank
 * and related titles are read from. The name, year and status come from the inputs instead, so
 * they need no answer. The heart works on the library alone, while the story is requested anew at
 * each press. The setters signal only real changes, so the view can bind to them freely.
 */
#include "details/TitleDetailsBase.h"

#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "library/LibraryDatabase.h"
#include "library/ListKind.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"
#include "ui/Navigation.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

#include <array>
#include <cmath>

namespace {

const QString kYearFormat = QStringLiteral("التاريخ: %1");
const QString kStatusFormat = QStringLiteral("الحالة: %1");
const QString kAgeFormat = QStringLiteral("التصنيف العمري: %1");
const QString kAddToTitle = QStringLiteral("إضافة الى ..");
// The story alert; the line feeds and blanks are part of the layout.
const QString kStoryFormat = QStringLiteral("التصنيف \n%1 \n\n القصة \n%2");
const QString kStoryButton = QStringLiteral("حسنا");

constexpr double kMaxStars = 5;
// Where the "add to" sheet points on wide windows: this far in from the right, at the top.
constexpr double kSheetAnchorInset = 40;

} // namespace

const QString TitleDetailsBase::kTitleNoRelated = QStringLiteral("لا توجد انميات ذات صلة.");

TitleDetailsBase::TitleDetailsBase(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
{
}

TitleDetailsBase::~TitleDetailsBase() = default;

void TitleDetailsBase::setAnimeName(const QString& value)
{
    // Set before the equality check, so the screen's title is written even when the name is
    // unchanged, as with an empty name on a new screen.
    setTitle(value);
    if (m_animeName == value)
        return;
    m_animeName = value;
    emit inputsChanged();
}

QString TitleDetailsBase::yearText() const
{
    return kYearFormat.arg(m_year);
}

QString TitleDetailsBase::statusText() const
{
    return kStatusFormat.arg(m_status);
}

QString TitleDetailsBase::ageText() const
{
    // Until a detail record with an age arrives, the caption stands with nothing after it.
    return kAgeFormat.arg(answer::text(m_detailRecord, QStringLiteral("age")).value_or(QString()));
}

double TitleDetailsBase::starsForRank(const QJsonValue& rank)
{
    double value = 0;
    if (rank.isDouble()) {
        value = rank.toDouble();
    } else if (rank.isString()) {
        bool ok = false;
        value = rank.toString().trimmed().toDouble(&ok);
        if (!ok)
            value = 0;
    }
    // Text such as "nan" or "inf" converts successfully, and clamping would let a NaN through, so
    // both are turned away here.
    if (!std::isfinite(value))
        return 0;
    // A rank of "9" gives 4.5 stars; 12 would give 6 and is held at 5, and a negative rank gives
    // 0.
    return std::clamp(value * 0.5, 0.0, kMaxStars);
}

void TitleDetailsBase::onLoad()
{
    // Copied before the request goes out, so this screen keeps the settings it loaded with even if
    // the answer then stores newer ones.
    m_settingsDic = preferences().readObject(PreferenceKeys::settingsDic);
    favoriteBtnStatusSQlLite();
    getData();
}

void TitleDetailsBase::onRotate(double /*width*/)
{
    removePhotoViewer();
}

void TitleDetailsBase::getData()
{
    // The call is virtual, so the answer reaches the derived screen's version, which extends this
    // one.
    waited::send(*this, requests::getAnimeDetails(m_animeID),
        [this](const QJsonObject& answer) { applyDetails(answer); });
}

void TitleDetailsBase::applyDetails(const QJsonObject& answer)
{
    // An answer without a detail record still shows the header with what the opening list gave.
    m_detailRecord
        = answer::objectAt(answer::list(answer, QStringLiteral("mainResult")), 0).value_or(QJsonObject());
    const QJsonValue rank = m_detailRecord.value(QStringLiteral("rank"));
    m_starValue = starsForRank(rank);
    // The rank's own value, not halved: a rank of 9 reads 9 beside 4.5 stars.
    m_rankText = answer::text(rank).value_or(QString());
    if (const auto settings = answer::object(answer, QStringLiteral("SettingsResult"))) {
        // Compared first, so an answer repeating the stored settings causes no write.
        if (preferences().read(PreferenceKeys::settingsDic) != QJsonValue(*settings))
            preferences().write(PreferenceKeys::settingsDic, *settings);
    }
    // Raised once the fields above are filled, because the one signal below makes the view read
    // them all again.
    m_headerVisible = true;
    emit detailsChanged();
}

void TitleDetailsBase::favoriteBtnStatusSQlLite()
{
    // Any state above 0 counts as a favourite, whichever list it stands for; without a library the
    // heart stays off.
    setFavourite(context().library && context().library->favouriteState(m_animeID) > 0);
}

void TitleDetailsBase::setFavourite(bool favourite)
{
    if (favourite == m_favourite)
        return;
    m_favourite = favourite;
    emit favouriteChanged();
}

void TitleDetailsBase::addFavoriteActionSQlLite()
{
    const LibraryDatabase* library = context().library;
    if (!library)
        return;
    // Asks the library rather than the shown flag, which may be older than the last change to the
    // lists.
    if (library->favouriteState(m_animeID) > 0) {
        library->removeFromLists(m_animeID);
        setFavourite(false);
        return;
    }
    Shell::Sheet sheet;
    sheet.title = kAddToTitle;
    sheet.actions.append(Shell::Action { kCancel, Shell::Action::Style::Cancel, false, {} });
    // This order is the order of the sheet's buttons after Cancel.
    static constexpr std::array kinds { ListKind::Favourites, ListKind::Watched, ListKind::WatchLater,
        ListKind::WatchingNow };
    for (const ListKind kind : kinds) {
        sheet.actions.append(Shell::Action {
            listKindLabel(kind), Shell::Action::Style::Default, false, [this, kind](const QStringList&) {
                // The choice comes after this method has returned, so the library is looked up
                // again.
                if (!context().library)
                    return;
                context().library->addToList(m_animeID, kind);
                // Read back from the library, so the heart shows what was really stored.
                favoriteBtnStatusSQlLite();
            } });
    }
    // In a window 1000 wide the arrow points at x = 960 on the top edge.
    if (wide())
        sheet.anchor = Shell::Anchor { QPointF(width() - kSheetAnchorInset, 0), Shell::Anchor::Arrow::Up };
    shell().actionSheet(this, sheet);
}

void TitleDetailsBase::moreDetails()
{
    waited::send(*this, requests::getAnimeMoreDetails(m_animeID), [this](const QJsonObject& answer) {
        const std::optional<QJsonObject> entry
            = answer::objectAt(answer::list(answer, QStringLiteral("result")), 0);
        if (!entry) {
            showAlert(kConnectionError, kTryAgain);
            return;
        }
        // A missing genre or story leaves its part blank and the alert still opens; only an answer
        // without a record is reported as an error.
        const QString genres = answer::text(*entry, QStringLiteral("genres")).value_or(QString());
        const QString story = answer::text(*entry, QStringLiteral("story")).value_or(QString());
        Shell::Alert alert;
        alert.title = m_animeName;
        // Both texts go in with one call, so a "%1" or "%2" inside the genres is not taken for a
        // placeholder.
        alert.message = kStoryFormat.arg(genres, story);
        alert.actions.append(Shell::Action { kStoryButton, Shell::Action::Style::Default, true, {} });
        shell().alert(alert);
    });
}

void TitleDetailsBase::relatedAnime()
{
    // Before the details have come (or when they carry no family) there is nothing to open.
    const QString rootID = answer::text(m_detailRecord, QStringLiteral("relatedID")).value_or(QString());
    // A root id of "0" counts as no family, just like an empty one.
    if (rootID.isEmpty() || rootID == QLatin1String("0")) {
        showAlert(QString(), kTitleNoRelated);
        return;
    }
    navigation::openRelatedTitles(*this, m_animeID, rootID);
}

void TitleDetailsBase::photoViewer()
{
    setPosterViewerOpen(true);
}

void TitleDetailsBase::removePhotoViewer()
{
    setPosterViewerOpen(false);
}

void TitleDetailsBase::setPosterViewerOpen(bool open)
{
    if (open == m_posterViewerOpen)
        return;
    m_posterViewerOpen = open;
    emit posterViewerOpenChanged();
}

void TitleDetailsBase::receiveEPNotification(const QVariantMap& info)
{
    navigation::openEpisode(
        *this, navigation::EpisodeInputs::fromRouted(info, navigation::EpisodeInputs::Picture::Included));
}

void TitleDetailsBase::receiveNewsNotification(const QVariantMap& info)
{
    navigation::openNewsItem(*this, navigation::NewsInputs::fromRouted(info));
}

QString TitleDetailsBase::ratingCaption()
{
    return QStringLiteral("التقييم:");
}

QString TitleDetailsBase::addToTitle()
{
    return kAddToTitle;
}

QString TitleDetailsBase::posterTitle()
{
    return QStringLiteral("عرض الصورة");
}

QString TitleDetailsBase::storyTitle()
{
    return QStringLiteral("القصة");
}

QString TitleDetailsBase::relatedTitle()
{
    return QStringLiteral("ذات صلة");
}

QString TitleDetailsBase::removeMarksTitle()
{
    return QStringLiteral("حذف التأشيرات");
}
