#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class EpisodeScreen;
class HomeFeedScreen;
class ImageLoader;
class QmlShell;
class QNetworkAccessManager;
class QQmlEngine;
class QQuickWindow;
class Screen;
struct ScreenContext;

// A long session in a bounded number of rounds (`tavlora --soak PLAN`): titles opened from the
// home feed and closed again, front screens switched, comment pages loaded, short playbacks of
// the first episode, palette switches. Each action waits until the client is settled (as the
// tour does). After a warm-up (a few rounds of each kind) and at the end, with the home feed
// made afresh, the posted deletions run, the QML engine collects its garbage, the network
// manager drops its kept connections and the thread pool's idle threads are retired; then one
// `soak-figures` line (ProcessFigures) goes to the standard output. The tour finds its way by
// the server's answers, and so does this.
class Soak final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Soak)

public:
    struct Plan {
        int openings = 300;
        int lists = 50;
        int commentPages = 30;
        int playbacks = 20;
        int palettes = 10;
        // From "openings=300,lists=50,comments=30,playbacks=20,palettes=10" (a name left out
        // keeps its default, 0 skips the kind); nothing for an unknown name or a bad number.
        [[nodiscard]] static std::optional<Plan> parse(const QString& text);
    };

    Soak(const ScreenContext& context, QmlShell& shell, ImageLoader& images, QQmlEngine& engine,
        QNetworkAccessManager& network, QQuickWindow* window, const Plan& plan, QObject* parent = nullptr);

    void start();

    // The longest wait for one action to settle before the run goes on anyway.
    static constexpr int kSettleCapMs = 20000;

signals:
    // After the last figures; false when an action found nothing to act on.
    void finished(bool ok);

private:
    struct Step {
        std::function<void()> act;
        int holdMs = 0; // the least time the step lasts, settled or not
    };
    void add(std::function<void()> act, int holdMs = 0);
    void addRounds(const Plan& plan, bool warmUp);
    void addOpenings(int count);
    void addListSwitches(int count);
    void addCommentPages(int count);
    void addPlaybacks(int count);
    void addPaletteSwitches(int count);
    void addCheckpoint(const QString& label);
    void showHome();
    void openEpisode(std::function<void(EpisodeScreen&)> then);
    [[nodiscard]] bool lightPalette() const;
    void tidy();
    void runStep();
    void poll();
    void missing(const char* what);

    const ScreenContext& m_context;
    QmlShell& m_shell;
    ImageLoader& m_images;
    QQmlEngine& m_engine;
    QNetworkAccessManager& m_network;
    QPointer<QQuickWindow> m_window;
    QList<Step> m_steps;
    int m_current = -1;
    QTimer m_poll;
    QElapsedTimer m_stepClock;
    QElapsedTimer m_idleSince;
    QPointer<HomeFeedScreen> m_feed;
    QPointer<Screen> m_details;
    QPointer<EpisodeScreen> m_episode;
    int m_nextTitle = 0;
    int m_nextFront = 1;
    bool m_ok = true;
};
