#pragma once

#include "FakeCastSender.h"
#include "FakeConnectivity.h"
#include "QtPrinters.h"
#include "RecordingShell.h"
#include "TestHttpServer.h"
#include "core/Config.h"
#include "core/DesktopSettings.h"
#include "core/Preferences.h"
#include "core/Router.h"
#include "ui/Screen.h"
#include "ui/ScreenContext.h"
#include "ui/ScreenFactory.h"
#include "library/LibraryDatabase.h"
#include "library/WatchStateStore.h"
#include "platform/desktop/MediaSession.h"
#include "protocol/Api.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <memory>

// A screen without a view, for actions that only need some screen to stand behind them.
class ViewlessScreen final : public Screen {
public:
    using Screen::Screen;
    [[nodiscard]] QUrl viewUrl() const override { return {}; }
};

// Everything a screen controller test needs, real where it can be: a preferences file and a
// library file in a fresh temporary folder, the envelope talking to a scriptable HTTP server on
// 127.0.0.1 (both servers point at it), a connectivity switch, the recording shell, the router,
// a cast sender without a session until the test opens one, the desktop's media session, a
// settable clock and the factory with every registered screen.
//
//     ScreenFixture f;
//     f.server.answerCommand("getNews", ScriptedAnswer::json(...));
//     auto screen = f.create("newsView");
//     f.show(*screen);                       // load, willAppear, didAppear
//     ASSERT_TRUE(f.server.waitForRequests(1));
//     f.shell.press("موافق");
class ScreenFixture final {
    Q_DISABLE_COPY_MOVE(ScreenFixture)

public:
    ScreenFixture();
    ~ScreenFixture();

    QTemporaryDir dir;
    TestHttpServer server;
    QNetworkAccessManager network;
    Config config;
    Preferences preferences;
    DesktopSettings desktop; // desktop.json beside the preferences
    LibraryDatabase library;
    WatchStateStore watchState; // the watch-state file beside the library
    Router router; // before the shell: screens unsubscribe when the shell destroys them
    FakeConnectivity connectivity;
    FakeCastSender cast;
    MediaSession nowPlaying { nullptr }; // what the desktop is told is playing
    RecordingShell shell;
    Api api;
    QDateTime now; // what the context's clock answers
    ScreenContext context;
    ScreenFactory factory;

    // A registered screen with its inputs, cast to its class (null when the class differs).
    template <class T = Screen>
    std::unique_ptr<T> create(const QString& identifier, const QVariantMap& inputs = {})
    {
        std::unique_ptr<Screen> screen = factory.create(identifier, inputs);
        if (!dynamic_cast<T*>(screen.get()))
            return nullptr;
        return std::unique_ptr<T>(static_cast<T*>(screen.release()));
    }
    // Any registered screen, its required inputs given the text "1".
    [[nodiscard]] std::unique_ptr<Screen> createWithSampleInputs(const QString& identifier) const
    {
        QVariantMap inputs;
        for (const QString& name : factory.requiredInputs(identifier))
            inputs.insert(name, QStringLiteral("1"));
        return factory.create(identifier, inputs);
    }
    // The navigation stack's calls around a screen coming on and going off display.
    static void show(Screen& screen);
    static void hide(Screen& screen);
    // Runs the event loop until `condition` holds (false after `timeoutMs`).
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
};

// Scripts `server` with every answer recorded from the reference server (tests/fixtures/): a
// file named after a command answers that command, message.json its path. Gives how many.
int answerWithRecordedFixtures(TestHttpServer& server);
