/*
 * Drives the filter menu, the value lists and the genre picker through the calls a tap would make,
 * then checks what each leaves behind: the stored command and name, the shell's log and pushed
 * screens, and the requests the test server received. A test scripts the server's answer first;
 * open() then creates and shows the screen and waits for its requests, because a picker has no
 * rows before its answer arrives. The menu either stores a command and closes or pushes a picker,
 * while the pickers store both command and name and close. A refused or failed choice must leave
 * the command unset.
 */
#include "ScreenFixture.h"

#include "core/PreferenceKeys.h"
#include "ui/JsonListModel.h"
#include "ui/RowSubsetModel.h"
#include "catalogue/FilterMenuScreen.h"
#include "catalogue/FilterValuesScreen.h"
#include "catalogue/GenrePickerScreen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kNoGenre = QStringLiteral("يجب اختيار تصنيف واحد على الاقل.");

class FilterPickersTest : public ::testing::Test {
protected:
    // Waits up to ten seconds for the in-flight count to reach zero, then reads it again after a
    // further settle, so a request begun in between makes the result false instead of slipping
    // past the test.
    bool settle()
    {
        const bool done = ScreenFixture::waitFor([this] { return h.api.inFlight() == 0; }, 10000);
        TestHttpServer::settle(30);
        return done && h.api.inFlight() == 0;
    }
    // Returns null when the screen could not be created, which callers assert on. The wait is
    // checked with EXPECT because gtest's ASSERT macros need a function returning void.
    template <class T> std::unique_ptr<T> open(const QString& identifier, const QVariantMap& inputs = {})
    {
        std::unique_ptr<T> screen = h.create<T>(identifier, inputs);
        if (screen) {
            ScreenFixture::show(*screen);
            EXPECT_TRUE(settle());
        }
        return screen;
    }
    [[nodiscard]] QJsonValue stored(QLatin1String key) const { return h.preferences.read(key); }
    // Counts log entries containing "dismiss:" whatever screen they name, so zero means that
    // nothing at all was closed.
    [[nodiscard]] int dismissals() const
    {
        return int(h.shell.log.filter(QStringLiteral("dismiss:")).size());
    }

    ScreenFixture h;
};

// ---- The filter menu ------------------------------------------------------------------------

TEST_F(FilterPickersTest, MenuShowsTheTenRowsInOrder)
{
    auto menu = open<FilterMenuScreen>(QStringLiteral("options"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->labels(),
        (QStringList { "الاعلى مشاهدة", "السنة", "الموسم", "التصنيف", "التقييم العالمي", "مستمر", "مكتمل",
            "الترتيب الابجدي", "التصنيف العمري", "افلام الانمي" }));
    EXPECT_TRUE(h.server.requests().isEmpty());
}

// Each case sets exactly one of command and opened; the test branches on command being null. The
// genre row opens a picker but has no query, as that screen has only one list to ask for.
struct MenuCase {
    int row;
    const char* command; // written at once, or null
    const char* opened; // pushed screen, or null
    const char* query; // its query input
};

TEST_F(FilterPickersTest, MenuRowsChooseAListOrOpenTheirPicker)
{
    const QList<MenuCase> cases {
        { 0, "getMost", nullptr, nullptr },
        { 1, nullptr, "optionsDetails", "getYears" },
        { 2, nullptr, "optionsDetails", "getSeason" },
        { 3, nullptr, "genresTable", nullptr },
        { 4, "getByRank", nullptr, nullptr },
        { 5, "getByContinue", nullptr, nullptr },
        { 6, "getByFinished", nullptr, nullptr },
        { 7, "getAllAnime", nullptr, nullptr },
        { 8, nullptr, "optionsDetails", "getAges" },
        { 9, "getAllMovies", nullptr, nullptr },
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.row);
        // All rows share one set of preferences and one shell, so each turn starts by wiping the
        // traces of the last. Without the remove, the "getMost" stored by row 0 would still be
        // there when row 1 expects no command. The name "earlier" is a marker that shows whether a
        // row overwrites it.
        h.preferences.remove(PreferenceKeys::command);
        h.preferences.write(PreferenceKeys::name, QStringLiteral("earlier"));
        h.shell.log.clear();
        h.shell.presentations.clear();
        auto menu = open<FilterMenuScreen>(QStringLiteral("options"));
        menu->selectRow(c.row);
        EXPECT_EQ(stored(PreferenceKeys::name), QStringLiteral("earlier"))
            << "a menu row never writes a name";
        if (c.command) {
            EXPECT_EQ(stored(PreferenceKeys::command), QString::fromLatin1(c.command));
            EXPECT_EQ(h.shell.log.last(), QStringLiteral("dismiss:options"));
            EXPECT_TRUE(h.shell.presentations.isEmpty());
        } else {
            EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::command));
            EXPECT_EQ(dismissals(), 0);
            ASSERT_EQ(h.shell.presentations.size(), 1);
            const auto& pushed = h.shell.presentations.first();
            EXPECT_EQ(pushed.kind, RecordingShell::Presentation::Kind::Push);
            EXPECT_EQ(pushed.identifier, QString::fromLatin1(c.opened));
            // For the genre row c.query is null, which fromLatin1 turns into a null string; that
            // equals the empty text of an absent input, so the same line also checks that no query
            // is passed.
            EXPECT_EQ(pushed.inputs.value("query").toString(), QString::fromLatin1(c.query));
        }
    }
}

TEST_F(FilterPickersTest, MenuBackClosesWithoutAChoice)
{
    auto menu = open<FilterMenuScreen>(QStringLiteral("options"));
    menu->back();
    EXPECT_EQ(h.shell.log.last(), QStringLiteral("dismiss:options"));
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::command));
}

// ---- The value lists ------------------------------------------------------------------------

struct ValueCase {
    // Doubles as the command the server is asked for and the screen's "query" input. The answer
    // must hold exactly two records, since the test asserts that count and taps the second.
    const char* query;
    const char* title;
    QByteArray answer;
    QString shown; // the second row's text
    const char* command;
};

class FilterValuesTest : public FilterPickersTest, public ::testing::WithParamInterface<ValueCase> { };

TEST_P(FilterValuesTest, AsksForItsValuesAndChoosesTheTappedOne)
{
    const ValueCase& c = GetParam();
    h.server.answerCommand(QString::fromLatin1(c.query), ScriptedAnswer::json(c.answer));
    auto values = open<FilterValuesScreen>(
        QStringLiteral("optionsDetails"), { { "query", QString::fromLatin1(c.query) } });
    ASSERT_TRUE(values);
    ASSERT_EQ(h.server.requestCount(), 1);
    EXPECT_EQ(h.server.lastRequest().body, QByteArray("command=") + c.query);
    EXPECT_EQ(values->title(), QString::fromUtf8(c.title));
    ASSERT_EQ(values->jsonData()->count(), 2);
    // roleNames() maps role numbers to names, so key() looks up the number backwards from the
    // record field the screen displays, such as "year" for getYears.
    const auto roles = values->jsonData()->roleNames();
    EXPECT_EQ(values->jsonData()->index(1).data(roles.key(values->field().toUtf8())).toString(), c.shown);

    values->selectRow(1);
    EXPECT_EQ(stored(PreferenceKeys::command), QString::fromLatin1(c.command));
    // The comparison is with a JSON text, so the year 2019, which arrives as a number, has to be
    // stored as "2019" to pass.
    EXPECT_EQ(stored(PreferenceKeys::name), c.shown);
    EXPECT_EQ(h.shell.log.last(), QStringLiteral("dismiss:optionsDetails"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FilterValuesTest,
    ::testing::Values(
        // Years arrive as numbers or texts; both are handed over as text.
        ValueCase {
            "getYears", "السنة", R"({"result":[{"year":"2020"},{"year":2019}]})", "2019", "getByYear" },
        ValueCase { "getSeason", "الموسم", R"({"result":[{"name":"شتاء"},{"name":"ربيع"}]})",
            QStringLiteral("ربيع"), "getBySeason" },
        ValueCase { "getAges", "الاعمار", R"({"result":[{"age":"جميع الأعمار"},{"age":"+13"}]})",
            QStringLiteral("+13"), "getByAge" }),
    [](const auto& info) { return std::string(info.param.query); });

// ---- The genre picker -----------------------------------------------------------------------

TEST_F(FilterPickersTest, GenresAreJoinedInTheOrderTheyWereSelected)
{
    h.server.answerCommand(QStringLiteral("getGenres"),
        ScriptedAnswer::json(R"({"result":[{"name":"Action"},{"name":"Drama"},{"name":"Comedy"}]})"));
    auto genres = open<GenrePickerScreen>(QStringLiteral("genresTable"));
    ASSERT_TRUE(genres);
    EXPECT_EQ(h.server.lastRequest().body, QByteArray("command=getGenres"));
    EXPECT_EQ(genres->title(), QStringLiteral("التصنيف"));

    // Taps on rows 1, 2 and 0 select Drama, Comedy and Action; the second tap on row 2 takes
    // Comedy out and leaves the others in tap order.
    genres->toggleRow(1);
    genres->toggleRow(2);
    genres->toggleRow(0);
    genres->toggleRow(2); // deselected again
    EXPECT_EQ(genres->selectedItems(), (QStringList { "Drama", "Action" }));
    // The marks follow row order, not tap order: Action and Drama are checked and Comedy is not,
    // although Drama was selected first.
    QList<bool> checked;
    for (int row = 0; row < genres->rows()->count(); ++row)
        checked.append(genres->rows()->index(row).data(RowSubsetModel::MarkedRole).toBool());
    EXPECT_EQ(checked, (QList<bool> { true, true, false }));
    genres->handelOkButton();
    EXPECT_TRUE(h.shell.alerts.isEmpty());
    EXPECT_EQ(stored(PreferenceKeys::command), QStringLiteral("getByGenres"));
    EXPECT_EQ(stored(PreferenceKeys::name), QStringLiteral("Drama Action"));
    EXPECT_EQ(h.shell.log.last(), QStringLiteral("dismiss:genresTable"));

    // Shown again: nothing selected.
    auto again = open<GenrePickerScreen>(QStringLiteral("genresTable"));
    // The preferences still hold "Drama Action" here, so an empty selection shows that the stored
    // name is not read back into a new picker.
    EXPECT_TRUE(again->selectedItems().isEmpty());
}

TEST_F(FilterPickersTest, ConfirmingNoGenreAlertsAndChoosesNothing)
{
    h.server.answerCommand(QStringLiteral("getGenres"),
        ScriptedAnswer::json(R"({"result":[{"name":"Action"},{"name":"Drama"}]})"));
    auto genres = open<GenrePickerScreen>(QStringLiteral("genresTable"));
    genres->handelOkButton(); // nothing selected yet
    genres->toggleRow(0);
    genres->toggleRow(0);
    genres->handelOkButton(); // selected and deselected
    // One alert per confirmation: an emptied selection is refused just like one that was never
    // made, and the picker stays open both times.
    ASSERT_EQ(h.shell.alerts.size(), 2);
    for (const auto& alert : h.shell.alerts) {
        EXPECT_TRUE(alert.title.isEmpty());
        EXPECT_EQ(alert.message, kNoGenre);
    }
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::command));
    EXPECT_EQ(dismissals(), 0);
}

// ---- Failures -----------------------------------------------------------------------------

TEST_F(FilterPickersTest, OfflineOrFailedPickersStayEmpty)
{
    struct Case {
        bool connected;
        QString identifier;
        QVariantMap inputs;
        QString alert;
    };
    const QList<Case> cases {
        { false, "optionsDetails", { { "query", "getYears" } }, QStringLiteral("لا يوجد اتصال بالانترنت") },
        { false, "genresTable", {}, QStringLiteral("لا يوجد اتصال بالانترنت") },
        { true, "optionsDetails", { { "query", "getAges" } }, QStringLiteral("خطأ في الاتصال") },
        { true, "genresTable", {}, QStringLiteral("خطأ في الاتصال") },
    };
    // Every command fails with status 500, but only the connected cases get as far as the server;
    // the offline ones must send nothing.
    h.server.setDefaultAnswer(ScriptedAnswer::json("{}", 500));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        h.connectivity.setConnected(c.connected);
        h.server.clearRequests();
        // The cases create different screen classes, so the screen is held by its base type and
        // its model is fetched through the "jsonData" property.
        auto screen = open<Screen>(c.identifier, c.inputs);
        ASSERT_TRUE(screen);
        EXPECT_EQ(h.server.requestCount(), c.connected ? 1 : 0);
        // Alerts pile up over the loop, hence the last one is examined for this case.
        EXPECT_EQ(h.shell.alerts.last().title, c.alert);
        auto* model = screen->property("jsonData").value<JsonListModel*>();
        ASSERT_TRUE(model);
        EXPECT_EQ(model->count(), 0);
        EXPECT_FALSE(h.shell.progressVisible());
    }
    EXPECT_FALSE(h.preferences.isSet(PreferenceKeys::command));
}

} // namespace
