/*
 * Exercises the choice of a title's details screen through a ScreenFixture that stands in for the
 * app. Each parameterised case stores, or leaves out, the server's settings object, opens a title
 * from the favourites screen and compares the returned identifier with the presentation the
 * fixture's shell recorded. Separate tests cover how a server record becomes the screen's text
 * inputs, and the offline path, where an alert replaces the presentation.
 */
#include "ScreenFixture.h"

#include "app/core/PreferenceKeys.h"
#include "details/AnimeOpening.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using AnimeOpening::Opener;

struct OpeningCase {
    const char* name;
    QJsonValue setting; // showPurchaseButtonForRigserUserOnly; undefined: no settings stored
    Opener opener;
    const char* expected;
};

class AnimeOpeningTest : public ::testing::TestWithParam<OpeningCase> { };

TEST_P(AnimeOpeningTest, ChoosesTheDetailsScreenByTheServerSettingAndTheOpener)
{
    ScreenFixture f;
    // Undefined is a marker for "nothing stored" and is not written, so the missing settings
    // object is tested as a case of its own.
    if (!GetParam().setting.isUndefined())
        f.preferences.write(PreferenceKeys::settingsDic,
            QJsonObject { { "showPurchaseButtonForRigserUserOnly", GetParam().setting } });
    auto from = f.create(QStringLiteral("favoritesView"));
    ASSERT_TRUE(from);

    const QString opened = AnimeOpening::open(*from, f.context, { { "id", 5 } }, GetParam().opener);
    EXPECT_EQ(opened, QString::fromLatin1(GetParam().expected));
    ASSERT_TRUE(f.shell.lastPresentation());
    EXPECT_EQ(f.shell.lastPresentation()->identifier, opened);
    EXPECT_EQ(f.shell.lastPresentation()->from, QStringLiteral("favoritesView"));
}

// Just one pairing gives NewAnimeDetails: the text "1" with the List opener. The number 1 does not
// match the text, and LastSeen keeps AnimeDetails even when the text is "1".
INSTANTIATE_TEST_SUITE_P(Settings, AnimeOpeningTest,
    ::testing::Values(
        OpeningCase { "noSettings", QJsonValue(QJsonValue::Undefined), Opener::List, "AnimeDetails" },
        OpeningCase { "alternative", QStringLiteral("1"), Opener::List, "NewAnimeDetails" },
        OpeningCase { "alternativeFromLastSeen", QStringLiteral("1"), Opener::LastSeen, "AnimeDetails" },
        OpeningCase { "otherText", QStringLiteral("0"), Opener::List, "AnimeDetails" },
        OpeningCase { "numberOne", 1, Opener::List, "AnimeDetails" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimeOpeningInputs, AreTheRecordsTextsWhateverKindTheServerSent)
{
    const QJsonObject record { { "id", 12 }, { "name", "جزيرة الفوانيس" }, { "status", QJsonValue::Null },
        { "year", 1999 }, { "image", "http://x/1.jpg" }, { "keywords", "ignored" } };
    // Numbers turn into their digits (12 gives "12"), null gives an empty string under a key that
    // stays present, and keywords is not passed on.
    EXPECT_EQ(AnimeOpening::detailsInputs(record),
        (QVariantMap { { "animeID", "12" }, { "animeName", QStringLiteral("جزيرة الفوانيس") },
            { "status", "" }, { "year", "1999" }, { "animeImageURL", "http://x/1.jpg" } }));
}

TEST(AnimeOpeningOffline, ShowsTheConnectionAlertAndOpensNothing)
{
    ScreenFixture f;
    f.connectivity.setConnected(false);
    auto from = f.create(QStringLiteral("favoritesView"));
    // An empty identifier is how open() reports that no screen was opened.
    EXPECT_TRUE(AnimeOpening::open(*from, f.context, { { "id", "5" } }).isEmpty());
    EXPECT_TRUE(f.shell.presentations.isEmpty());
    ASSERT_EQ(f.shell.alerts.size(), 1);
    EXPECT_EQ(f.shell.alerts.first().title, QStringLiteral("لا يوجد اتصال بالانترنت"));
    EXPECT_TRUE(f.shell.alerts.first().message.isEmpty());
}

} // namespace
