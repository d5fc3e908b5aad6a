/*
 * Posts catalogue commands to a running server and checks both the shape of the answers and what
 * they select. Small builders assemble the form parameters, and two overloads reduce an answer to
 * a set of ids, so that filters can be compared with set operations. One test walks a table of
 * commands and the paths their answers must contain; the others cover settings, picture addresses,
 * selection rules and the children and hidden filters. Expected ids for the filters are taken from
 * the server's own lists instead of being written into the test.
 */
#include "JsonPath.h"
#include "ServerProcess.h"

#include <QJsonArray>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// One row of the table test: a request and the paths its answer needs. With no paths, only the
// status, the content type and a non-empty JSON body are checked.
struct CommandCase {
    Params params;
    std::vector<QString> keys; // paths that must be present in the answer
};

// Builds the six paths of a catalogue record, so "result.0" gives "result.0.id", "result.0.name"
// and so on.
std::vector<QString> withRecordKeys(const QString& prefix)
{
    std::vector<QString> keys;
    for (const char* key : { "id", "name", "status", "year", "image", "keywords" })
        keys.push_back(prefix + "." + key);
    return keys;
}

// Asks with children mode off and hidden titles included, the widest selection. The extras are a
// list of pairs, not a map, because a key such as favoriteIDs[] may be repeated.
Params list(const std::string& command, const std::vector<std::pair<std::string, std::string>>& extra = {})
{
    Params params { { "command", command }, { "cmode", "0" }, { "hiddenMode", "1" } };
    params.insert(params.end(), extra.begin(), extra.end());
    return params;
}

// A set drops order and duplicates, so tests that care about order read the array itself.
QSet<QString> idsOf(const QJsonArray& records)
{
    QSet<QString> ids;
    for (const auto& record : records)
        ids.insert(record.toObject().value("id").toString());
    return ids;
}

QSet<QString> idsOf(const Params& params)
{
    // Covers only the main result list; the further lists of the home feed have to be checked
    // separately.
    const auto reply = postContent(params);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return idsOf(reply.result());
}

Params filtered(const std::string& command, bool children, bool hidden, const Params& extra = {})
{
    // The order of these entries matters: the favourites check at the end changes hiddenMode
    // through its index, 2.
    Params params { { "command", command }, { "cmode", children ? "1" : "0" },
        { "hiddenMode", hidden ? "1" : "0" } };
    params.insert(params.end(), extra.begin(), extra.end());
    return params;
}

} // namespace

TEST(ContentCommands, AnswerWithTheKeysTheClientReads)
{
    const std::vector<QString> settingsKeys = { "SettingsResult.version", "SettingsResult.message.message",
        "SettingsResult.message.title", "SettingsResult.message.id", "SettingsResult.EnableDownload",
        "SettingsResult.HidePlayButton", "SettingsResult.showPurchaseButtonForRigserUserOnly" };
    // The feed answers with four lists and the settings in one body, so its paths are put together
    // from several groups.
    auto feedKeys = withRecordKeys("result.0");
    for (const char* key : { "result2.0.id", "result2.0.name", "result2.0.epName", "result2.0.image",
             "result3.0.id", "result4.0.id" })
        feedKeys.push_back(key);
    feedKeys.insert(feedKeys.end(), settingsKeys.begin(), settingsKeys.end());

    // Rows that look for "result.0" also prove that the list is not empty. The favourites row
    // looks at "result.1" because it asks for two titles and both must come back.
    const std::vector<CommandCase> cases = {
        { list("getNewEpAndAnime"), feedKeys },
        { list("getAllAnime"), withRecordKeys("result.0") },
        { list("getByRank"), withRecordKeys("result.0") },
        { list("getMost"), withRecordKeys("result.0") },
        { list("getByContinue"), withRecordKeys("result.0") },
        { list("getByFinished"), withRecordKeys("result.0") },
        { list("getAllMovies"), withRecordKeys("result.0") },
        { list("getByYear", { { "name", "2025" } }), withRecordKeys("result.0") },
        { list("getBySeason", { { "name", "ربيع" } }), withRecordKeys("result.0") },
        { list("getByGenres", { { "name", "غموض مغامرة" } }), withRecordKeys("result.0") },
        { list("getByAge", { { "name", "+13" } }), withRecordKeys("result.0") },
        { { { "command", "getGenres" } }, { "result.0.name" } },
        { { { "command", "getYears" } }, { "result.0.year" } },
        { { { "command", "getSeason" } }, { "result.0.name" } },
        { { { "command", "getAges" } }, { "result.0.age" } },
        { { { "command", "getAnimeDetails" }, { "animeID", "1" } },
            { "result.0.id", "result.0.name", "result.0.filer", "result.0.image170", "result.0.image300",
                "result.0.enableComment", "mainResult.0.age", "mainResult.0.rank", "mainResult.0.relatedID",
                "SettingsResult.version" } },
        { { { "command", "getAnimeMoreDetails" }, { "animeID", "1" } },
            { "result.0.genres", "result.0.story" } },
        { list("getRelatedAnime", { { "animeID", "1" }, { "rootID", "1" } }), withRecordKeys("result.0") },
        { list("getFavorite", { { "favoriteIDs[]", "1" }, { "favoriteIDs[]", "10" } }),
            withRecordKeys("result.1") },
        { list("getAnimeWithDays"), { "result.0.day", "result.0.id", "result.0.image" } },
        { { { "command", "getNews" } },
            { "result.0.id", "result.0.title", "result.0.image", "result.0.content" } },
        { { { "command", "getNewsDetails" }, { "newsID", "1" } }, { "result.0.content" } },
        { { { "command", "updateAppVisiterCount" } }, {} },
        { { { "command", "updateAnimeVisiterCount" }, { "animeID", "1" } }, {} },
        { { { "command", "updateNewsCount" }, { "newsID", "1" } }, {} },
        { { { "UserToken", "a1b2c3" }, { "command", "saveUsersToken" }, { "userDeviceModel", "Desktop" },
              { "userSystem", "12" }, { "envType", "1" } },
            { "result.status" } },
    };
    for (const auto& [params, keys] : cases) {
        const auto reply = postContent(params);
        // Adds the start of the body to any failure below, enough to recognise the answer without
        // flooding the log.
        SCOPED_TRACE(reply.body.substr(0, 300));
        // The command is normally the first parameter, but the saveUsersToken row sends UserToken
        // ahead of it, so the second is used there.
        const std::string command = params[0].first == "command" ? params[0].second : params[1].second;
        EXPECT_EQ(reply.status, 200) << command;
        // rfind from position 0 is a prefix test, which lets a charset follow the media type.
        EXPECT_EQ(reply.contentType.rfind("application/json", 0), 0u) << command;
        EXPECT_FALSE(reply.json.isEmpty()) << command;
        // Only a missing path fails; a key that is present with an empty value passes.
        for (const QString& key : keys)
            EXPECT_FALSE(jsonAt(reply.json, key).isUndefined()) << command << ": no " << key.toStdString();
    }
    // The token alone is enough, without the device fields sent in the table. Here "result" is an
    // object and not an array, hence the direct lookup.
    EXPECT_EQ(postContent({ { "UserToken", "a1b2c3" }, { "command", "saveUsersToken" } })
                  .json.value("result")
                  .toObject()
                  .value("status")
                  .toString(),
        "Done");
}

TEST(ContentCommands, SettingsComeFromTheCatalogueAndTheRunsOverrides)
{
    // The demo catalogue's settings, with HidePlayButton overridden on the test server's command line.
    for (const char* command : { "getNewEpAndAnime", "getAnimeDetails" }) {
        // Both commands must carry the same settings block, so one set of parameters serves both;
        // no mode parameters are sent.
        const auto reply = postContent({ { "command", command }, { "animeID", "1" } });
        EXPECT_EQ(jsonAt(reply.json, "SettingsResult.version").toString(), "6.3") << command;
        EXPECT_EQ(jsonAt(reply.json, "SettingsResult.EnableDownload").toString(), "1") << command;
        EXPECT_EQ(jsonAt(reply.json, "SettingsResult.HidePlayButton").toString(), "1") << command;
        EXPECT_GE(jsonAt(reply.json, "SettingsResult.message.message").toString().size(), 2) << command;
    }
    const auto broadcast = get("/message.json");
    EXPECT_EQ(broadcast.status, 200);
    EXPECT_EQ(broadcast.contentType.rfind("application/json", 0), 0u);
    EXPECT_GT(broadcast.first().value("message").toString().size(), 5);
}

TEST(ContentCommands, PictureAddressesPointAtTheServer)
{
    const auto feed = postContent(list("getNewEpAndAnime"));
    // The base comes from the running server, so the check follows whatever address and port it
    // was started with.
    const QString media = QString::fromStdString(server().base()) + "/media/";
    EXPECT_TRUE(jsonAt(feed.json, "result.0.image").toString().startsWith(media + "posters/"));
    const auto details = postContent({ { "command", "getAnimeDetails" }, { "animeID", "1" } });
    EXPECT_TRUE(jsonAt(details.json, "result.0.image170").toString().startsWith(media + "episodes/"));
    // A client that reached the server under another name gets addresses under that name.
    auto client = server().client();
    // The connection still goes to the test server; only the Host header differs, and that is what
    // the addresses in the answer must follow.
    httplib::Headers headers { { "Host", "tavlora.local:8080" } };
    const auto answer = client->Post(
        ServerProcess::kContent, headers, "command=getNews", "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    // Searches the raw body, so the slashes have to arrive unescaped as well.
    EXPECT_NE(answer->body.find("http://tavlora.local:8080/media/news/"), std::string::npos);
}

TEST(ContentCommands, ListsSelectWhatTheirNamesSay)
{
    for (const auto& [command, status] :
        { std::pair { "getByContinue", "مستمر" }, std::pair { "getByFinished", "مكتمل" } }) {
        const auto records = postContent(list(command)).result();
        // Without this an empty answer would pass, since the loop below would have nothing to
        // check.
        ASSERT_FALSE(records.isEmpty()) << command;
        for (const auto& record : records)
            EXPECT_EQ(record.toObject().value("status").toString(), QString::fromUtf8(status)) << command;
    }
    for (const auto& record : postContent(list("getByYear", { { "name", "2025" } })).result())
        EXPECT_EQ(record.toObject().value("year").toString(), "2025");

    // Several genres narrow the list to titles that have all of them.
    const auto both = postContent(list("getByGenres", { { "name", "غموض مغامرة" } })).result();
    ASSERT_FALSE(both.isEmpty());
    for (const auto& record : both) {
        // The genres are read from the title's own details, one request for each record, so the
        // list is judged against a second answer.
        const auto more = postContent({ { "command", "getAnimeMoreDetails" },
            { "animeID", record.toObject().value("id").toString().toStdString() } });
        const QString genres = jsonAt(more.json, "result.0.genres").toString();
        EXPECT_TRUE(genres.contains("غموض") && genres.contains("مغامرة")) << genres.toStdString();
    }
    // Has to be strictly smaller: equal sizes would mean that the second genre had narrowed
    // nothing.
    EXPECT_LT(both.size(), postContent(list("getByGenres", { { "name", "مغامرة" } })).result().size());

    // Related titles share the family's root and leave out the title asking.
    const auto related
        = postContent(list("getRelatedAnime", { { "animeID", "1" }, { "rootID", "1" } })).result();
    ASSERT_FALSE(related.isEmpty());
    EXPECT_FALSE(idsOf(related).contains("1"));
    // Asks for each title's own details to confirm that it names 1 as its root, instead of relying
    // on the list that returned it.
    for (const auto& id : idsOf(related)) {
        const auto details
            = postContent({ { "command", "getAnimeDetails" }, { "animeID", id.toStdString() } });
        EXPECT_EQ(jsonAt(details.json, "mainResult.0.relatedID").toString(), "1");
    }
    // A root of 0 stands for no family, so the answer is empty and does not gather other titles
    // that also have 0.
    EXPECT_TRUE(
        postContent(list("getRelatedAnime", { { "animeID", "4" }, { "rootID", "0" } })).result().isEmpty());

    // Favourites come in the order asked, unknown ids left out.
    const auto favorites = postContent(
        list("getFavorite",
            { { "favoriteIDs[]", "10" }, { "favoriteIDs[]", "99999" }, { "favoriteIDs[]", "1" } }))
                               .result();
    // Three ids are asked for and 99999 does not exist, leaving 10 and then 1; sorting by id would
    // swap them.
    ASSERT_EQ(favorites.size(), 2);
    EXPECT_EQ(favorites.at(0).toObject().value("id").toString(), "10");
    EXPECT_EQ(favorites.at(1).toObject().value("id").toString(), "1");
    // Asking with no ids gives an empty list, not the whole catalogue.
    EXPECT_TRUE(postContent(list("getFavorite")).result().isEmpty());

    for (const auto& record : postContent(list("getAnimeWithDays")).result()) {
        // toInt gives 0 for text that is not a number, so a malformed day falls outside the range
        // and fails too.
        const int day = record.toObject().value("day").toString().toInt();
        EXPECT_TRUE(day >= 1 && day <= 7) << day;
    }
}

TEST(ContentCommands, ChildrenModeAndHiddenModeFilterEveryCatalogueAnswer)
{
    // The demo catalogue's ratings that suit children.
    const QSet<QString> forChildren = idsOf(filtered("getByAge", false, true, { { "name", "جميع الأعمار" } }))
        | idsOf(filtered("getByAge", false, true, { { "name", "+7" } }));
    // Hidden titles are those that disappear when hidden mode is turned off: if the full list were
    // 1, 2, 3 and the visible one 1, 3, the set would be 2.
    const QSet<QString> hidden
        = idsOf(filtered("getAllAnime", false, true)) - idsOf(filtered("getAllAnime", false, false));
    // Both sets must hold something, or the subset and overlap checks below would pass without
    // proving anything.
    ASSERT_FALSE(forChildren.isEmpty());
    ASSERT_FALSE(hidden.isEmpty());

    for (const char* command : { "getAllAnime", "getByRank", "getMost", "getByContinue", "getByFinished",
             "getAllMovies", "getAnimeWithDays", "getNewEpAndAnime" }) {
        SCOPED_TRACE(command);
        // The same command is asked three ways, changing one filter at a time against the full
        // list, so a failure points at the filter responsible.
        const auto everything = idsOf(filtered(command, false, true));
        const auto children = idsOf(filtered(command, true, true));
        const auto visible = idsOf(filtered(command, false, false));
        EXPECT_FALSE(children.isEmpty());
        // Children mode must really remove titles. The feed is exempt from this size comparison,
        // but its titles still have to pass the check that follows.
        EXPECT_TRUE(children.size() < everything.size() || std::string(command) == "getNewEpAndAnime");
        // Subtracting the suitable titles must leave nothing, which makes the children's list a
        // subset of them.
        EXPECT_TRUE((children - forChildren).isEmpty());
        EXPECT_TRUE((visible & hidden).isEmpty());
    }
    // Now both filters apply together, to the feed lists that idsOf does not read.
    const auto feed = postContent(filtered("getNewEpAndAnime", true, false));
    for (const char* key : { "result2", "result3", "result4" }) {
        for (const auto& record : feed.json.value(key).toArray()) {
            const QString id = record.toObject().value("id").toString();
            EXPECT_TRUE(forChildren.contains(id) && !hidden.contains(id)) << key << " " << id.toStdString();
        }
    }

    // Naming hidden titles directly by id must not get round the filter.
    Params askForHidden = filtered("getFavorite", false, false);
    for (const auto& id : hidden)
        askForHidden.emplace_back("favoriteIDs[]", id.toStdString());
    EXPECT_TRUE(postContent(askForHidden).result().isEmpty());
    // Index 2 is hiddenMode as filtered() lays it out. The same ids now come back in full, which
    // shows that the empty answer before came from the filter and not from bad ids.
    askForHidden[2].second = "1";
    EXPECT_EQ(idsOf(postContent(askForHidden).result()), hidden);
}
