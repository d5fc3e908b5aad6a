/*
 * Turns a film description into one ffmpeg run and waits for its result. Inputs go into `args` as
 * they are needed while the stream mapping gathers in `maps`, which is appended after the last
 * input because ffmpeg ties options to the file that follows them. The input numbers used in the
 * mapping depend on the order in which the inputs were added.
 */
#include "TestFilms.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace testFilms {

bool make(const QString& path, const Film& film)
{
    const QString seconds = QString::number(film.seconds);
    QStringList args { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
        QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc=duration=%1:size=160x120:rate=10").arg(seconds), QStringLiteral("-f"),
        QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=%1").arg(seconds) };
    QString subtitles;
    // Output options, after every input.
    QStringList maps;
    if (film.withTracks) {
        // A second tone, and two subtitle files of one line each.
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=660:duration=%1").arg(seconds);
        // The subtitle files are written beside the film as film-ar.srt and film-en.srt and stay
        // there, so films with tracks made in the same folder share these names.
        subtitles = QFileInfo(path).absolutePath();
        for (const char* lang : { "ar", "en" }) {
            const QString file = QDir(subtitles).filePath(QStringLiteral("film-%1.srt").arg(QLatin1String(lang)));
            QFile srt(file);
            if (!srt.open(QIODevice::WriteOnly))
                return false;
            srt.write("1\n00:00:00,000 --> 00:00:01,000\nline\n\n");
            srt.close();
            args << QStringLiteral("-i") << file;
        }
        // Inputs by number: 0 the picture, 1 and 2 the tones, 3 and 4 the subtitles. The metadata
        // options count output streams of one kind instead, so s:a:1 is the second tone, input 2.
        // Adding an input before these shifts the numbers here and the chapter index below.
        maps << QStringLiteral("-map") << QStringLiteral("0:v") << QStringLiteral("-map") << QStringLiteral("1:a")
             << QStringLiteral("-map") << QStringLiteral("2:a") << QStringLiteral("-map") << QStringLiteral("3:s")
             << QStringLiteral("-map") << QStringLiteral("4:s")
             << QStringLiteral("-metadata:s:a:0") << QStringLiteral("language=jpn")
             << QStringLiteral("-metadata:s:a:0") << QStringLiteral("title=Original")
             << QStringLiteral("-metadata:s:a:1") << QStringLiteral("language=ara")
             << QStringLiteral("-metadata:s:a:1") << QStringLiteral("title=Dub")
             << QStringLiteral("-metadata:s:s:0") << QStringLiteral("language=ara")
             << QStringLiteral("-metadata:s:s:0") << QStringLiteral("title=Full")
             << QStringLiteral("-metadata:s:s:1") << QStringLiteral("language=eng")
             << QStringLiteral("-metadata:s:s:1") << QStringLiteral("title=Full")
             << QStringLiteral("-c:s") << QStringLiteral("srt");
    }
    const QString metadata = path + QStringLiteral(".chapters.txt");
    if (!film.chapters.isEmpty()) {
        QString text = QStringLiteral(";FFMETADATA1\n");
        for (qsizetype i = 0; i < film.chapters.size(); ++i) {
            // Chapters at 0 and 1 in a film of 3 seconds run from 0 to 1000 and from 1000 to 3000
            // milliseconds.
            const double end = i + 1 < film.chapters.size() ? film.chapters.at(i + 1).start : film.seconds;
            text += QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=%3\n")
                        .arg(qRound64(film.chapters.at(i).start * 1000))
                        .arg(qRound64(end * 1000))
                        .arg(film.chapters.at(i).title);
        }
        QFile file(metadata);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return false;
        file.close();
        // The metadata is the input after the picture, the tones and the subtitles.
        const int index = film.withTracks ? 5 : 2;
        args << QStringLiteral("-f") << QStringLiteral("ffmetadata") << QStringLiteral("-i") << metadata;
        // Still empty when the film has no extra tracks; the picture and the one tone are then
        // mapped explicitly.
        if (maps.isEmpty())
            maps << QStringLiteral("-map") << QStringLiteral("0:v") << QStringLiteral("-map") << QStringLiteral("1:a");
        maps << QStringLiteral("-map_chapters") << QString::number(index);
    }
    args << maps;
    args << QStringLiteral("-c:v") << QStringLiteral("mpeg4") << QStringLiteral("-c:a") << QStringLiteral("aac")
         << QStringLiteral("-t") << seconds << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    const bool made = ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 && QFile::exists(path);
    if (!made)
        qWarning() << "ffmpeg failed:" << ffmpeg.readAllStandardError();
    // Without chapters there is no such file and the call merely returns false.
    QFile::remove(metadata);
    return made;
}

} // namespace testFilms
