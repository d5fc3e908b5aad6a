/*
 * Assembles an ffmpeg command line piece by piece and runs it to the end before returning. Input 0
 * is a generated picture and input 1 a tone; chapters travel in a temporary metadata file that
 * becomes input 2. Inputs have to be appended before the output options, so the order of the
 * appends matters.
 */
#include "TestFilm.h"

#include <QDebug>
#include <QFile>
#include <QProcess>

bool makeTestFilm(const QString& path, double seconds, const QList<FilmChapter>& chapters, bool picture)
{
    const QString duration = QString::number(seconds);
    QStringList arguments { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc=duration=%1:size=320x240:rate=25").arg(duration), QStringLiteral("-f"),
        QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=%1").arg(duration) };
    const QString metadata = path + QStringLiteral(".chapters.txt");
    if (!chapters.isEmpty()) {
        QString text = QStringLiteral(";FFMETADATA1\n");
        for (qsizetype i = 0; i < chapters.size(); ++i) {
            // With chapters at 0 and 1.5 in a film of 4 seconds, this writes 0 to 1500 and 1500 to
            // 4000, in milliseconds.
            const double end = i + 1 < chapters.size() ? chapters.at(i + 1).start : seconds;
            text += QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=%3\n")
                        .arg(qRound64(chapters.at(i).start * 1000))
                        .arg(qRound64(end * 1000))
                        .arg(chapters.at(i).title);
        }
        QFile file(metadata);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return false;
        file.close();
        // Once one stream is mapped by hand ffmpeg stops choosing streams itself, so the picture
        // and the tone are named too.
        arguments << QStringLiteral("-f") << QStringLiteral("ffmetadata") << QStringLiteral("-i") << metadata
                  << QStringLiteral("-map") << QStringLiteral("0:v") << QStringLiteral("-map")
                  << QStringLiteral("1:a") << QStringLiteral("-map_chapters") << QStringLiteral("2");
    }
    if (picture)
        arguments << QStringLiteral("-c:v") << QStringLiteral("mpeg4");
    else
        arguments << QStringLiteral("-vn");
    arguments << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-shortest") << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    // A program that cannot be started also makes waitForFinished() return false.
    const bool made = ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 && QFile::exists(path);
    if (!made)
        qWarning() << "ffmpeg failed:" << ffmpeg.readAllStandardError();
    QFile::remove(metadata);
    return made;
}
