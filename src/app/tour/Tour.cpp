/*
 * Steps run one at a time on the event loop: each is entered, polled until the client has been
 * quiet long enough or its time is up, grabbed from the window, and followed by the next. The
 * index of the current step ties these stages together, and one success flag gathers failures, so
 * a bad shot is reported at the end instead of stopping the run. Saved shots stay in memory until
 * the last step, when they are drawn onto one sheet.
 */
#include "app/tour/Tour.h"

#include "app/startup/FirstFrameProbe.h"
#include "core/LogCategories.h"
#include "core/Preferences.h"
#include "ui/QmlShell.h"
#include "ui/ScreenContext.h"
#include "platform/ImageLoader.h"
#include "protocol/Api.h"
#include "protocol/ContentRequests.h"

#include <QDir>
#include <QFont>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QQuickWindow>

namespace {
// How long the client must stay idle before a shot: covers a fade-in that starts at the end of
// a download (half a second) and the frame after it.
constexpr int kQuietMs = 800;
constexpr int kPollMs = 50;
} // namespace

// The context, shell and image loader are held by reference and must outlive the tour; the window
// is tracked, so its destruction leaves null.
Tour::Tour(const ScreenContext& context, QmlShell& shell, ImageLoader& images, QQuickWindow* window,
    QString dir, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_shell(shell)
    , m_images(images)
    , m_window(window)
    , m_dir(std::move(dir))
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &Tour::poll);
}

void Tour::addStep(
    const QString& name, std::function<void(const ScreenContext& context)> enter, std::function<bool()> ready)
{
    m_steps.append(Step { name, std::move(enter), std::move(ready) });
}

void Tour::start()
{
    // This failure is emitted before start() returns, so finished must be connected before the
    // call.
    if (!QDir().mkpath(m_dir)) {
        qCWarning(lcTour) << "cannot create" << m_dir;
        emit finished(false);
        return;
    }
    // TAVLORA_TOUR_STEPS (a pattern) keeps only the steps whose names it finds, to look again
    // at a few screens without running the whole tour.
    if (const QString only = qEnvironmentVariable("TAVLORA_TOUR_STEPS"); !only.isEmpty()) {
        const QRegularExpression pattern(only);
        // The pattern may match anywhere in a name. Shots are numbered after this filter, so the
        // first step kept becomes 01.
        m_steps.removeIf([&](const Step& step) { return !pattern.match(step.name).hasMatch(); });
    }
    const QStringList expectations
        = qEnvironmentVariable("TAVLORA_TOUR_EXPECT").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& expectation : expectations) {
        const qsizetype equals = expectation.indexOf(QLatin1Char('='));
        // Entries without '=' or with nothing before it are dropped. The first '=' splits, so
        // "a=b=c" expects "b=c" of step "a".
        if (equals > 0)
            m_expected.insert(expectation.left(equals).trimmed(), expectation.mid(equals + 1).trimmed());
    }
    // runStep increments before it reads, so -1 makes step 0 the first.
    m_current = -1;
    // Let the first frame and the start-up requests begin before the first step.
    QTimer::singleShot(0, this, &Tour::runStep);
}

void Tour::runStep()
{
    ++m_current;
    if (m_current >= m_steps.size()) {
        m_poll.stop();
        // Comes before finished, because a failed save of the sheet still changes the result.
        writeContactSheet();
        emit finished(m_ok);
        return;
    }
    qCInfo(lcTour) << "step" << m_steps.at(m_current).name;
    // An alert, a card or the player left by the previous step would cover this one.
    m_shell.dropDialogs();
    m_shell.dismissAllBanners();
    m_shell.closeVideo();
    if (m_steps.at(m_current).enter)
        m_steps.at(m_current).enter(m_context);
    // Started after enter returns, so time spent inside it does not count towards the cap.
    m_stepClock.start();
    m_idleSince.invalidate();
    m_poll.start();
}

bool Tour::idle() const
{
    const Step& step = m_steps.at(m_current);
    // The step's ready runs only once the client has settled, and may run on many polls; it can
    // act as well as test, as the one that pauses the film does.
    return clientSettled(m_context, m_shell, m_images) && (!step.ready || step.ready());
}

bool clientSettled(const ScreenContext& context, const QmlShell& shell, const ImageLoader& images)
{
    const bool requests = context.api && context.api->inFlight() > 0;
    return !requests && images.pending() == 0 && shell.settled();
}

void Tour::poll()
{
    if (!idle()) {
        // One busy poll restarts the whole quiet period. The cap is checked only while busy: a
        // step without ready that turns idle at 9.9 s and stays so is shot at about 10.7 s, past
        // the 10 s cap.
        m_idleSince.invalidate();
        if (m_stepClock.elapsed() < (m_steps.at(m_current).ready ? kReadyCapMs : kSettleCapMs))
            return;
        qCInfo(lcTour) << "step" << m_steps.at(m_current).name << "did not settle; shot anyway";
    } else {
        if (!m_idleSince.isValid())
            m_idleSince.start();
        if (m_idleSince.elapsed() < kQuietMs)
            return;
    }
    m_poll.stop();
    shoot();
    QTimer::singleShot(0, this, &Tour::runStep);
}

void Tour::shoot()
{
    if (!m_window)
        return;
    const QImage image = m_window->grabWindow();
    const QString file = QDir(m_dir).filePath(QStringLiteral("%1-%2.png")
                                                  .arg(m_current + 1, 2, 10, QLatin1Char('0'))
                                                  .arg(m_steps.at(m_current).name));
    if (image.isNull() || !image.save(file)) {
        qCWarning(lcTour) << "cannot write" << file;
        m_ok = false;
        return;
    }
    m_shots.append({ m_steps.at(m_current).name, image });

    const QString& name = m_steps.at(m_current).name;
    // Checked after saving, so a step that fails its expectation still leaves its picture to look
    // at.
    if (const QString expected = m_expected.value(name); !expected.isEmpty()) {
        if (FirstFrameProbe::findShown(m_window->contentItem(), expected)) {
            qCInfo(lcTour) << "step" << name << "shows" << expected;
        } else {
            qCWarning(lcTour) << "step" << name << "does not show" << expected;
            m_ok = false;
        }
    }
}

void Tour::writeContactSheet()
{
    if (m_shots.isEmpty())
        return;
    constexpr int columns = 4;
    constexpr int thumbWidth = 210;
    constexpr int captionHeight = 26;
    constexpr int gap = 12;
    const QSize first = m_shots.first().second.size();
    // The first shot's proportions set every cell: 1280x800 gives 800 * 210 / 1280 = 131 pixels. A
    // zero width falls back to a square.
    const int thumbHeight = first.width() > 0 ? first.height() * thumbWidth / first.width() : thumbWidth;
    // Rounds up, so 9 shots take (9 + 3) / 4 = 3 rows.
    const int rows = int((m_shots.size() + columns - 1) / columns);
    QImage sheet(gap + columns * (thumbWidth + gap), gap + rows * (thumbHeight + captionHeight + gap),
        QImage::Format_RGB32);
    sheet.fill(QColor(0x30, 0x30, 0x34));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < m_shots.size(); ++i) {
        const int x = gap + (i % columns) * (thumbWidth + gap);
        const int y = gap + (i / columns) * (thumbHeight + captionHeight + gap);
        painter.drawImage(QRect(x, y, thumbWidth, thumbHeight), m_shots.at(i).second);
        painter.drawText(QRect(x, y + thumbHeight, thumbWidth, captionHeight), Qt::AlignCenter,
            QStringLiteral("%1 %2").arg(i + 1).arg(m_shots.at(i).first));
    }
    painter.end();
    const QString file = QDir(m_dir).filePath(QStringLiteral("contact.png"));
    if (!sheet.save(file)) {
        qCWarning(lcTour) << "cannot write" << file;
        m_ok = false;
    }
}

void withHomeFeed(const ScreenContext& context, std::function<void(const QJsonObject& feed)> done)
{
    // Needs both api and preferences set; the modes are read at the call, not when the answer
    // comes.
    context.api->send(
        requests::getNewEpAndAnime(context.preferences->cmode(), context.preferences->hiddenMode()),
        context.shell, [done](const QJsonObject& feed) { done(feed); },
        [done](const QString&) { done(QJsonObject()); });
}
