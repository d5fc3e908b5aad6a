// What the user sees when a server misbehaves, screen by screen: for every way of answering
// badly, the screen's own outcome (its alert, its status row, the placeholder picture), with the
// overlay and the indicator gone, one alert at most, nothing stored from the bad answer, and the
// same action working again once the server answers well. The request time-out is 1 s and the
// transfer time-out too, so that a silent server ends quickly; each case waits 30 s at most for
// its outcome, and what is asserted is the outcome, never the time it took.

#include "HostilePeer.h"
#include "LibraryFiles.h"
#include "ScreenFixture.h"
#include "TestFilms.h"
#include "TestPictures.h"
#include "VideoAnswer.h"

#include "account/SignInScreen.h"
#include "catalogue/HomeFeedScreen.h"
#include "comments/CommentThread.h"
#include "core/PreferenceKeys.h"
#include "details/AnimeDetailsScreen.h"
#include "details/CommentedDetailsScreen.h"
#include "episode/EpisodeScreen.h"
#include "platform/ImageLoader.h"
#include "platform/ImageRequest.h"
#include "platform/MpvPlayer.h"
#include "settings/LibraryBackup.h"
#include "ui/JsonListModel.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using hostile::Exchange;
using hostile::Expect;

constexpr int kGuardMs = 30'000;
const QString kBackupFailed = QStringLiteral("حدث خطأ حاول مرة اخرى");
const QString kNothingRestored = QStringLiteral("قد لا تكون هناك بيانات محفوظة او قد يكون هناك خطأ في الخادم");
const QString kStoredCopy = QStringLiteral("/usersBackup/12-abc.sqlite");

ScriptedAnswer recorded(const QString& command)
{
    QFile in(qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + command
        + QStringLiteral(".json"));
    return ScriptedAnswer::json(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("{}"));
}

// A poster that does not compress to a few bytes: its drip starts the body at once, as a real
// picture's would (a transfer time-out counts body bytes only).
QByteArray noisyPoster()
{
    QImage image(100, 150, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed);
        }
    }
    return pngOf(image);
}

// One case's world: the fixture with its time limits as the configuration sets them, the peer,
// and what the screen under test keeps.
struct World {
    World()
    {
        f.config.set(Config::Key::RequestTimeout, QStringLiteral("1"));
        f.api.setRequestTimeout(f.config.requestTimeoutSeconds() * 1000);
        f.api.setTransferTimeout(1000);
        images.setTransferTimeout(1000);
        f.context.images = &images;
    }
    ~World() { f.context.images = nullptr; }

    // The backup and the restore: signed in, then the confirmation they ask first.
    void signIn()
    {
        f.preferences.apply({ { PreferenceKeys::Login, QStringLiteral("YES") },
            { PreferenceKeys::userid, QStringLiteral("12") }, { PreferenceKeys::uniqid, QStringLiteral("abc") } });
    }
    void confirm() { EXPECT_TRUE(f.shell.press(Screen::kOk)); }
    [[nodiscard]] bool alerted(const QString& title, const QString& message = {}) const
    {
        const Shell::Alert* alert = f.shell.pendingAlert();
        return alert && alert->title == title && alert->message == message;
    }
    [[nodiscard]] bool idle() const { return f.api.inFlight() == 0 && !f.shell.progressVisible(); }

    ScreenFixture f;
    HostilePeer peer { f.server };
    ImageLoader images { &f.network, f.dir.filePath(QStringLiteral("images")) };
    ViewlessScreen host { f.context };
    std::unique_ptr<Screen> screen;
    std::unique_ptr<ImageRequest> picture;
    QByteArray libraryBefore;
};

// A screen's request and what its user sees.
struct Subject {
    const char* name;
    Exchange exchange;
    QString command; // scripted by command, or by `path` when empty
    QString path;
    std::function<ScriptedAnswer(World&)> good;
    // The user's action that sends the request (again, on the second call).
    std::function<void(World&)> start;
    std::function<bool(World&)> failed;
    std::function<bool(World&)> succeeded;
    // Nothing of the bad answer was kept.
    std::function<bool(World&)> nothingStored;
    int alertsOnFailure = 1;
    int alertsOnSuccess = 0; // the backup and the restore say that they succeeded
};

template <class T> T* as(World& w)
{
    return static_cast<T*>(w.screen.get());
}

std::vector<Subject> subjects()
{
    std::vector<Subject> all;
    all.push_back({ "home feed", Exchange::Command, QStringLiteral("getNewEpAndAnime"), {},
        [](World&) { return recorded(QStringLiteral("getNewEpAndAnime")); },
        [](World& w) {
            if (w.screen) {
                as<HomeFeedScreen>(w)->getData();
                return;
            }
            w.screen = w.f.create<HomeFeedScreen>(QStringLiteral("mainV"));
            w.screen->rotate(420);
            ScreenFixture::show(*w.screen);
        },
        [](World& w) {
            return w.alerted(Screen::kConnectionError, Screen::kTryAgain) && as<HomeFeedScreen>(w)->jsonData()->count() == 0;
        },
        [](World& w) { return w.idle() && as<HomeFeedScreen>(w)->jsonData()->count() > 0; },
        [](World& w) { return !w.f.preferences.isSet(PreferenceKeys::settingsDic); } });

    // A title's details: the user leaves and opens it again.
    all.push_back({ "details", Exchange::Command, QStringLiteral("getAnimeDetails"), {},
        [](World&) { return recorded(QStringLiteral("getAnimeDetails")); },
        [](World& w) {
            w.screen = w.f.create<AnimeDetailsScreen>(QStringLiteral("AnimeDetails"),
                { { "animeID", "42" }, { "animeName", QStringLiteral("جزيرة الفوانيس") } });
            w.screen->rotate(420);
            ScreenFixture::show(*w.screen);
        },
        [](World& w) {
            auto* details = as<AnimeDetailsScreen>(w);
            return w.alerted(Screen::kConnectionError, Screen::kTryAgain) && !details->headerVisible()
                && details->jsonData()->count() == 0;
        },
        [](World& w) { return w.idle() && as<AnimeDetailsScreen>(w)->headerVisible(); },
        [](World& w) { return !w.f.preferences.isSet(PreferenceKeys::settingsDic); } });

    all.push_back({ "episode video source", Exchange::Command, QStringLiteral("getVideoURL"), {},
        [](World& w) {
            return ScriptedAnswer::withType("text/plain",
                videoAnswer::sealed(videoAnswer::result({ { "url", w.f.server.url("/v/film.mp4").toString() } })));
        },
        [](World& w) {
            if (!w.screen) {
                w.screen = w.f.create<EpisodeScreen>(QStringLiteral("EPDetails"),
                    { { "epID", "9051" }, { "animeID", "412" }, { "epName", QStringLiteral("الحلقة 3") } });
                as<EpisodeScreen>(w)->setRingStepInterval(0);
                ScreenFixture::show(*w.screen);
            }
            as<EpisodeScreen>(w)->playHD();
        },
        [](World& w) { return w.alerted(Screen::kConnectionError, Screen::kTryAgain) && w.f.shell.playedVideos.isEmpty(); },
        [](World& w) { return w.idle() && !w.f.shell.playedVideos.isEmpty(); },
        [](World& w) { return !w.f.library.loadSeenSet(QStringLiteral("412")).contains(QStringLiteral("9051")); } });

    // The title's comment thread: a failed page leaves "loading" and tells nothing.
    all.push_back({ "comments page", Exchange::Command, QStringLiteral("getAnimeComments"), {},
        [](World&) {
            QJsonArray records;
            for (int n = 1; n <= 3; ++n)
                records.append(QJsonObject { { "id", QString::number(n) }, { "userID", "50" },
                    { "username", QStringLiteral("قارئ") }, { "content", QStringLiteral("تعليق") } });
            return ScriptedAnswer::json(QJsonObject { { "result", records } });
        },
        [](World& w) {
            if (w.screen) {
                as<CommentedDetailsScreen>(w)->thread()->getComments();
                return;
            }
            w.f.server.answerCommand(QStringLiteral("getAnimeDetails"), recorded(QStringLiteral("getAnimeDetails")));
            w.screen = w.f.create<CommentedDetailsScreen>(QStringLiteral("NewAnimeDetails"),
                { { "animeID", "412" }, { "animeName", QStringLiteral("جزيرة الفوانيس") } });
            w.screen->rotate(420);
            ScreenFixture::show(*w.screen);
        },
        [](World& w) {
            const CommentThread* thread = as<CommentedDetailsScreen>(w)->thread();
            return w.idle() && thread->status() == CommentThread::kLoadingComments
                && thread->jsonData()->count() == 0;
        },
        [](World& w) { return w.idle() && as<CommentedDetailsScreen>(w)->thread()->jsonData()->count() == 3; },
        [](World&) { return true; }, 0 });

    all.push_back({ "sign-in", Exchange::Command, QStringLiteral("userLogin"), {},
        [](World&) {
            const QJsonObject account { { "id", "7" }, { "email", "neo@example.com" }, { "password", "" },
                { "profilePicture", "" }, { "confirm", "1" }, { "uniqid", "u-7" }, { "username", "neo" } };
            return ScriptedAnswer::json(QJsonObject {
                { "result", QJsonArray { account, QJsonObject { { "status", "true" } } } } });
        },
        [](World& w) {
            if (!w.screen) {
                w.screen = w.f.create<SignInScreen>(QStringLiteral("LoginView"));
                ScreenFixture::show(*w.screen);
            }
            as<SignInScreen>(w)->pressLogin(QStringLiteral("neo@example.com"), QStringLiteral("secret1"));
        },
        [](World& w) { return w.alerted(QStringLiteral("خطأ"), Screen::kTryAgain) && !w.f.preferences.signedIn(); },
        [](World& w) { return w.idle() && w.f.preferences.signedIn(); },
        [](World& w) { return !w.f.preferences.signedIn(); } });

    all.push_back({ "backup upload", Exchange::Command, QStringLiteral("saveBackup"), {},
        [](World&) { return ScriptedAnswer::json(R"({"result":[{"status":"Done"}]})"); },
        [](World& w) {
            w.signIn();
            libraryBackup::backUp(w.host);
            w.confirm();
        },
        [](World& w) { return w.alerted(kBackupFailed); },
        [](World& w) { return w.alerted(QStringLiteral("تم حفظ البيانات")); },
        [](World& w) { return libraryFiles::read(w.f.library.path()) == w.libraryBefore; }, 1, 1 });

    all.push_back({ "restore download", Exchange::Download, {}, kStoredCopy,
        [](World&) {
            return ScriptedAnswer::withType("application/octet-stream",
                libraryFiles::withFavourites({ QStringLiteral("21"), QStringLiteral("22") }));
        },
        [](World& w) {
            w.signIn();
            libraryBackup::restore(w.host);
            w.confirm();
        },
        [](World& w) { return w.alerted(kBackupFailed, kNothingRestored); },
        [](World& w) { return w.alerted(QStringLiteral("تم استرجاع البيانات")); },
        [](World& w) { return libraryFiles::read(w.f.library.path()) == w.libraryBefore; }, 1, 1 });

    // A poster as the views ask for it: the placeholder stays when it cannot be had.
    all.push_back({ "image loading", Exchange::Picture, {}, QStringLiteral("/p/poster.png"),
        [](World&) { return ScriptedAnswer::withType("image/png", noisyPoster()); },
        [](World& w) {
            w.picture = std::make_unique<ImageRequest>();
            w.picture->setLoader(&w.images);
            w.picture->setSource(w.f.server.url(QStringLiteral("/p/poster.png")));
            // The view's request starts at the next turn of the event loop.
            ScreenFixture::waitFor([&w] { return w.picture->loading() || !w.picture->localSource().isEmpty(); });
        },
        [](World& w) { return w.images.pending() == 0 && !w.picture->loading() && w.picture->localSource().isEmpty(); },
        [](World& w) { return !w.picture->localSource().isEmpty(); },
        [](World& w) { return !QFile::exists(w.images.cachePath(w.f.server.url(QStringLiteral("/p/poster.png")))); },
        0 });
    return all;
}

void PrintTo(const Subject& subject, std::ostream* out)
{
    *out << subject.name;
}

class HostilePeerScreens : public ::testing::TestWithParam<Subject> { };

TEST_P(HostilePeerScreens, EachMisbehaviourEndsInTheScreensOwnOutcomeAndTheScreenStaysUsable)
{
    const Subject& subject = GetParam();
    const QString path = subject.path.isEmpty() ? QStringLiteral("/") : subject.path;
    for (std::size_t i = 0;; ++i) {
        World w;
        // Each world has its own peer, so the redirects point at this one's other servers.
        const std::vector<hostile::Case> cases = w.peer.cases(path);
        if (i >= cases.size())
            break;
        const hostile::Case& c = cases.at(i);
        SCOPED_TRACE(c.name.toStdString());
        w.libraryBefore = libraryFiles::read(w.f.library.path());
        const ScriptedAnswer good = subject.good(w);
        const auto answer = [&](const ScriptedAnswer& a) {
            if (subject.command.isEmpty())
                w.f.server.answerPath(subject.path, a);
            else
                w.f.server.answerCommand(subject.command, a);
        };
        answer(c.make(good));
        w.peer.answerElsewhere(good);

        subject.start(w);
        const qsizetype alertsBefore = w.f.shell.alerts.size();
        const bool ended = ScreenFixture::waitFor(
            [&] { return subject.failed(w) || subject.succeeded(w); }, kGuardMs);
        ASSERT_TRUE(ended) << subject.name << ": nothing the user can see after 30 s";
        const Expect expected = c.expect(subject.exchange);
        if (expected == Expect::Failure) {
            EXPECT_TRUE(subject.failed(w)) << subject.name;
            EXPECT_TRUE(subject.nothingStored(w)) << subject.name;
        } else {
            EXPECT_TRUE(subject.succeeded(w)) << subject.name;
        }
        // Nothing more comes: no second alert, no overlay or indicator left on.
        TestHttpServer::settle(100);
        EXPECT_EQ(w.f.shell.alerts.size() - alertsBefore,
            expected == Expect::Failure ? subject.alertsOnFailure : subject.alertsOnSuccess)
            << subject.name;
        EXPECT_FALSE(w.f.shell.progressVisible()) << subject.name;
        EXPECT_FALSE(w.f.shell.networkActivity()) << subject.name;

        // The server behaves again: the same action works.
        if (w.f.shell.pendingAlert())
            w.f.shell.press(Screen::kOk);
        answer(good);
        subject.start(w);
        EXPECT_TRUE(ScreenFixture::waitFor([&] { return subject.succeeded(w); }, kGuardMs))
            << subject.name << ": the second request did not succeed";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HostilePeerScreens, ::testing::ValuesIn(subjects()),
    [](const ::testing::TestParamInfo<Subject>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The player over the same peer: the engine waits on a silent stream as long as the request
// time-out (1 s here), then shows its error; it follows redirects itself, as the picture loader
// does. After each misbehaviour the same player plays the film.
TEST(HostilePeerPlayback, EachMisbehaviourEndsInThePlayersErrorOrInPlayingAndTheNextFilmPlays)
{
    QTemporaryDir dir;
    const QString film = dir.filePath(QStringLiteral("two-seconds.mp4"));
    ASSERT_TRUE(testFilms::make(film, { .seconds = 2 })) << "the test film could not be made (is ffmpeg installed?)";
    QFile in(film);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const ScriptedAnswer good = ScriptedAnswer::withType("video/mp4", in.readAll());

    MpvPlayer::setNetworkTimeout(1);
    MpvPlayer player(MpvPlayer::Output::Headless);
    TestHttpServer server;
    HostilePeer peer(server);
    peer.answerElsewhere(good);
    const QString path = QStringLiteral("/v/film.mp4");
    for (const hostile::Case& c : peer.cases(path)) {
        SCOPED_TRACE(c.name.toStdString());
        server.answerPath(path, c.make(good));
        QSignalSpy started(&player, &MpvPlayer::started);
        QSignalSpy failed(&player, &MpvPlayer::failed);
        player.load(server.url(path));
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.count() > 0 || failed.count() > 0; }, kGuardMs));
        if (c.expect(Exchange::Stream) == Expect::Failure) {
            EXPECT_GT(failed.count(), 0);
            EXPECT_FALSE(player.errorText().isEmpty());
            EXPECT_FALSE(player.buffering()) << "no spinner left over the error";
        } else {
            EXPECT_GT(started.count(), 0) << player.errorText().toStdString();
        }

        server.answerPath(path, good);
        QSignalSpy again(&player, &MpvPlayer::started);
        player.load(server.url(path));
        EXPECT_TRUE(QTest::qWaitFor([&] { return again.count() > 0; }, kGuardMs));
        EXPECT_TRUE(player.errorText().isEmpty());
    }
}

} // namespace
