/*
 * Tests navigation::openTitle and the TitleInputs it takes, using a ScreenFixture with a
 * favourites screen as the starting point. Parameterised cases vary the stored server setting and
 * the opener, then check that the returned screen is the one the shell recorded as presented. The
 * other tests cover building the inputs from a server record and the refusal to open while
 * offline.
 */
#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "ui/Navigation.h"
#include "ui/Screen.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using navigation::TitleOpener;
using navigation::TitleInputs;

struct OpeningCase {
    const char* name;
    QJsonValue setting; // showPurchaseButtonForRigserUserOnly; undefined: no settings stored
    TitleOpener opener;
    const char* expected;
};

class TitleOpeningTest : public ::testing::TestWithParam<OpeningCase> { };

TEST_P(TitleOpeningTest, ChoosesTheDetailsScreenByTheServerSettingAndTheOpener)
{
    ScreenFixture f;
    // With an undefined setting the preference stays unwritten, which tests a first run without
    // settings rather than an object holding an odd value.
    if (!GetParam().setting.isUndefined())
        f.preferences.write(PreferenceKeys::settingsDic,
            QJsonObject { { "showPurchaseButtonForRigserUserOnly", GetParam().setting } });
    auto from = f.create(QStringLiteral("favoritesView"));
    ASSERT_TRUE(from);

    // The id is given as the number 5, so fromRecord also has to turn it into text on the way. The
    // returned pointer is just read here and not deleted.
    Screen* details = navigation::openTitle(*from, TitleInputs::fromRecord({ { "id", 5 } }), GetParam().opener);
    ASSERT_TRUE(details);
    const QString opened = details->identifier();
    EXPECT_EQ(opened, QString::fromLatin1(GetParam().expected));
    ASSERT_TRUE(f.shell.lastPresentation());
    EXPECT_EQ(f.shell.lastPresentation()->identifier, opened);
    EXPECT_EQ(f.shell.lastPresentation()->from, QStringLiteral("favoritesView"));
}

// The setting is compared as text: "1" selects NewAnimeDetails for the List opener, while "0" and
// the number 1 both leave AnimeDetails. LastSeen gets AnimeDetails in spite of a "1".
INSTANTIATE_TEST_SUITE_P(Settings, TitleOpeningTest,
    ::testing::Values(
        OpeningCase { "noSettings", QJsonValue(QJsonValue::Undefined), TitleOpener::List, "AnimeDetails" },
        OpeningCase { "alternative", QStringLiteral("1"), TitleOpener::List, "NewAnimeDetails" },
        OpeningCase { "alternativeFromLastSeen", QStringLiteral("1"), TitleOpener::LastSeen, "AnimeDetails" },
        OpeningCase { "otherText", QStringLiteral("0"), TitleOpener::List, "AnimeDetails" },
        OpeningCase { "numberOne", 1, TitleOpener::List, "AnimeDetails" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TitleOpeningInputs, AreTheRecordsTextsWhateverKindTheServerSent)
{
    const QJsonObject record { { "id", 12 }, { "name", "جزيرة الفوانيس" }, { "status", QJsonValue::Null },
        { "year", 1999 }, { "image", "http://x/1.jpg" }, { "keywords", "ignored" } };
    const TitleInputs inputs = TitleInputs::fromRecord(record);
    // Compared as a list in a fixed order, so a value landing in the wrong field fails as well.
    // The null status arrives as empty text and the years and ids as digits, for example 1999 as
    // "1999".
    EXPECT_EQ((QStringList { inputs.animeID, inputs.animeName, inputs.status, inputs.year, inputs.animeImageURL }),
        (QStringList { "12", QStringLiteral("جزيرة الفوانيس"), "", "1999", "http://x/1.jpg" }));
}

TEST(TitleOpeningOffline, ShowsTheConnectionAlertAndOpensNothing)
{
    ScreenFixture f;
    f.connectivity.setConnected(false);
    auto from = f.create(QStringLiteral("favoritesView"));
    // A null pointer means no screen was opened. The alert checked below is the user's sign of it.
    EXPECT_FALSE(navigation::openTitle(*from, TitleInputs::fromRecord({ { "id", "5" } })));
    EXPECT_TRUE(f.shell.presentations.isEmpty());
    ASSERT_EQ(f.shell.alerts.size(), 1);
    EXPECT_EQ(f.shell.alerts.first().title, QStringLiteral("لا يوجد اتصال بالانترنت"));
    EXPECT_TRUE(f.shell.alerts.first().message.isEmpty());
}

} // namespace
