#include "catalogue/HomeFeedScreen.h"

#include "catalogue/ContinueWatchingRows.h"
#include "core/Config.h"
#include "core/NotificationRoute.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "library/LibraryDatabase.h"
#include "library/WatchStateStore.h"
#include "protocol/AnswerReader.h"
#include "protocol/Commands.h"
#include "protocol/ContentRequests.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <limits>

namespace {

const QString kHomeTitle = QStringLiteral("الرئيسية");
// Section headers; the first four keep their leading blank.
const QString kLatestTitle = QStringLiteral(" آخر الانميات المضافة");
const QString kRandomTitle = QStringLiteral(" أنميات عشوائية");
const QString kPopularTitle = QStringLiteral(" الأنميات الشائعة");
const QString kNewEpisodesTitle = QStringLiteral(" الحلقات الجديدة");
const QString kNewCommentsTitle = QStringLiteral("التعليقات الجديدة");
const QString kContinueTitle = QStringLiteral("متابعة المشاهدة");

const QString kUpdateTitle = QStringLiteral("تحديث جديد متوفر الان في المتجر يرجى عمل تحديث");
const QString kUpdateButton = QStringLiteral("تحديث");
const QString kNoticeTitle = QStringLiteral("تنبيه");

constexpr double kMessageSeconds = 10;
constexpr double kBroadcastSeconds = 1200;
constexpr int kMinMessageLength = 2; // a message of the day needs at least this many characters
constexpr int kMaxIgnoredBroadcastLength = 5; // a broadcast needs more than this many

const QStringList kAnimeKeys { QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("image"),
    QStringLiteral("status"), QStringLiteral("year") };
const QStringList kNewEpisodeKeys { QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("epName"),
    QStringLiteral("image"), QStringLiteral("status"), QStringLiteral("year") };

} // namespace

HomeFeedScreen::HomeFeedScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_jsonData(new JsonListModel(kAnimeKeys, this))
    , m_jsonData2(new JsonListModel(kNewEpisodeKeys, this))
    , m_jsonData3(new JsonListModel(kAnimeKeys, this))
    , m_jsonData4(new JsonListModel(kAnimeKeys, this))
    , m_continueWatching(new JsonListModel(continueWatching::kKeys, JsonListModel::Values::AsJson, this))
{
    setTitle(kHomeTitle);
    setRoutes(Route::Episode | Route::News);
    m_alternativeLayout = preferences().alternativeLayout();
    // The fourth header and the episode names follow the server settings as they are stored now,
    // whichever screen stored them.
    connect(&preferences(), &Preferences::changed, this, [this](const QStringList& keys) {
        if (!keys.contains(QString(PreferenceKeys::settingsDic)))
            return;
        const bool alternative = preferences().alternativeLayout();
        if (alternative != m_alternativeLayout) {
            m_alternativeLayout = alternative;
            emit layoutChanged();
            emit continueShownChanged();
        }
    });
    if (WatchStateStore* watchState = context.watchState)
        connect(watchState, &WatchStateStore::episodesRemoved, this, &HomeFeedScreen::fillContinueWatching);
    connect(m_continueWatching, &JsonListModel::countChanged, this, &HomeFeedScreen::continueShownChanged);
    connect(this, &HomeFeedScreen::stripsVisibleChanged, this, &HomeFeedScreen::continueShownChanged);
}

HomeFeedScreen::~HomeFeedScreen() = default;

bool HomeFeedScreen::stripRowsShown() const
{
    return !m_jsonData->isEmpty();
}

bool HomeFeedScreen::headersShown() const
{
    return !m_jsonData->isEmpty() || !m_jsonData2->isEmpty();
}

QStringList HomeFeedScreen::sectionTitles() const
{
    return { kLatestTitle, kRandomTitle, kPopularTitle,
        m_alternativeLayout ? kNewCommentsTitle : kNewEpisodesTitle };
}

bool HomeFeedScreen::episodeNameShown() const
{
    return !m_alternativeLayout;
}

QString HomeFeedScreen::continueTitle()
{
    return kContinueTitle;
}

bool HomeFeedScreen::continueShown() const
{
    return m_stripsVisible && !m_alternativeLayout && !m_continueWatching->isEmpty();
}

void HomeFeedScreen::fillContinueWatching()
{
    const WatchStateStore* watchState = context().watchState;
    const QJsonArray rows = watchState ? continueWatching::rows(*watchState, m_cmode == QLatin1String("1")) : QJsonArray();
    if (rows != m_continueWatching->array())
        m_continueWatching->replace(rows);
}

void HomeFeedScreen::continueEpisode(int index)
{
    if (index < 0 || index >= m_continueWatching->count() || !context().watchState)
        return;
    const QString id = m_continueWatching->record(index).value(QStringLiteral("id")).toString();
    const std::optional<EpisodeWatch> e = context().watchState->episode(id);
    if (!e)
        return;
    navigation::EpisodeInputs inputs;
    inputs.epID = e->episodeId;
    inputs.animeID = e->titleId;
    inputs.animeName = e->titleName;
    inputs.epName = e->episodeName;
    inputs.epImage = e->episodeImage;
    inputs.epImage300 = e->episodeImage300;
    inputs.animeImage = e->titleImage;
    // Played again as it was played; a row from before qualities were kept plays in high.
    inputs.playQuality = e->quality == QLatin1String("2") ? 2 : 1;
    navigation::openEpisode(*this, inputs);
}

void HomeFeedScreen::removeContinueEpisode(int index)
{
    if (index < 0 || index >= m_continueWatching->count() || !context().watchState)
        return;
    // The watch state only: the library's recently watched list stays as it is.
    context().watchState->removeEpisode(m_continueWatching->record(index).value(QStringLiteral("id")).toString());
}

QSizeF HomeFeedScreen::stripItemSize() const
{
    return m_tablet ? QSizeF(153, 230) : QSizeF(100, 150);
}

void HomeFeedScreen::onLoad()
{
    m_cmode = preferences().cmode();
    m_hiddenMode = preferences().hiddenMode();
    emit requestValuesChanged();
    fillContinueWatching();

    getData();
    // Unlocking hidden mode only changes what the next home feed asks for.
    if (!preferences().isSet(PreferenceKeys::hiddenMode) && context().library) {
        const LibraryDatabase::UsageCounts counts = context().library->getFavoritesAndSeenEpCount();
        if (earnsHiddenMode(counts.favourites, counts.seen))
            preferences().write(PreferenceKeys::hiddenMode, false);
    }
    updateAppVisiterCount();
    showMessageOfTheDay();
}

void HomeFeedScreen::onDidAppear()
{
    m_appeared = true;
    if (std::exchange(m_routeLaunchOnAppear, false))
        postEPNotificationFromLanchOption();
}

void HomeFeedScreen::onWillAppear()
{
    // Back from an episode: where it was left off has moved on.
    fillContinueWatching();
}

void HomeFeedScreen::onRotate(double width)
{
    const bool tablet = width >= kTabletWidth;
    if (tablet != m_tablet) {
        m_tablet = tablet;
        emit tabletChanged();
    }
}

void HomeFeedScreen::getData()
{
    waited::Options options;
    options.afterFailure = [this] { checkOfflineMessage(); };
    waited::send(
        *this, requests::getNewEpAndAnime(m_cmode, m_hiddenMode),
        [this](const QJsonObject& answer) {
            applyFeed(answer);
            if (!m_stripsVisible) {
                m_stripsVisible = true;
                emit stripsVisibleChanged();
            }
            // At launch the first screen asks before the window exists, and its answer may come
            // before the screen is on display: the launch notification then waits for that,
            // because the screens on display are the ones that open it.
            if (m_appeared)
                postEPNotificationFromLanchOption();
            else
                m_routeLaunchOnAppear = true;
        },
        std::move(options));
}

void HomeFeedScreen::refreshView()
{
    // The pull shows its own spinner instead of the overlay; neither the strips nor the launch
    // notification are touched here.
    waited::Options options;
    options.overlay = false;
    options.whenOffline = [this] { setRefreshing(false); };
    options.afterFailure = [this] {
        setRefreshing(false);
        checkOfflineMessage();
    };
    setRefreshing(true);
    waited::send(
        *this, requests::getNewEpAndAnime(m_cmode, m_hiddenMode),
        [this](const QJsonObject& answer) {
            applyFeed(answer);
            setRefreshing(false);
        },
        std::move(options));
}

void HomeFeedScreen::applyFeed(const QJsonObject& answer)
{
    // Each list is replaced whole; a list the answer lacks becomes empty.
    m_jsonData->replace(answer::records(answer, QStringLiteral("result")));
    m_jsonData2->replace(answer::records(answer, QStringLiteral("result2")));
    m_jsonData3->replace(answer::records(answer, QStringLiteral("result3")));
    m_jsonData4->replace(answer::records(answer, QStringLiteral("result4")));
    const std::optional<QJsonObject> settings = answer::object(answer, QStringLiteral("SettingsResult"));
    m_jsonSettingsData = settings.value_or(QJsonObject());
    if (settings) {
        // Only an answer that carries settings replaces the stored ones. Settings equal to the
        // stored ones (the usual case) are not written again: every write waits for the disk.
        if (preferences().read(PreferenceKeys::settingsDic) != QJsonValue(*settings))
            preferences().write(PreferenceKeys::settingsDic, *settings);
        checkAppVersionWithVersion(settings->value(ServerSettingKeys::version));
    }
    emit feedChanged();
}

float HomeFeedScreen::versionNumber(const QJsonValue& version)
{
    double value = 0;
    if (version.isDouble()) {
        value = version.toDouble();
    } else if (version.isString()) {
        // The leading decimal number of the text, as far as it goes ("6.4 beta" is 6.4).
        static const QRegularExpression leadingNumber(
            QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
        const QRegularExpressionMatch match = leadingNumber.match(version.toString());
        if (match.hasMatch())
            value = match.captured(0).trimmed().toDouble();
    }
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return std::numeric_limits<float>::infinity();
    if (value < -largest)
        return -std::numeric_limits<float>::infinity();
    return float(value);
}

void HomeFeedScreen::checkAppVersionWithVersion(const QJsonValue& version)
{
    if (!(versionNumber(version) > kAppVersion))
        return;
    Shell::Alert alert;
    alert.title = kUpdateTitle;
    const QUrl store(context().config ? context().config->storeUrl() : QString());
    alert.actions.append(Shell::Action { kUpdateButton, Shell::Action::Style::Default, true,
        [this, store](const QStringList&) { shell().openUrl(store); } });
    shell().alert(alert);
}

void HomeFeedScreen::showMessageOfTheDay()
{
    // The settings stored by an earlier answer: this screen's own request has not answered yet.
    const QJsonObject message
        = answer::object(preferences().readObject(PreferenceKeys::settingsDic), ServerSettingKeys::message)
              .value_or(QJsonObject());
    const QString text = answer::string(message, QStringLiteral("message")).value_or(QString());
    if (text.size() < kMinMessageLength)
        return;
    const QJsonValue id = message.value(QStringLiteral("id"));
    const std::optional<QString> idText = answer::text(id);
    const std::optional<QString> seenText = answer::text(preferences().read(PreferenceKeys::messageid));
    // A message without an id cannot be remembered, so it is shown each time.
    if (!idText || idText != seenText) {
        shell().banner(Shell::Banner { answer::string(message, QStringLiteral("title")).value_or(QString()),
            text, Shell::Banner::Style::Warning, kMessageSeconds });
    }
    if (idText && id != preferences().read(PreferenceKeys::messageid))
        preferences().write(PreferenceKeys::messageid, id);
}

void HomeFeedScreen::checkOfflineMessage()
{
    api().getJson(api().communityFile(QString::fromLatin1(communityPaths::messageJson)), this,
        [this](const QJsonObject& answer) {
            const QJsonObject first
                = answer::objectAt(answer::list(answer, QStringLiteral("result")), 0).value_or(QJsonObject());
            const QString text = answer::string(first, QStringLiteral("message")).value_or(QString());
            if (text.size() > kMaxIgnoredBroadcastLength)
                shell().banner(
                    Shell::Banner { kNoticeTitle, text, Shell::Banner::Style::Warning, kBroadcastSeconds });
        },
        {});
}

void HomeFeedScreen::updateAppVisiterCount()
{
    // Counted whether or not anyone hears back; the answer and any failure are ignored.
    api().send(requests::updateAppVisiterCount(), nullptr, {}, {});
}

void HomeFeedScreen::postEPNotificationFromLanchOption()
{
    if (!preferences().isSet(PreferenceKeys::userINFO))
        return;
    const QJsonValue payload = preferences().read(PreferenceKeys::userINFO);
    // Removed first: a payload that opens nothing must not be retried at every start.
    preferences().remove(PreferenceKeys::userINFO);
    if (payload.isObject() && context().router)
        routeNotification(payload.toObject(), *context().router, this);
}

void HomeFeedScreen::receiveEPNotification(const QVariantMap& info)
{
    navigation::openEpisode(
        *this, navigation::EpisodeInputs::fromRouted(info, navigation::EpisodeInputs::Picture::Left));
}

void HomeFeedScreen::receiveNewsNotification(const QVariantMap& info)
{
    navigation::openNewsItem(*this, navigation::NewsInputs::fromRouted(info));
}

void HomeFeedScreen::openTitle(const JsonListModel* list, int index)
{
    if (index < 0 || index >= list->count())
        return;
    navigation::openTitle(*this, navigation::TitleInputs::fromRecord(list->record(index)));
}

void HomeFeedScreen::goToAnime(int tag)
{
    openTitle(m_jsonData, tag);
}
void HomeFeedScreen::goToAnime2(int tag)
{
    openTitle(m_jsonData3, tag);
}
void HomeFeedScreen::goToAnime3(int tag)
{
    openTitle(m_jsonData4, tag);
}
void HomeFeedScreen::selectEpisodeRow(int row)
{
    openTitle(m_jsonData2, row);
}

void HomeFeedScreen::showAnimeList()
{
    navigation::showAnimeList(*this);
}

void HomeFeedScreen::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    emit refreshingChanged();
}
