#include "app/tour/CastTourSteps.h"

#include "core/LogCategories.h"
#include "app/tour/EpisodeTourSteps.h"
#include "app/tour/Tour.h"
#include "ui/ScreenContext.h"
#include "ui/Shell.h"
#include "episode/EpisodeScreen.h"
#include "platform/DesktopCastSender.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>

namespace {

constexpr int kReceiverStartMs = 5000;

// Starts the fake receiver built beside the client, once, and names it in the sender's
// configured receivers. The process belongs to the sender and ends with it.
bool startFakeReceiver(DesktopCastSender& cast)
{
    static QString address;
    if (!address.isEmpty())
        return true;
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavlora-fake-receiver"));
    auto* receiver = new QProcess(&cast);
    receiver->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    receiver->start(program, {});
    const QRegularExpression listening(QStringLiteral("listening on (\\S+)"));
    QString output;
    while (receiver->waitForReadyRead(kReceiverStartMs)) {
        output += QString::fromUtf8(receiver->readAll());
        if (const QRegularExpressionMatch match = listening.match(output); match.hasMatch()) {
            address = match.captured(1);
            // Its log is of no use here.
            receiver->setStandardOutputFile(QProcess::nullDevice());
            cast.setConfiguredDevices({ address });
            return true;
        }
    }
    qCWarning(lcTour).noquote() << "the fake receiver did not start:" << program << output;
    return false;
}

DesktopCastSender* desktopCast(const ScreenContext& context)
{
    return qobject_cast<DesktopCastSender*>(context.cast);
}

} // namespace

void addCastTourSteps(Tour& tour)
{
    // The cast button's chooser over the episode screen, the fake receiver in it.
    tour.addStep(QStringLiteral("cast-chooser"), [](const ScreenContext& context) {
        DesktopCastSender* cast = desktopCast(context);
        if (!cast || !startFakeReceiver(*cast))
            return;
        context.shell->closeMenu(false);
        openFirstEpisode(context, false, [](EpisodeScreen& episode) {
            QMetaObject::invokeMethod(&episode, &EpisodeScreen::showCastDevices, Qt::QueuedConnection);
        });
    });
    // Connected to it, the episode played: the load goes to the receiver and the expanded
    // controls come up once the "please wait" ring is done.
    tour.addStep(QStringLiteral("cast-controls"), [](const ScreenContext& context) {
        DesktopCastSender* cast = desktopCast(context);
        if (!cast || !startFakeReceiver(*cast))
            return;
        cast->closeChooser();
        openFirstEpisode(context, false, [cast](EpisodeScreen& episode) {
            QPointer<EpisodeScreen> shown = &episode;
            const auto play = [shown] {
                if (shown)
                    QMetaObject::invokeMethod(shown, &EpisodeScreen::playHD, Qt::QueuedConnection);
            };
            if (cast->hasSession()) {
                play();
                return;
            }
            auto* once = new QObject(cast);
            QObject::connect(cast, &CastSender::sessionChanged, once, [once, play](bool open) {
                once->deleteLater();
                if (open)
                    play();
            });
            cast->connectDevice(0);
        });
    });
}
