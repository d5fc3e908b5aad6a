// A comment thread's paging: the time to append one page of 20 comments (the answer's bytes
// parsed, then the page applied: its records appended to the list model without a reset and the
// end flag decided) to a thread that already holds 2,000 comments, beside a bare
// QJsonDocument::fromJson of the same bytes. Medians over the rounds; the target is at most 2×.
//
//     bench_comment_paging [--rounds N] [--held N]

#include "core/Preferences.h"
#include "ui/JsonListModel.h"
#include "ui/Screen.h"
#include "ui/ScreenContext.h"
#include "comments/CommentThread.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The owner a thread needs; it shows nothing.
class BenchScreen final : public Screen {
public:
    using Screen::Screen;
    [[nodiscard]] QUrl viewUrl() const override { return {}; }
};

// An answer of `count` comments as the reference server writes them, numbered from `first`.
QByteArray pageBytes(int first, int count)
{
    QJsonArray records;
    for (int n = first; n < first + count; ++n) {
        records.append(QJsonObject { { "id", QString::number(n) }, { "userID", QString::number(100 + n % 37) },
            { "username", QStringLiteral("قارئ رقم %1").arg(n % 37) },
            { "content", QStringLiteral("تعليق على الحلقة رقم %1، المشهد الأخير كان رائعاً والموسيقى أجمل.").arg(n) },
            { "time", QStringLiteral("منذ %1 ساعة").arg(n % 24) }, { "likes", QString::number(n % 50) },
            { "dislikes", QString::number(n % 7) }, { "isAdmin", n % 40 == 0 ? "1" : "0" },
            { "profilePicture", QStringLiteral("http://127.0.0.1:8080/media/avatars/%1.png").arg(n % 7) } });
    }
    return QJsonDocument(QJsonObject { { "result", records } }).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("rounds"), QStringLiteral("Timed rounds."), QStringLiteral("N"),
        QStringLiteral("400") });
    parser.addOption({ QStringLiteral("held"), QStringLiteral("Comments the thread holds."), QStringLiteral("N"),
        QStringLiteral("2000") });
    parser.process(app);
    const int rounds = std::max(10, parser.value(QStringLiteral("rounds")).toInt());
    const int held = std::max(20, parser.value(QStringLiteral("held")).toInt());

    QTemporaryDir dir;
    Preferences preferences(dir.filePath(QStringLiteral("preferences.json")));
    ScreenContext context;
    context.preferences = &preferences;
    BenchScreen owner(context);
    CommentThread thread(owner, CommentThread::Kind::Episode);

    const QByteArray heldBytes = pageBytes(0, held);
    const QByteArray page = pageBytes(held, CommentThread::kPageSize);

    std::vector<double> appendUs;
    std::vector<double> parseUs;
    std::vector<double> applyUs;
    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round) {
        // The thread as it stands after the earlier pages (set up untimed, not shared with
        // anything, as a list built from answers is).
        thread.jsonData()->replace(
            QJsonDocument::fromJson(heldBytes).object().value(QStringLiteral("result")).toArray());

        clock.start();
        const QJsonDocument bare = QJsonDocument::fromJson(page);
        const qint64 parsed = clock.nsecsElapsed();
        if (bare.object().isEmpty())
            return 1;

        clock.start();
        const QJsonObject answer = QJsonDocument::fromJson(page).object();
        const qint64 afterParse = clock.nsecsElapsed();
        const int appended = thread.appendPage(answer);
        const qint64 total = clock.nsecsElapsed();
        if (appended != CommentThread::kPageSize || thread.jsonData()->count() != held + appended)
            return 1;

        parseUs.push_back(double(parsed) / 1000);
        appendUs.push_back(double(total) / 1000);
        applyUs.push_back(double(total - afterParse) / 1000);
    }

    const double append = median(appendUs);
    const double parse = median(parseUs);
    std::printf("comment paging: a page of %d appended to a thread of %d comments, %d rounds (%lld bytes)\n",
        CommentThread::kPageSize, held, rounds, static_cast<long long>(page.size()));
    std::printf("  append (parse + apply)   %8.1f us median\n", append);
    std::printf("    of which apply         %8.1f us median\n", median(applyUs));
    std::printf("  bare JSON parse          %8.1f us median\n", parse);
    std::printf("  ratio                    %8.2fx (target at most 2x)\n", parse > 0 ? append / parse : 0.0);
    return 0;
}
