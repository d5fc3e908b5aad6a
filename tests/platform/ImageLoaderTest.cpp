#include "platform/ImageLoader.h"
#include "TestPictures.h"
#include "platform/ImageCacheTrim.h"
#include "TestHttpServer.h"
#include "platform/ImageRequest.h"
#include "platform/ImageValidators.h"

#include <QDir>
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
    return ::pngBytes(QSize(4, 6), Qt::red);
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

// Writes a cache file of `size` bytes whose last use was `daysAgo` days before now.
void writeCacheFile(const QString& path, qsizetype size, int daysAgo)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
    file.flush(); // written out first, or the close would stamp the file with the present time
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-daysAgo), QFileDevice::FileModificationTime));
}

// The folder's files by name, as left after a trim.
QStringList remaining(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Past the bound the least recently used pictures go, down to three quarters of it; what this
// session used (newer than its start, here one day ago) stays, and folders are not touched but
// for the validators kept for a picture that went.
TEST(ImageCacheTrimTest, TheLeastRecentlyUsedGoDownToThreeQuartersOfTheBound)
{
    struct Case {
        const char* name;
        qint64 bound;
        QStringList kept;
    };
    // a: 40 bytes, used 9 days ago; b: 30, 7 days; c: 20, 5 days; d: 10, this session.
    const Case cases[] = {
        { "under the bound", 100, { "a", "b", "c", "d" } },
        { "over it", 90, { "b", "c", "d" } }, // 100 > 90: down to 67, a goes (60 left)
        { "far over it", 32, { "d" } }, // down to 24: a, b and c go
        { "session files alone over it", 8, { "d" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeCacheFile(dir.filePath("a"), 40, 9);
        writeCacheFile(dir.filePath("b"), 30, 7);
        writeCacheFile(dir.filePath("c"), 20, 5);
        writeCacheFile(dir.filePath("d"), 10, 0);
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
        const QString validators = dir.filePath(imageValidators::kFolder);
        ASSERT_TRUE(QDir(dir.path()).mkdir(validators));
        for (const char* name : { "a", "b", "c", "d" })
            writeCacheFile(imageValidators::pathFor(dir.filePath(name)), 1, 0);
        trimImageCache(dir.path(), c.bound, QDateTime::currentDateTimeUtc().addDays(-1));
        EXPECT_EQ(remaining(dir.path()), c.kept);
        EXPECT_EQ(remaining(validators), c.kept);
        EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
    }
}

// A picture taken from the cache counts as used now, so the next launch's trim keeps it longer.
TEST_F(ImageLoaderTest, AHitRenewsThePicturesLastUse)
{
    const QUrl url("http://127.0.0.1:9/old.png");
    writeCacheFile(loader.cachePath(url), 64, 30);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

    const Result result = fetch(url);
    EXPECT_TRUE(result.fromCache);
    EXPECT_GE(QFileInfo(loader.cachePath(url)).lastModified(), before);
}

} // namespace
