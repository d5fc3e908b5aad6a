#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class ImageLoader;
class QmlShell;
class QJsonObject;
class QQuickWindow;
struct ScreenContext;

// The screenshot tour (`tavlora --tour DIR`): runs a list of steps, each of which puts something
// on display; after each it waits until the client is idle (no request in flight, no picture
// downloading, no transition running, with a time cap), saves DIR/NN-name.png, and at the end a
// contact sheet DIR/contact.png with every shot.
//
// TAVLORA_TOUR_STEPS (a pattern) keeps only the steps it finds; TAVLORA_TOUR_EXPECT
// ("step=objectName;step=objectName...") names an item each of those steps must show when it is
// shot, and the tour fails for one it does not: a test runs the real client this way.
class Tour final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tour)

public:
    struct Step {
        QString name; // file name part: letters, digits and '-'
        std::function<void(const ScreenContext& context)> enter;
        // Polled while the step settles: the shot waits until it holds (what the step shows
        // comes some time after it is entered, such as the end of a video), longer than others.
        std::function<bool()> ready;
    };

    Tour(const ScreenContext& context, QmlShell& shell, ImageLoader& images, QQuickWindow* window,
        QString dir, QObject* parent = nullptr);

    void addStep(const QString& name, std::function<void(const ScreenContext& context)> enter,
        std::function<bool()> ready = {});

    // The account the tour signs in with (--tour-email, --tour-password).
    struct Account {
        QString email;
        QString password;
    };
    void setAccount(const Account& account) { m_account = account; }
    [[nodiscard]] Account account() const { return m_account; }
    // For a step's readiness, which has no context to go by.
    [[nodiscard]] QmlShell* shell() const { return &m_shell; }
    [[nodiscard]] QQuickWindow* window() const { return m_window; }
    void start();

    // The longest wait for a step to settle before it is shot anyway.
    static constexpr int kSettleCapMs = 10000;
    // The same for a step that waits for its own sign of readiness.
    static constexpr int kReadyCapMs = 30000;

signals:
    // After the contact sheet; false when a file could not be written or a step did not show
    // what it was expected to.
    void finished(bool ok);

private:
    void runStep();
    void poll();
    void shoot();
    [[nodiscard]] bool idle() const;
    void writeContactSheet();

    const ScreenContext& m_context;
    QmlShell& m_shell;
    ImageLoader& m_images;
    QPointer<QQuickWindow> m_window;
    QString m_dir;
    QList<Step> m_steps;
    QHash<QString, QString> m_expected; // step name -> the objectName it must show
    int m_current = -1;
    QTimer m_poll;
    QElapsedTimer m_stepClock;
    QElapsedTimer m_idleSince;
    QList<QPair<QString, QImage>> m_shots;
    bool m_ok = true;
    Account m_account;
};

// No request in flight, no picture downloading, no transition running, no overlay up, no player
// still opening: what the tour (and the soak run) waits for after each step.
[[nodiscard]] bool clientSettled(const ScreenContext& context, const QmlShell& shell, const ImageLoader& images);

// The home feed as the client asks for it with the stored children and hidden modes; `done` gets it,
// or an empty object when it did not come (a step then shows what it can without it).
void withHomeFeed(const ScreenContext& context, std::function<void(const QJsonObject& feed)> done);

// The steps every tour takes (TourSteps.cpp): each front screen and the open side menu. A
// screen's issue adds its own steps there.
void addTourSteps(Tour& tour);
