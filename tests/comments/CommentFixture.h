#pragma once

#include "ScreenFixture.h"
#include "core/PreferenceKeys.h"
#include "ui/JsonListModel.h"
#include "comments/CommentThread.h"
#include "details/CommentedDetailsScreen.h"
#include "episode/EpisodeScreen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <gtest/gtest.h>

#include <memory>

// A comment record as the server sends it; `n` numbers its id and text.
inline QJsonObject comment(int n, const QString& userID = QStringLiteral("50"))
{
    return { { "id", QString::number(1000 + n) }, { "userID", userID }, { "username", QStringLiteral("قارئ %1").arg(n) },
        { "content", QStringLiteral("تعليق %1").arg(n) }, { "time", QStringLiteral("منذ ساعة") }, { "likes", "4" },
        { "dislikes", "1" }, { "isAdmin", "0" }, { "profilePicture", "" } };
}

// A page answer of `count` comments numbered from `first`.
inline QJsonObject page(int first, int count)
{
    QJsonArray records;
    for (int n = first; n < first + count; ++n)
        records.append(comment(n));
    return { { "result", records } };
}

// A status answer (write, edit, delete, report).
inline ScriptedAnswer verdict(const char* status, const QString& title = QStringLiteral("عنوان"),
    const QString& message = QStringLiteral("رسالة"))
{
    return ScriptedAnswer::json(QJsonObject {
        { "result", QJsonArray { QJsonObject { { "status", status }, { "title", title }, { "message", message } } } } });
}

// A form body as a map, to compare whatever order the pairs went out in.
inline QMap<QString, QString> pairs(const RecordedRequest& request)
{
    QMap<QString, QString> map;
    for (const auto& [name, value] : request.form)
        map.insert(name, value);
    return map;
}

// The episode screen (comments on from the start) or the title screen with comments, against the
// scriptable server, with the thread the tests act on.
class CommentTest : public ::testing::Test {
public:
    // The signed-in account's id.
    static constexpr const char* kAccount = "7";

protected:
    // Serves the pages of a thread: `sizes[i]` comments at offset 20 × i, none past them.
    void servePages(const QList<int>& sizes)
    {
        h.server.setHandler([sizes](const RecordedRequest& request) -> std::optional<ScriptedAnswer> {
            const QString command = request.command();
            if (command != "getComments" && command != "getAnimeComments")
                return std::nullopt;
            const int offset = request.formValue("offset").value_or("0").toInt();
            const int index = offset / 20;
            return ScriptedAnswer::json(page(offset, index < sizes.size() ? sizes.at(index) : 0));
        });
    }
    void openEpisode(int enableWriteComment = 1)
    {
        h.preferences.setFlag(PreferenceKeys::enableComments, true);
        episode = h.create<EpisodeScreen>(QStringLiteral("EPDetails"),
            { { "epID", "9051" }, { "animeID", "412" }, { "animeName", QStringLiteral("جزيرة الفوانيس") },
                { "epName", QStringLiteral("الحلقة 3") }, { "enableWriteComment", enableWriteComment } });
        ASSERT_TRUE(episode);
        ScreenFixture::show(*episode);
        thread = episode->thread();
        ASSERT_TRUE(settle());
    }
    void openTitle()
    {
        title = h.create<CommentedDetailsScreen>(QStringLiteral("NewAnimeDetails"),
            { { "animeID", "412" }, { "animeName", QStringLiteral("جزيرة الفوانيس") }, { "status", "x" },
                { "year", "2020" }, { "animeImageURL", "" } });
        ASSERT_TRUE(title);
        ScreenFixture::show(*title);
        thread = title->thread();
        ASSERT_TRUE(settle());
    }
    void signIn(const QString& userid = QString::fromLatin1(kAccount))
    {
        h.preferences.apply({ { PreferenceKeys::Login, "YES" }, { PreferenceKeys::userid, userid },
            { PreferenceKeys::uniqid, "u-abc" } });
    }
    // Until no request is in flight.
    bool settle()
    {
        return ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; })
            && (TestHttpServer::settle(20), h.api.inFlight() == 0);
    }
    // The offsets of the page requests sent so far, in order.
    [[nodiscard]] QList<int> offsets() const
    {
        QList<int> sent;
        for (const RecordedRequest& request : h.server.requests()) {
            if (request.command() == "getComments" || request.command() == "getAnimeComments")
                sent.append(request.formValue("offset").value_or("-1").toInt());
        }
        return sent;
    }
    [[nodiscard]] QList<RecordedRequest> sent(const char* command) const
    {
        return h.server.requestsFor(QString::fromLatin1(command));
    }
    [[nodiscard]] QString field(int row, const char* key) const
    {
        return thread->jsonData()->record(row).value(QString::fromLatin1(key)).toString();
    }
    // Closes every dialog still on display (with its first action: "موافق", or "إلغاء" for a
    // question), then forgets them all: the recording shell keeps the pending ones by position.
    void forgetAlerts()
    {
        while (h.shell.hasPending()) {
            const Shell::Alert* alert = h.shell.pendingAlert();
            const Shell::Sheet* sheet = h.shell.pendingSheet();
            const QString first = alert ? alert->actions.value(0).title : sheet->actions.value(0).title;
            if (!h.shell.press(first))
                break;
        }
        h.shell.alerts.clear();
        h.shell.sheets.clear();
    }
    [[nodiscard]] bool alerted(const QString& title, const QString& message) const
    {
        return std::any_of(h.shell.alerts.cbegin(), h.shell.alerts.cend(),
            [&](const Shell::Alert& alert) { return alert.title == title && alert.message == message; });
    }

    ScreenFixture h;
    std::unique_ptr<EpisodeScreen> episode;
    std::unique_ptr<CommentedDetailsScreen> title;
    CommentThread* thread = nullptr;
};
