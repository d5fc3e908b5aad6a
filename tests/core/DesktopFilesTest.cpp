/*
 * Checks how the desktop client reads input from outside and the files it keeps for itself. Links
 * and notification payloads go through parsers that return an optional and fill an error text, and
 * the tests run them over tables of accepted and refused input. An accepted value is also written
 * back and parsed again, because one start can hand its request over to another. The settings and
 * the announced episodes are tested by opening a second object on the same path, so only what
 * reached the disk counts.
 */
#include "core/AnnouncedEpisodes.h"
#include "core/DesktopSettings.h"
#include "core/LaunchRequest.h"
#include "core/TavloraLink.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ---- Links ------------------------------------------------------------------------------------

TEST(TavloraLinkTest, TakesTheTwoLinkFormsAndRefusesEverythingElse)
{
    // The kind and the ids matter for valid rows only: a refused row leaves the loop before they
    // are compared. That is why they have defaults.
    struct Case {
        const char* text;
        bool valid;
        TavloraLink::Kind kind = TavloraLink::Kind::Title;
        const char* animeID = "";
        const char* epID = "";
    };
    // Each refused row differs from a valid form in about one place, such as an extra path part, a
    // user, a port, a fragment or a repeated animeID. An episode link needs its title's id too, so
    // 901 alone is not enough.
    const Case cases[] {
        { "tavlora://anime/42", true, TavloraLink::Kind::Title, "42" },
        { "tavlora://anime/a-b_C9", true, TavloraLink::Kind::Title, "a-b_C9" },
        { "TAVLORA://anime/42", true, TavloraLink::Kind::Title, "42" }, // the scheme is case-blind
        { "tavlora://episode/901?animeID=42", true, TavloraLink::Kind::Episode, "42", "901" },
        { "tavlora://anime/", false },
        { "tavlora://anime", false },
        { "tavlora://anime/42/1", false },
        { "tavlora://anime/4%202", false }, // a blank in the id
        { "tavlora://anime/42?x=1", false },
        { "tavlora://anime/42#top", false },
        { "tavlora://user@anime/42", false },
        { "tavlora://anime:80/42", false },
        { "tavlora://episode/901", false },
        { "tavlora://episode/901?animeID=", false },
        { "tavlora://episode/901?animeID=42&animeID=43", false },
        { "tavlora://episode/901?animeID=42&x=1", false },
        { "tavlora://news/3", false },
        { "https://anime/42", false },
        { "anime/42", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const std::optional<TavloraLink> link = TavloraLink::parse(QString::fromUtf8(c.text), &error);
        // Fatal on purpose, because the checks below dereference the link.
        ASSERT_EQ(link.has_value(), c.valid) << error.toStdString();
        if (!link) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(link->kind, c.kind);
        EXPECT_EQ(link->animeID, QString::fromUtf8(c.animeID));
        EXPECT_EQ(link->epID, QString::fromUtf8(c.epID));
        EXPECT_EQ(TavloraLink::parse(link->toString())->animeID, link->animeID); // written back, read again
    }
}

// ---- Payload files ----------------------------------------------------------------------------

TEST(LaunchRequestTest, APayloadFileIsTakenOnlyWhenItIsAPushedNotification)
{
    QTemporaryDir dir;
    // The content is a QByteArray and not a plain literal because the "too big" row is put
    // together at run time.
    struct Case {
        const char* name;
        QByteArray content;
        bool valid;
    };
    // The first row gives animeID as a number and the id as a text, and both are accepted. In the
    // "too big" row the title alone fills kMaxPayloadBytes and the JSON around it takes the file
    // past the bound. It is otherwise well-formed news, so only its size can refuse it.
    const Case cases[] {
        { "episode",
            R"({"aps":{"type":"ep","id":"901","animeID":42,"animeName":"a","epName":"b","image170":"c","hdURl":"","sdURl":"","otherURL":""}})",
            true },
        { "news", R"({"aps":{"type":"news","newsID":"7","newsTitle":"t"}})", true },
        { "not json", "{aps", false },
        { "an array", "[]", false },
        { "no aps", R"({"type":"ep","id":"1","animeID":"2"})", false },
        { "aps not an object", R"({"aps":"ep"})", false },
        { "unknown type", R"({"aps":{"type":"video","id":"1","animeID":"2"}})", false },
        { "episode without its id", R"({"aps":{"type":"ep","animeID":"2"}})", false },
        { "episode without its title", R"({"aps":{"type":"ep","id":"1"}})", false },
        { "a field of another kind", R"({"aps":{"type":"ep","id":"1","animeID":"2","epName":{"x":1}}})",
            false },
        { "news without its id", R"({"aps":{"type":"news","newsTitle":"t"}})", false },
        { "too big",
            R"({"aps":{"type":"news","newsID":"7","newsTitle":")"
                + QByteArray(LaunchRequest::kMaxPayloadBytes, 'x') + "\"}}",
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's name becomes the file name, so paths with blanks in them are read as well.
        const QString path = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        // Closing flushes the buffer; the parser opens the path by itself and would otherwise find
        // the file incomplete.
        file.close();
        QString error;
        // No links are passed, so the result depends on the payload file alone.
        const std::optional<LaunchRequest> request = LaunchRequest::fromArguments({}, path, &error);
        ASSERT_EQ(request.has_value(), c.valid) << error.toStdString();
        if (request) {
            // The notification is the whole document with its "aps" wrapper, not just the object
            // inside it.
            EXPECT_EQ(request->notification, QJsonDocument::fromJson(c.content).object());
            // What a later start hands over is read back the same way.
            EXPECT_EQ(LaunchRequest::fromJson(request->toJson())->notification, request->notification);
        } else {
            // Whatever the reason for the refusal, the message has to name the file.
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
        }
    }
    QString error;
    EXPECT_FALSE(LaunchRequest::fromArguments({}, dir.filePath(QStringLiteral("missing.json")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot read")));
    // One bad link spoils the whole start.
    EXPECT_FALSE(LaunchRequest::fromArguments(
        { QStringLiteral("tavlora://anime/1"), QStringLiteral("x") }, {}, &error));
    // A handed-over request is checked again.
    EXPECT_FALSE(LaunchRequest::fromJson(QJsonObject { { "links", QJsonArray { "tavlora://anime/1/2" } } }));
    // The same rule as for a payload file: "aps" has to be an object, and here it is a number.
    EXPECT_FALSE(LaunchRequest::fromJson(QJsonObject { { "notification", QJsonObject { { "aps", 1 } } } }));
}

// ---- The desktop settings and the announced episodes ------------------------------------------

TEST(DesktopSettingsTest, StartsOnWithHalfAnHourAndKeepsEveryChangeInItsOwnFile)
{
    QTemporaryDir dir;
    const QString path = DesktopSettings::pathIn(dir.path());
    {
        // The inner scope ends this object before the next one opens the path, so the second can
        // know the changes only from the file.
        DesktopSettings settings(path);
        EXPECT_TRUE(settings.mpris());
        EXPECT_TRUE(settings.newEpisodeCheck());
        EXPECT_EQ(settings.checkIntervalMinutes(), 30);
        EXPECT_FALSE(QFile::exists(path)); // nothing written until something changes

        // The interval is set to 60 twice below, but only the step from 30 to 60 is a change, so
        // one signal is expected.
        QSignalSpy interval(&settings, &DesktopSettings::checkIntervalMinutesChanged);
        settings.setMpris(false);
        settings.setNewEpisodeCheck(false);
        settings.setCheckIntervalMinutes(60);
        settings.setCheckIntervalMinutes(60);
        EXPECT_EQ(interval.count(), 1);
    }
    DesktopSettings again(path);
    EXPECT_FALSE(again.mpris());
    EXPECT_FALSE(again.newEpisodeCheck());
    EXPECT_EQ(again.checkIntervalMinutes(), 60);
    // Neither the group nor other users may read the file.
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    again.setCheckIntervalMinutes(1); // below the offered range
    // The value is raised to the lower bound, not refused: a refusal would have left the 60 from
    // before.
    EXPECT_EQ(again.checkIntervalMinutes(), 15);

    // Values of another kind, or a broken file, read as the defaults.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // No value is converted to the kind that is wanted. The text "60" gives the default 30, and
    // the number 0 does not count as false.
    file.write(R"({"mpris":"no","newEpisodeCheck":0,"checkIntervalMinutes":"60"})");
    file.close();
    const DesktopSettings odd(path);
    EXPECT_TRUE(odd.mpris());
    EXPECT_TRUE(odd.newEpisodeCheck());
    EXPECT_EQ(odd.checkIntervalMinutes(), 30);
}

TEST(AnnouncedEpisodesTest, RemembersAcrossInstancesAndForgetsTheOldestPastItsBound)
{
    QTemporaryDir dir;
    const QString path = AnnouncedEpisodes::pathIn(dir.path());
    // This object stays alive while temporaries read the same path, so add() has to write at once
    // and not wait for the destructor.
    AnnouncedEpisodes first(path);
    first.add(QStringLiteral("42"), QStringLiteral("الحلقة 1"));
    EXPECT_TRUE(AnnouncedEpisodes(path).contains(QStringLiteral("42"), QStringLiteral("الحلقة 1")));
    // An entry is the pair of title id and episode name. Changing either half, as here and in the
    // next line, makes it unknown.
    EXPECT_FALSE(AnnouncedEpisodes(path).contains(QStringLiteral("42"), QStringLiteral("الحلقة 2")));
    EXPECT_FALSE(AnnouncedEpisodes(path).contains(QStringLiteral("43"), QStringLiteral("الحلقة 1")));

    // With the entry for 42 this makes kMaxEntries + 1, one too many. So just the oldest has to
    // go, and the pair "7" and "0", the second oldest, has to stay.
    for (int i = 0; i < AnnouncedEpisodes::kMaxEntries; ++i)
        first.add(QStringLiteral("7"), QString::number(i));
    EXPECT_FALSE(first.contains(QStringLiteral("42"), QStringLiteral("الحلقة 1")));
    EXPECT_TRUE(first.contains(QStringLiteral("7"), QStringLiteral("0")));
}

} // namespace
