// The anime list with a catalogue of 20,000 titles (Arabic and Latin keywords), generated and
// served by the reference server:
//
//  - search: the time from one keystroke to the table's model being ready, typing a title's
//    keywords letter by letter, beside a bare loop over the same keyword strings doing the same
//    case-insensitive match in the same run (medians over every keystroke of every round);
//  - load: the server's 20,000-row answer turned into the table's rows, beside a bare
//    QJsonDocument::fromJson of the same bytes (medians), and apart from it the time opening
//    the search takes on that list (its keywords folded once);
//  - memory: the peak resident memory (VmHWM, reset before each part) of the empty screen and of
//    the screen holding the 20,000 rows.
//
//     bench_anime_list [--rounds N] [--titles N] [--seed DIR]

#include "ReferenceServer.h"
#include "core/Preferences.h"
#include "ui/JsonListModel.h"
#include "ui/RowSubsetModel.h"
#include "ui/ScreenContext.h"
#include "catalogue/AnimeListScreen.h"
#include "platform/ProcessStatus.h"
#include "protocol/KeywordSearch.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// VmHWM after resetting it: the peak of what runs between resetPeak() and peakKib().
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
long peakKib()
{
    return long(processStatusField("VmHWM"));
}
long residentKib()
{
    return long(processStatusField("VmRSS"));
}

// The demo catalogue with generated titles appended up to `titles`: names of Arabic syllables
// and Latin words, the demo's genres, no episodes.
bool writeSeed(const QString& demoDir, const QString& seedDir, int titles)
{
    QDir(seedDir).mkpath(QStringLiteral("."));
    for (const QString& file : QDir(demoDir).entryList({ QStringLiteral("*.tsv") }, QDir::Files)) {
        if (!QFile::copy(demoDir + QLatin1Char('/') + file, seedDir + QLatin1Char('/') + file))
            return false;
    }
    // Folders (the news texts) are shared as they are.
    for (const QString& folder : QDir(demoDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!QFile::link(QDir(demoDir).absoluteFilePath(folder), seedDir + QLatin1Char('/') + folder))
            return false;
    }
    QFile genresFile(demoDir + QStringLiteral("/genres.tsv"));
    if (!genresFile.open(QIODevice::ReadOnly))
        return false;
    QStringList genres;
    for (const QString& line : QString::fromUtf8(genresFile.readAll()).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')) && line != QStringLiteral("name"))
            genres.append(line.trimmed());
    }
    QFile anime(seedDir + QStringLiteral("/anime.tsv"));
    if (!anime.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString::fromUtf8(anime.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    anime.close();
    // Hidden demo titles are in no list: as many more are generated.
    int existing = 0, hidden = 0;
    qsizetype hiddenColumn = -1;
    for (const QString& line : std::as_const(lines)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QStringLiteral("id\t"))) {
            hiddenColumn = fields.indexOf(QStringLiteral("hidden"));
            continue;
        }
        ++existing;
        hidden += hiddenColumn >= 0 && fields.value(hiddenColumn) != QStringLiteral("0");
    }

    static const QStringList syllables { "سا", "مي", "نو", "را", "كي", "تو", "ها", "يو", "ري", "شي", "دا",
        "مو", "لي", "فا", "زو", "بو" };
    static const QStringList words { "dragon", "Sky", "blade", "HERO", "school", "Café", "night", "Moon",
        "spirit", "ocean", "Kingdom", "quest", "Pokémon", "pokemon", "star", "Zero" };
    static const QStringList statuses { "مستمر", "مكتمل" };
    QRandomGenerator random(20000);
    auto pick
        = [&random](const QStringList& from) { return from.at(int(random.bounded(quint32(from.size())))); };
    for (int id = existing + 1; id <= titles + hidden; ++id) {
        QString name;
        for (int s = 0, n = 2 + int(random.bounded(3u)); s < n; ++s)
            name += pick(syllables);
        name += QLatin1Char(' ') + pick(syllables) + pick(syllables);
        const QString latin
            = pick(words) + QLatin1Char(' ') + pick(words) + QLatin1Char(' ') + QString::number(id);
        const QString genre = pick(genres);
        // id name latin status kind year season age rank genres related hidden day episodes fillers
        // closed visits hue glyph episode_names story
        lines.append(QStringList { QString::number(id), name, latin, pick(statuses), QStringLiteral("series"),
            QString::number(1990 + int(random.bounded(35u))), QStringLiteral("شتاء"), QStringLiteral("+13"),
            QStringLiteral("7.5"), genre, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0"), QString(), QString(), QStringLiteral("10"), QStringLiteral("200"),
            name.left(1), QString(), QStringLiteral("قصة") }
                         .join(QLatin1Char('\t')));
    }
    if (!anime.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    anime.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return true;
}

QByteArray fetchList(const QString& address)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(address + QStringLiteral("animecp/animeapi63/")));
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = network.post(request, "cmode=0&command=getAllAnime&hiddenMode=0");
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("rounds"), QStringLiteral("Rounds of each part."), QStringLiteral("N"),
        QStringLiteral("15") });
    parser.addOption({ QStringLiteral("titles"), QStringLiteral("Titles in the catalogue."),
        QStringLiteral("N"), QStringLiteral("20000") });
    parser.addOption({ QStringLiteral("seed"), QStringLiteral("The demo catalogue."), QStringLiteral("DIR"),
        QStringLiteral(TAVLORA_SOURCE_DIR "/data/demo") });
    parser.process(app);
    const int rounds = std::max(1, parser.value(QStringLiteral("rounds")).toInt());
    const int titles = std::max(100, parser.value(QStringLiteral("titles")).toInt());

    QTemporaryDir work;
    const QString seed = work.filePath(QStringLiteral("seed"));
    if (!writeSeed(parser.value(QStringLiteral("seed")), seed, titles)) {
        std::fprintf(stderr, "bench_anime_list: cannot write the generated catalogue\n");
        return 1;
    }
    QByteArray body;
    {
        QProcess server;
        const auto address = startReferenceServer(
            server, QCoreApplication::applicationDirPath(), work.filePath(QStringLiteral("server")), seed);
        if (!address)
            return 1;
        body = fetchList(*address);
        server.terminate();
        server.waitForFinished();
    }
    const int rows
        = int(QJsonDocument::fromJson(body).object().value(QStringLiteral("result")).toArray().size());
    std::printf("catalogue: %d titles, answer %.1f MiB\n", rows, double(body.size()) / (1024 * 1024));
    if (rows < titles) {
        std::fprintf(stderr, "bench_anime_list: the server answered %d rows\n", rows);
        return 1;
    }

    Preferences preferences(work.filePath(QStringLiteral("preferences.json")));
    ScreenContext context;
    context.preferences = &preferences;

    // ---- Memory: the empty screen, then the screen with every row, each as the peak above
    // what the process held before the screen was made (freed memory handed back first).
    malloc_trim(0);
    const long before = residentKib();
    resetPeak();
    auto screen = std::make_unique<AnimeListScreen>(context);
    const long emptyKib = peakKib() - before;
    resetPeak();
    screen->showList(QJsonDocument::fromJson(body).object());
    const long fullKib = peakKib() - before;
    const long keptKib = residentKib() - before;
    resetPeak();
    screen->setSearchActive(true);
    const long searchKib = peakKib() - before;
    std::printf("memory (peak above the process before the screen): empty screen %ld KiB; loading %d rows "
                "%.1f MiB (%.1f MiB kept once loaded); opening the search %.1f MiB\n",
        emptyKib, screen->rows()->count(), double(fullKib) / 1024, double(keptKib) / 1024,
        double(searchKib) / 1024);

    // ---- Load: into a fresh screen each round, as when the list first opens (the screen and
    // the bare document are both freed outside the timed part).
    std::vector<double> bare, load, index;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        {
            clock.start();
            const QJsonDocument parsed = QJsonDocument::fromJson(body);
            bare.push_back(double(clock.nsecsElapsed()) / 1e6);

            const QJsonArray list = parsed.object().value(QStringLiteral("result")).toArray();
            clock.restart();
            KeywordSearch(list).prepare();
            index.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        auto fresh = std::make_unique<AnimeListScreen>(context);
        clock.restart();
        fresh->showList(QJsonDocument::fromJson(body).object());
        load.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double bareLoad = median(bare), listLoad = median(load);
    std::printf("load: %.2f ms beside bare fromJson %.2f ms, ratio %.2f (bound 1.3); opening the search "
                "(folding every title's keywords once) %.2f ms\n",
        listLoad, bareLoad, listLoad / bareLoad, median(index));

    // ---- Search: typing titles' keywords letter by letter.
    const QJsonArray records = screen->jsonData()->array();
    std::vector<QString> keywords;
    keywords.reserve(size_t(records.size()));
    for (const QJsonValue& record : records)
        keywords.push_back(record.toObject().value(QStringLiteral("keywords")).toString());
    QStringList typed;
    QRandomGenerator random(7);
    for (int i = 0; i < 6; ++i)
        typed.append(keywords.at(random.bounded(quint32(keywords.size()))).left(10));
    typed.append(QStringLiteral("POKEMON ")); // Latin in another case
    screen->setSearchActive(true);
    std::vector<double> keystroke, loop;
    qsizetype shownTotal = 0, bareTotal = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& text : std::as_const(typed)) {
            for (int length = 1; length <= text.size(); ++length) {
                const QString prefix = text.left(length);
                QElapsedTimer clock;
                clock.start();
                QList<int> matches;
                for (int i = 0; i < int(keywords.size()); ++i) {
                    if (keywords[size_t(i)].contains(prefix, Qt::CaseInsensitive))
                        matches.append(i);
                }
                loop.push_back(double(clock.nsecsElapsed()) / 1e6);
                bareTotal += matches.size();

                clock.restart();
                screen->updateSearchResults(prefix);
                keystroke.push_back(double(clock.nsecsElapsed()) / 1e6);
                shownTotal += screen->rows()->count();
            }
            screen->updateSearchResults(QString());
        }
    }
    const double keystrokeMs = median(keystroke), loopMs = median(loop);
    std::printf("search: %.3f ms per keystroke (bound 2) beside bare loop %.3f ms, ratio %.2f (bound 1.5); "
                "%zu keystrokes, same matches: %s\n",
        keystrokeMs, loopMs, keystrokeMs / loopMs, keystroke.size(), shownTotal == bareTotal ? "yes" : "NO");
    return shownTotal == bareTotal ? 0 : 1;
}
