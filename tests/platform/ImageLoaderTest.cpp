#include "platform/ImageLoader.h"
#include "TestHttpServer.h"
#include "platform/ImageRequest.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray pngBytes()
{
    QImage image(4, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ImageLoaderTest : public ::testing::Test {
protected:
    TestHttpServer server;
    QNetworkAccessManager network;
    QTemporaryDir dir;
    ImageLoader loader { &network, dir.filePath("images") };

    struct Result {
        bool done = false;
        QUrl file;
        bool fromCache = false;
    };
    Result fetch(const QUrl& url)
    {
        Result result;
        loader.fetch(url, &loader, [&](const QUrl& file, bool fromCache) {
            result = { true, file, fromCache };
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.done; }));
        return result;
    }
};

// The first load downloads (and would fade in), the second comes from the disk cache, and
// two views asking at once cost one download.
TEST_F(ImageLoaderTest, DownloadsOnceThenServesFromTheCache)
{
    server.answerPath("/p/1.png", ScriptedAnswer::withType("image/png", pngBytes()));
    const QUrl url = server.url("/p/1.png");

    int answered = 0;
    bool anyFromCache = true;
    for (int i = 0; i < 2; ++i) {
        loader.fetch(url, &loader, [&](const QUrl& file, bool fromCache) {
            ++answered;
            anyFromCache = anyFromCache && fromCache;
            EXPECT_TRUE(QFile::exists(file.toLocalFile()));
        });
    }
    EXPECT_EQ(loader.pending(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 2; }));
    EXPECT_FALSE(anyFromCache);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(loader.pending(), 0);

    const Result again = fetch(url);
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(QImage(again.file.toLocalFile()).size(), QSize(4, 6));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(ImageLoaderTest, FailuresLeaveThePlaceholder)
{
    server.answerPath("/missing.png", ScriptedAnswer::withType("text/html", "nope", 404));
    ScriptedAnswer dropped;
    dropped.drop = true;
    server.answerPath("/dropped.png", dropped);

    for (const QUrl& url :
        { server.url("/missing.png"), server.url("/dropped.png"), QUrl("ftp://127.0.0.1/x.png"), QUrl() }) {
        SCOPED_TRACE(url.toString().toStdString());
        const Result result = fetch(url);
        EXPECT_TRUE(result.file.isEmpty());
    }
    // A failure is not cached: the next try asks again.
    const qsizetype before = server.requestCount();
    fetch(server.url("/missing.png"));
    EXPECT_EQ(server.requestCount(), before + 1);
}

TEST_F(ImageLoaderTest, AnswerForAViewThatWentAwayIsDropped)
{
    server.answerPath("/slow.png", [] {
        ScriptedAnswer a = ScriptedAnswer::withType("image/png", pngBytes());
        a.delayMs = 200;
        return a;
    }());
    bool called = false;
    {
        QObject view;
        loader.fetch(server.url("/slow.png"), &view, [&](const QUrl&, bool) { called = true; });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.pending() == 0; }));
    TestHttpServer::settle(50);
    EXPECT_FALSE(called);
}

// The QML side: a source changed while the first picture downloads shows only the second.
TEST_F(ImageLoaderTest, RequestIgnoresAStaleAnswer)
{
    ScriptedAnswer slow = ScriptedAnswer::withType("image/png", pngBytes());
    slow.delayMs = 300;
    server.answerPath("/a.png", slow);
    server.answerPath("/b.png", ScriptedAnswer::withType("image/png", pngBytes()));

    ImageRequest request;
    QSignalSpy results(&request, &ImageRequest::resultChanged);
    request.setLoader(&loader);
    request.setSource(server.url("/a.png"));
    QTest::qWait(50);
    request.setSource(server.url("/b.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !request.localSource().isEmpty(); }));
    EXPECT_EQ(request.localSource().toLocalFile(), loader.cachePath(server.url("/b.png")));
    EXPECT_FALSE(request.fromCache());
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.pending() == 0; }));
    TestHttpServer::settle(50);
    EXPECT_EQ(request.localSource().toLocalFile(), loader.cachePath(server.url("/b.png")));
}

} // namespace
