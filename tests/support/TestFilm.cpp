#include "TestFilm.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>

QString makeTestFilm(const QString& folder)
{
    const QString film = QDir(folder).filePath(QStringLiteral("two-seconds.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=duration=2:size=320x240:rate=25"),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=2"),
            QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("aac"),
            QStringLiteral("-shortest"), film });
    if (ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 && QFile::exists(film))
        return film;
    qWarning() << "ffmpeg failed:" << ffmpeg.readAllStandardError();
    return {};
}
