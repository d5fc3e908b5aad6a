#include "app/soak/Soak.h"

#include "app/soak/LiveObjects.h"
#include "app/soak/ProcessFigures.h"
#include "app/tour/EpisodeTourSteps.h"
#include "app/tour/Tour.h"
#include "catalogue/HomeFeedScreen.h"
#include "comments/CommentThread.h"
#include "core/LogCategories.h"
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"
#include "episode/EpisodeScreen.h"
#include "menu/FrontScreens.h"
#include "ui/JsonListModel.h"
#include "ui/Navigation.h"
#include "ui/QmlShell.h"
#include "ui/ScreenContext.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThreadPool>

#include <cstdio>

namespace {
// How long the client must stay settled before the next action: the frame after the last change.
constexpr int kQuietMs = 60;
constexpr int kPollMs = 10;
// Before figures are read: fade-ins (half a second) and banners' own timers run out.
constexpr int kCheckpointHoldMs = 1500;
// How long each short playback plays once its first frame is drawn.
constexpr int kPlayMs = 1500;
// Warm-up rounds of each kind: the first of each fills the caches the client keeps for good
// (compiled views, fonts, the engine's library), the second shows what a round leaves behind.
constexpr int kWarmUpRounds = 2;
} // namespace

std::optional<Soak::Plan> Soak::Plan::parse(const QString& text)
{
    Plan plan;
    const std::pair<const char*, int Plan::*> fields[] { { "openings", &Plan::openings }, { "lists", &Plan::lists },
        { "comments", &Plan::commentPages }, { "playbacks", &Plan::playbacks }, { "palettes", &Plan::palettes } };
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.section(QLatin1Char('='), 0, 0).trimmed();
        bool number = false;
        const int value = part.section(QLatin1Char('='), 1).trimmed().toInt(&number);
        const auto field = std::find_if(std::begin(fields), std::end(fields),
            [&name](const auto& f) { return name == QLatin1String(f.first); });
        if (field == std::end(fields) || !number || value < 0)
            return std::nullopt;
        plan.*(field->second) = value;
    }
    return plan;
}

Soak::Soak(const ScreenContext& context, QmlShell& shell, ImageLoader& images, QQmlEngine& engine,
    QNetworkAccessManager& network, QQuickWindow* window, const Plan& plan, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_shell(shell)
    , m_images(images)
    , m_engine(engine)
    , m_network(network)
    , m_window(window)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &Soak::poll);
    addRounds(plan, true);
    addCheckpoint(QStringLiteral("warm-up"));
    addRounds(plan, false);
    addCheckpoint(QStringLiteral("end"));
}

void Soak::start()
{
    m_current = -1;
    // The first screen was made by the application: let it settle first.
    m_stepClock.start();
    m_idleSince.invalidate();
    m_poll.start();
}

void Soak::add(std::function<void()> act, int holdMs)
{
    m_steps.append(Step { std::move(act), holdMs });
}

void Soak::addRounds(const Plan& plan, bool warmUp)
{
    const auto rounds = [warmUp](int planned) { return warmUp ? std::min(planned, kWarmUpRounds) : planned; };
    addOpenings(rounds(plan.openings));
    addCommentPages(rounds(plan.commentPages));
    addPlaybacks(rounds(plan.playbacks));
    // The warm-up visits every front screen once.
    addListSwitches(warmUp && plan.lists > 0 ? int(frontScreens().size()) : plan.lists);
    addPaletteSwitches(rounds(plan.palettes));
}

void Soak::showHome()
{
    add([this] {
        m_shell.closeMenu(false);
        navigation::replaceFront(m_context, homeScreenIdentifier(),
            [this](Screen& screen) { m_feed = qobject_cast<HomeFeedScreen*>(&screen); });
    });
}

void Soak::addOpenings(int count)
{
    if (count == 0)
        return;
    showHome();
    for (int i = 0; i < count; ++i) {
        // Each title of the feed in turn, opened the way a tap opens it, then the back button.
        add([this] {
            if (!m_feed || m_feed->jsonData()->isEmpty())
                return missing("a title on the home feed");
            const int titles = int(m_feed->jsonData()->count());
            m_details = navigation::openTitleDetails(
                *m_feed, navigation::TitleInputs::fromRecord(m_feed->jsonData()->record(m_nextTitle++ % titles)));
        });
        add([this] {
            if (!m_details)
                return missing("the title's details");
            m_shell.pop(m_details, true);
        });
    }
}

bool Soak::lightPalette() const
{
    return m_context.preferences->isSet(PreferenceKeys::enableDarkMode);
}

void Soak::openEpisode(std::function<void(EpisodeScreen&)> then)
{
    m_shell.closeMenu(false);
    openFirstEpisode(m_context, lightPalette(), [this, then = std::move(then)](EpisodeScreen& episode) {
        m_episode = &episode;
        then(episode);
    });
}

void Soak::addCommentPages(int count)
{
    if (count == 0)
        return;
    // The first episode's thread, its first page loaded again and again (the prompt row opens it).
    add([this] { openEpisode([](EpisodeScreen& episode) { episode.selectRow(0); }); });
    for (int i = 1; i < count; ++i) {
        add([this] {
            if (!m_episode)
                return missing("the episode screen");
            m_episode->thread()->getComments();
        });
    }
    add([this] {
        if (m_episode)
            m_shell.pop(m_episode, true);
    });
}

void Soak::addPlaybacks(int count)
{
    for (int i = 0; i < count; ++i) {
        // The episode screen's HD button; the step settles once the first frame is drawn.
        add([this] {
            openEpisode([](EpisodeScreen& episode) {
                QMetaObject::invokeMethod(&episode, &EpisodeScreen::playHD, Qt::QueuedConnection);
            });
        });
        add([this] {
            if (!m_shell.videoPlaying())
                missing("the player");
        },
            kPlayMs);
        add([this] {
            m_shell.closeVideo();
            if (m_episode)
                m_shell.pop(m_episode, true);
        });
    }
}

void Soak::addListSwitches(int count)
{
    // The side menu's screens in its order, each replacing the front as the menu does.
    for (int i = 0; i < count; ++i) {
        add([this] {
            const QList<FrontScreen>& fronts = frontScreens();
            m_shell.closeMenu(false);
            navigation::replaceFront(m_context, fronts.at(m_nextFront++ % fronts.size()).identifier);
        });
    }
}

void Soak::addPaletteSwitches(int count)
{
    // Over a title's details on the home feed: both screens repaint.
    if (count == 0)
        return;
    showHome();
    add([this] {
        if (m_feed && !m_feed->jsonData()->isEmpty())
            m_details = navigation::openTitleDetails(*m_feed,
                navigation::TitleInputs::fromRecord(m_feed->jsonData()->record(0)), navigation::Animation::None);
    });
    for (int i = 0; i < count; ++i)
        add([this] { m_context.preferences->setFlag(PreferenceKeys::enableDarkMode, !lightPalette()); });
    // An odd count would leave the other palette for the figures.
    if (count % 2)
        add([this] { m_context.preferences->setFlag(PreferenceKeys::enableDarkMode, !lightPalette()); });
}

void Soak::addCheckpoint(const QString& label)
{
    // The same screen for every reading: a fresh home feed, settled.
    showHome();
    add([] { }, kCheckpointHoldMs);
    add([this] { tidy(); }, kCheckpointHoldMs / 3);
    add([this, label] {
        tidy();
        const ProcessFigures figures = ProcessFigures::read(m_window);
        std::printf("%s\n", qPrintable(figures.line(label)));
        // TAVLORA_SOAK_CENSUS=1: the live objects by class too, to find what grows.
        if (qEnvironmentVariableIntValue("TAVLORA_SOAK_CENSUS")) {
            const QHash<QString, qsizetype> classes = liveObjects::census();
            for (auto it = classes.begin(); it != classes.end(); ++it)
                std::printf("soak-census %s %s %lld\n", qPrintable(label), qPrintable(it.key()),
                    static_cast<long long>(it.value()));
        }
        std::fflush(stdout);
    });
}

void Soak::tidy()
{
    // What a session does between its bursts, done at once: objects whose deletion was posted go,
    // the QML engine collects, kept connections close, idle pool threads retire (what their
    // expiry does after half a minute).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_engine.collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_network.clearConnectionCache();
    QThreadPool::globalInstance()->waitForDone(5000);
}

void Soak::missing(const char* what)
{
    qCWarning(lcTour) << "soak: no" << what << "to act on at step" << m_current;
    m_ok = false;
}

void Soak::runStep()
{
    ++m_current;
    if (m_current >= m_steps.size()) {
        m_poll.stop();
        emit finished(m_ok);
        return;
    }
    m_shell.dropDialogs();
    m_shell.dismissAllBanners();
    if (m_steps.at(m_current).act)
        m_steps.at(m_current).act();
    m_stepClock.start();
    m_idleSince.invalidate();
    m_poll.start();
}

void Soak::poll()
{
    const int hold = m_current >= 0 ? m_steps.at(m_current).holdMs : 0;
    if (!clientSettled(m_context, m_shell, m_images)) {
        m_idleSince.invalidate();
        if (m_stepClock.elapsed() < kSettleCapMs)
            return;
        qCInfo(lcTour) << "soak: step" << m_current << "did not settle; going on";
    } else {
        if (!m_idleSince.isValid())
            m_idleSince.start();
        if (m_idleSince.elapsed() < kQuietMs || m_stepClock.elapsed() < hold)
            return;
    }
    m_poll.stop();
    QTimer::singleShot(0, this, &Soak::runStep);
}
