#include "episode/EpisodeScreen.h"

#include "comments/CommentThread.h"
#include "core/Config.h"
#include "core/LogCategories.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "episode/DownloadHandOff.h"
#include "episode/NextEpisode.h"
#include "episode/VideoSourceDecoder.h"
#include "library/LibraryDatabase.h"
#include "library/WatchStateStore.h"
#include "platform/CastSender.h"
#include "platform/desktop/MediaSession.h"
#include "protocol/AnswerReader.h"
#include "protocol/ContentRequests.h"
#include "ui/Navigation.h"
#include "ui/PlaybackSession.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

const QString EpisodeScreen::kPleaseWait = QStringLiteral("يرجى الانتظار");
const QString EpisodeScreen::kFileManagerMissing
    = QStringLiteral("يجب اولا تحميل تطبيق مدير الملفات");
// Serves both as the download button's title and as the alert action that opens the store.
const QString EpisodeScreen::kDownload = QStringLiteral("تحميل");
const QString EpisodeScreen::kNoCastDevices = QStringLiteral("لا توجد أجهزة عرض متاحة");

namespace {

// Quality numbers used inside this file; getVideoURL maps 1 to High and anything else to Standard.
constexpr int kHighQuality = 1;
constexpr int kStandardQuality = 2;
// A note beside the video URL is shown from this many characters on, for this long.
constexpr qsizetype kMinNoteLength = 2;
constexpr double kNoteSeconds = 4;
constexpr float kRingStep = 0.01f;
// What a receiver is told about the picture it shows while the video loads.
constexpr int kCastImageWidth = 480;
constexpr int kCastImageHeight = 720;

} // namespace

EpisodeScreen::EpisodeScreen(const ScreenContext& context, QObject* parent)
    : Screen(context, parent)
    , m_thread(new CommentThread(*this, CommentThread::Kind::Episode, this))
{
    setRoutes(Route::Episode | Route::News);
    m_ringTimer.setInterval(kRingStepMs);
    // The timer repeats until advanceRing itself stops it.
    connect(&m_ringTimer, &QTimer::timeout, this, &EpisodeScreen::advanceRing);
    // The context may come without a cast sender. When there is one, its signal is relayed so that
    // the view reads castSessionOpen again.
    if (CastSender* cast = context.cast)
        connect(cast, &CastSender::sessionChanged, this, &EpisodeScreen::castSessionChanged);
}

bool EpisodeScreen::castSessionOpen() const
{
    return context().cast && context().cast->hasSession();
}

EpisodeScreen::~EpisodeScreen() = default;

// ---- Inputs ---------------------------------------------------------------------------------

void EpisodeScreen::setEpName(const QString& value)
{
    m_epName = value;
    // The title follows a name set after loading too; onLoad sets it once more from the stored
    // name.
    setTitle(value);
    emit inputsChanged();
}

QString EpisodeScreen::playTitle()
{
    return QStringLiteral("مشاهدة");
}
QString EpisodeScreen::downloadTitle()
{
    return kDownload;
}
QString EpisodeScreen::commentsPrompt()
{
    return QStringLiteral("اضغط هنا لعرض التعليقات");
}

// ---- Loading --------------------------------------------------------------------------------

void EpisodeScreen::onLoad()
{
    checkSettings();
    setTitle(m_epName);
    // The target has to be set before turnCommentsOn below, because that asks the thread for its
    // comments at once.
    m_thread->setTarget({ m_epID, m_animeName, m_epName });
    if (preferences().loadsComments() || preferences().alternativeLayout())
        turnCommentsOn();
    updateAnimeVisiterCount();
}

// Each group is hidden by one exact stored value, "3" for the download controls and "1" for the
// play controls, so any other value leaves it shown.
void EpisodeScreen::checkSettings()
{
    // No settings stored yet shows both groups.
    m_downloadControlsShown
        = !preferences().serverSettingEquals(ServerSettingKeys::EnableDownload, QStringLiteral("3"));
    m_playControlsShown
        = !preferences().serverSettingEquals(ServerSettingKeys::HidePlayButton, QStringLiteral("1"));
    m_hidesImage = preferences().hidesImages();
    emit settingsChanged();
}

void EpisodeScreen::onWillAppear()
{
    // Writing is offered only on an episode opened from its title's list with comments open.
    if (m_enableWriteComment == 1)
        m_thread->showBar();
}

void EpisodeScreen::onWillDisappear()
{
    // Called on every disappearance, including when no bar was offered.
    m_thread->removeBar();
}

void EpisodeScreen::onDidAppear()
{
    // Opened to play (from where it was left off): once, as a play press would.
    if (m_playQuality <= 0 || m_playedOnOpening)
        return;
    m_playedOnOpening = true;
    if (!m_playControlsShown)
        return;
    getVideoURL(Purpose::Play, m_playQuality == kStandardQuality ? kStandardQuality : kHighQuality, true);
}

void EpisodeScreen::turnCommentsOn()
{
    // The flag changes before the request goes out, so the view already shows the thread in place
    // of the prompt while comments load. Nothing here sets it back to false.
    m_enableComments = true;
    emit commentsChanged();
    m_thread->getComments();
}

void EpisodeScreen::selectRow(int row)
{
    // Row 0 is the prompt only while comments are off. Afterwards it belongs to the thread, and
    // the flag keeps a tap on it from requesting the comments again.
    if (!m_enableComments && row == 0)
        turnCommentsOn();
}

void EpisodeScreen::updateAnimeVisiterCount()
{
    // Once per opening; nobody waits for it and its outcome is not read.
    api().send(requests::updateAnimeVisiterCount(m_animeID), nullptr, {}, {});
}

// ---- Video source ---------------------------------------------------------------------------

void EpisodeScreen::playHD()
{
    getVideoURL(Purpose::Play, kHighQuality);
}
void EpisodeScreen::playSD()
{
    getVideoURL(Purpose::Play, kStandardQuality);
}
void EpisodeScreen::downloadHD()
{
    getVideoURL(Purpose::Download, kHighQuality);
}
void EpisodeScreen::downloadSD()
{
    getVideoURL(Purpose::Download, kStandardQuality);
}

void EpisodeScreen::getVideoURL(Purpose purpose, int quality, bool resumesWithoutAsking)
{
    // An earlier URL is never played or handed over for this request.
    setCurrentVideoURL(QString());
    m_resumesWithoutAsking = resumesWithoutAsking;
    if (purpose == Purpose::Play)
        m_lastQuality = quality;
    waited::sendRaw(*this,
        requests::getVideoURL(m_epID,
            quality == kHighQuality ? requests::VideoQuality::High : requests::VideoQuality::Standard),
        [this, purpose](const QByteArray& body) { applyVideoSource(purpose, body); });
}

void EpisodeScreen::applyVideoSource(Purpose purpose, const QByteArray& body)
{
    const QString passphrase = context().config ? context().config->passphrase() : QString();
    // Whatever fails to decode, open or parse is an answer without a URL.
    const QJsonObject source
        = answer::objectAt(decryptVideoSource(body, passphrase).value_or(QJsonArray()), 0)
              .value_or(QJsonObject());
    // The note is handled before the URL is checked, so an answer that has a note but no URL shows
    // both the banner and the alert.
    const QString note = answer::string(source, QStringLiteral("note")).value_or(QString());
    if (note.size() >= kMinNoteLength)
        shell().banner(Shell::Banner { QString(), note, Shell::Banner::Style::Warning, kNoteSeconds });
    // Only the first entry of the result array is consulted. A missing URL is stored as an empty
    // string, which the next check treats as failure.
    setCurrentVideoURL(answer::string(source, QStringLiteral("url")).value_or(QString()));
    if (m_currentVideoURL.isEmpty()) {
        qCInfo(lcEpisode) << "no video source for episode" << m_epID;
        shell().setNetworkActivity(false);
        showAlert(kConnectionError, kTryAgain);
        return;
    }
    if (purpose == Purpose::Play)
        prepareForVideo();
    else
        prepareForDownload();
}

void EpisodeScreen::setCurrentVideoURL(const QString& url)
{
    if (url == m_currentVideoURL)
        return;
    m_currentVideoURL = url;
    emit currentVideoURLChanged();
}

// ---- Playback and hand-off ------------------------------------------------------------------

void EpisodeScreen::prepareForVideo()
{
    if (!connected()) {
        showAlert(kNoConnection, QString());
        return;
    }
    // Played here unless a cast session takes it.
    if (CastSender* cast = context().cast; !cast || !cast->hasSession())
        shell().prepareVideo();
    doSomeWorkWithProgress([this] { showVideoPlayer(); });
    // Recorded while the ring runs, whether or not the video then plays.
    makeEPSeen();
    lookUpTitleEpisodes();
}

void EpisodeScreen::prepareForDownload()
{
    if (!connected()) {
        showAlert(kNoConnection, QString());
        return;
    }
    // Unlike playback, nothing is recorded as seen yet; performDownload does that once the ring is
    // over.
    doSomeWorkWithProgress([this] { performDownload(); });
}

// There is one slot for the follow-up step. A second call while a ring runs replaces that step,
// resets the progress to 0 and restarts the timer, so only the newer step is carried out.
void EpisodeScreen::doSomeWorkWithProgress(std::function<void()> then)
{
    m_afterRing = std::move(then);
    m_ringProgress = 0;
    shell().showProgress(this, Shell::Progress { Shell::Progress::Kind::Ring, 0, kPleaseWait });
    // The first step is taken right away, so the ring shows 0.01 before the first interval has
    // passed.
    advanceRing();
    m_ringTimer.start();
}

void EpisodeScreen::advanceRing()
{
    // Each step adds to the progress and shows it, then waits one interval; the last wait over,
    // the ring goes.
    if (m_ringProgress < 1) {
        // Adding 0.01f a hundred times stays just below 1, so a 101st step follows. With the
        // closing call one interval later, the ring lasts 101 intervals of 40 ms, about 4 seconds.
        m_ringProgress += kRingStep;
        shell().showProgress(
            this, Shell::Progress { Shell::Progress::Kind::Ring, m_ringProgress, kPleaseWait });
        return;
    }
    m_ringTimer.stop();
    shell().hideProgress(this);
    // The slot is emptied before the step runs, so the step may start another ring without its new
    // follow-up being cleared here.
    if (auto then = std::exchange(m_afterRing, nullptr))
        then();
}

CastMediaInformation EpisodeScreen::buildMediaInformationWithURL(const QString& url) const
{
    CastMediaInformation media;
    media.contentId = url;
    media.streamType = CastMediaInformation::StreamType::Buffered;
    media.contentType = QStringLiteral("video/mp4");
    media.metadataType = CastMediaInformation::MetadataType::Movie;
    media.title = m_epName;
    media.subtitle = m_animeName;
    media.image = QUrl(episodePicture());
    media.imageWidth = kCastImageWidth;
    media.imageHeight = kCastImageHeight;
    media.streamDuration = 0;
    return media;
}

void EpisodeScreen::showVideoPlayer()
{
    if (MediaSession* nowPlaying = context().nowPlaying) {
        // The desktop shows the episode's picture unless the app hides episode pictures.
        const QString picture = m_hidesImage ? QString() : episodePicture();
        nowPlaying->setTrack(MediaTrack { m_epID, m_epName, m_animeName, QUrl(picture) });
    }
    // The session is asked again now: it may have opened or closed while the ring ran.
    if (CastSender* cast = context().cast; cast && cast->hasSession()) {
        cast->loadMedia(buildMediaInformationWithURL(m_currentVideoURL));
    } else {
        shell().playEpisode(QUrl(m_currentVideoURL), m_epName, makePlaybackSession());
        offerIntroSkip();
    }
    offerNextEpisode();
}

// ---- Up next ----------------------------------------------------------------------------

std::optional<QJsonObject> EpisodeScreen::nextEpisode() const
{
    return episodeAfter(m_titleEpisodes, m_epID);
}

void EpisodeScreen::lookUpTitleEpisodes()
{
    if (!m_titleEpisodes.isEmpty() || m_lookupSent || m_animeID.isEmpty())
        return;
    m_lookupSent = true;
    // Nobody waits for it: without an answer there is simply no next episode.
    api().send(
        requests::getAnimeDetails(m_animeID), this,
        [this](const QJsonObject& answer) {
            m_titleEpisodes = answer::records(answer, QStringLiteral("result"));
            emit inputsChanged();
            // Rows of episodes the title no longer lists leave the continue strip.
            if (WatchStateStore* store = context().watchState)
                store->dropEpisodesNotListed(m_animeID, answer::texts(m_titleEpisodes, QStringLiteral("id")));
            // The answer may come once the video plays: its next episode is offered then.
            if (shell().upNext().owner() == this)
                offerNextEpisode();
        },
        [this](const QString& reason) { qCInfo(lcEpisode) << "no episode list for up-next:" << reason; });
}

void EpisodeScreen::offerNextEpisode()
{
    UpNext& upNext = shell().upNext();
    const std::optional<QJsonObject> next = nextEpisode();
    // Where playing is not offered, the next episode is not offered either.
    if (!next || !m_playControlsShown) {
        upNext.offer(this, std::nullopt);
        return;
    }
    const int quality = m_lastQuality != 0 ? m_lastQuality : kHighQuality;
    UpNext::Offer offer;
    offer.name = answer::text(*next, QStringLiteral("name")).value_or(QString());
    offer.countsDown = [this] { return autoplayNext(); };
    offer.play = [this, record = *next, quality] { playNextEpisode(record, quality); };
    upNext.offer(this, std::move(offer));
}

void EpisodeScreen::playNextEpisode(const QJsonObject& record, int quality)
{
    navigation::EpisodeInputs inputs = navigation::EpisodeInputs::fromEpisodeRecord(m_animeID, m_animeName, record);
    inputs.titleEpisodes = m_titleEpisodes;
    inputs.animeImage = m_animeImage;
    // Once on display, it plays as a press of its play button does.
    inputs.playQuality = quality;
    // This screen goes off the stack here; nothing of it is used after.
    navigation::replaceEpisode(*this, inputs);
}

bool EpisodeScreen::autoplayNext() const
{
    return !context().watchState || context().watchState->autoplayNext();
}

void EpisodeScreen::offerIntroSkip()
{
    WatchStateStore* store = context().watchState;
    if (!store || m_animeID.isEmpty())
        return;
    IntroSkip::Title title;
    title.introLength = store->title(m_animeID).introLength;
    // Kept for the title, so every one of its episodes offers the skip from now on.
    title.remember = [store, animeID = m_animeID](double seconds) {
        TitleMemory memory = store->title(animeID);
        memory.introLength = seconds;
        store->saveTitle(memory);
    };
    shell().introSkip().setTitle(std::move(title));
}

std::unique_ptr<PlaybackSession> EpisodeScreen::makePlaybackSession() const
{
    EpisodeWatch episode;
    episode.episodeId = m_epID;
    episode.titleId = m_animeID;
    episode.episodeName = m_epName;
    episode.titleName = m_animeName;
    episode.episodeImage = m_epImage;
    episode.episodeImage300 = m_epImage300;
    episode.titleImage = m_animeImage;
    if (episode.titleImage.isEmpty() && context().watchState)
        episode.titleImage = context().watchState->title(m_animeID).poster;
    episode.quality = QString::number(m_lastQuality);
    episode.cmode = preferences().cmode();
    auto session = std::make_unique<PlaybackSession>(
        context().watchState, episode, preferences().recordsSeen(), context().clock);
    session->setResumesWithoutAsking(m_resumesWithoutAsking);
    return session;
}

void EpisodeScreen::performDownload()
{
    const QString fileEndpoint = context().config ? context().config->fileEndpoint() : QString();
    // Strict parsing makes a malformed hand-off address invalid instead of repairing it. The check
    // below then skips openUrl and shows the same alert as when the address cannot be opened.
    const QUrl handOff(
        DownloadHandOff::url(m_currentVideoURL, m_epID, m_animeID, fileEndpoint), QUrl::StrictMode);
    if (!handOff.isValid() || !shell().openUrl(handOff)) {
        Shell::Alert alert;
        alert.title = kFileManagerMissing;
        alert.actions.append(Shell::Action { kCancel, Shell::Action::Style::Cancel, false, {} });
        // Read now and captured by value, so the action opens this address whenever the user taps
        // it. Without a config it is an empty URL.
        const QUrl store(context().config ? context().config->fileManagerStoreUrl() : QString());
        alert.actions.append(Shell::Action { kDownload, Shell::Action::Style::Default, true,
            [this, store](const QStringList&) { shell().openUrl(store); } });
        shell().alert(alert);
    }
    // Reached after a successful hand-off and after the alert alike, since the alert branch does
    // not return.
    makeEPSeen();
}

// Does nothing when recording is turned off or the context has no library, so callers need not
// check either.
void EpisodeScreen::makeEPSeen()
{
    if (!preferences().recordsSeen() || !context().library)
        return;
    context().library->recordWatching(m_epID, m_animeID);
}

void EpisodeScreen::showCastDevices()
{
    // Without receivers nearby there is nothing to choose from; say so rather than do nothing.
    CastSender* cast = context().cast;
    // A missing sender and a chooser that reports false end in the same banner.
    if (!cast || !cast->showDeviceChooser())
        shell().banner(Shell::Banner { QString(), kNoCastDevices, Shell::Banner::Style::Warning, 3 });
}

// ---- Routed notifications ---------------------------------------------------------------

void EpisodeScreen::receiveEPNotification(const QVariantMap& info)
{
    // This screen only serves as the starting point for the new one; its own inputs stay as they
    // are. The same holds for news below.
    navigation::openEpisode(
        *this, navigation::EpisodeInputs::fromRouted(info, navigation::EpisodeInputs::Picture::Included));
}

void EpisodeScreen::receiveNewsNotification(const QVariantMap& info)
{
    navigation::openNewsItem(*this, navigation::NewsInputs::fromRouted(info));
}
