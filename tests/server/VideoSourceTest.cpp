/*
 * Checks that the answer to getVideoURL opens with the pass phrase and leads to a video the server
 * serves. A test finds an episode with episodeId(), requests its source with videoUrl() and gives
 * the body to open(), which undoes the base64, then the container, then the JSON. If either of the
 * first two steps fails, `opened` stays false, which is also how a wrong pass phrase shows.
 */
#include "JsonPath.h"
#include "ServerProcess.h"

#include "episode/container/Base64.h"
#include "episode/container/Container.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The id of episode `number` (1-based) of a title.
std::string episodeId(const std::string& animeId, int number)
{
    // Episode 8 is read at "result.7.id". A title or episode that is not there gives an empty id,
    // as jsonAt returns an undefined value.
    const auto details = postContent({ { "command", "getAnimeDetails" }, { "animeID", animeId } });
    return jsonAt(details.json, "result." + QString::number(number - 1) + ".id").toString().toStdString();
}

struct Source {
    bool opened = false;
    QString url;
    QString note;
};

Source open(const std::string& body, std::string_view passphrase = ServerProcess::kPassphrase)
{
    Source source;
    const auto sealed = container::base64DecodeStrict(body);
    if (!sealed)
        return source;
    const auto opened = container::open(*sealed, passphrase);
    if (!opened.plaintext)
        return source;
    const auto document
        = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(opened.plaintext->data()),
            static_cast<qsizetype>(opened.plaintext->size())));
    // Set as soon as the container opens, whatever the JSON holds, so that an empty `url` can be
    // told from a failed opening.
    source.opened = true;
    source.url = jsonAt(document.object(), "result.0.url").toString();
    source.note = jsonAt(document.object(), "result.0.note").toString();
    return source;
}

Reply videoUrl(const std::string& episode, const std::string& quality)
{
    return postContent({ { "command", "getVideoURL" }, { "epID", episode }, { "quality", quality } });
}

} // namespace

TEST(VideoSource, OpensWithThePassPhraseAndPointsAtAVideoTheServerServes)
{
    const std::string episode = episodeId("1", 1);
    const auto first = videoUrl(episode, "1");
    ASSERT_EQ(first.status, 200);
    // A search pinned to position 0 tests the beginning, so "text/plain; charset=utf-8" passes
    // too.
    EXPECT_EQ(first.contentType.rfind("text/plain", 0), 0u);

    const Source hd = open(first.body);
    ASSERT_TRUE(hd.opened) << first.body;
    const QString expected = QString::fromStdString(server().base()) + "/media/video/hd.mp4";
    EXPECT_TRUE(hd.url.startsWith(expected)) << hd.url.toStdString();
    // get() takes a path on the shared server, so the base is cut off the full address.
    const auto video = get(hd.url.mid(QString::fromStdString(server().base()).size()).toStdString());
    EXPECT_EQ(video.status, 200);
    EXPECT_EQ(video.body, ServerProcess::kHdSample);

    EXPECT_TRUE(open(videoUrl(episode, "2").body).url.contains("/media/video/sd.mp4"));
    // Fresh salts and IV each time: the same source never seals to the same text.
    const auto again = videoUrl(episode, "1");
    EXPECT_NE(again.body, first.body);
    EXPECT_EQ(open(again.body).url, hd.url);
    EXPECT_FALSE(open(first.body, "Wrong-Pass-0123a").opened);
}

TEST(VideoSource, CarriesTheCatalogueNotesAndMissingSources)
{
    // The demo catalogue notes episode 8 of title 2 in both qualities and has no high-quality
    // source for episode 7 of title 11.
    const Source noted = open(videoUrl(episodeId("2", 8), "2").body);
    EXPECT_FALSE(noted.url.isEmpty());
    EXPECT_GE(noted.note.size(), 2);
    const Source missing = open(videoUrl(episodeId("11", 7), "1").body);
    // Needed before the check for an empty `url`, which a source that failed to open would pass as
    // well.
    ASSERT_TRUE(missing.opened);
    EXPECT_TRUE(missing.url.isEmpty());
    EXPECT_GE(missing.note.size(), 2);
    EXPECT_TRUE(open(videoUrl(episodeId("1", 1), "1").body).note.isEmpty());
}
