/*
 * Checks the request builders without any network: what each builder puts into a request, and
 * which server it names. Form commands are turned into their final body by Api::formBody and
 * compared as text, while uploads are flattened into one line per part. Both tables are also read
 * by a coverage test, which compares the commands they use with those declared in the Commands.h
 * header, so a command declared there needs a row here. A last test covers animeList, which picks
 * a list request by its command name.
 */
#include "protocol/Api.h"
#include "protocol/CommunityRequests.h"
#include "protocol/ContentRequests.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <string>

namespace {

using Server = Api::Server;
using namespace requests;

// The two values differ so that a swap would show: 12 goes out as userID, or as uid in uploads,
// and abc as uniqID.
const Account kAccount { "12", "abc" };

// One command as it goes out: the server, and the body with its pairs ordered by name.
struct WireCase {
    // Names the row in test output; its text also states the rule that the row is there for.
    const char* what;
    Request request;
    Server server;
    std::string body;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of WireCase.
// Without it, a failing parameter would be printed as raw bytes.
void PrintTo(const WireCase& test, std::ostream* out)
{
    *out << test.what;
}

// Shared by the parameterized test and by the coverage test further down, so adding a row serves
// both.
const std::vector<WireCase>& wireCases()
{
    // Built on the first call, which avoids depending on the initialization order of globals.
    // Expected bodies are written out in full and sorted by name: cmode comes before command
    // because m sorts before o, and uniqID before userID because n sorts before s. Optional values
    // show two behaviours: a missing push token still sends an empty token pair, while a missing
    // epName sends no pair at all.
    static const std::vector<WireCase> cases {
        // Content server.
        { "saveUsersToken: envType is always 1; UserToken sorts before command",
            saveUsersToken("0aff3c", "iPhone", "17.1"), Server::Content,
            "UserToken=0aff3c&command=saveUsersToken&envType=1&userDeviceModel=iPhone&userSystem=17.1" },
        { "getNewEpAndAnime", getNewEpAndAnime("0", "1"), Server::Content,
            "cmode=0&command=getNewEpAndAnime&hiddenMode=1" },
        { "updateAppVisiterCount: the command alone", updateAppVisiterCount(), Server::Content,
            "command=updateAppVisiterCount" },
        { "getAllAnime", getAllAnime("1", "0"), Server::Content, "cmode=1&command=getAllAnime&hiddenMode=0" },
        { "getByRank", getByRank("0", "0"), Server::Content, "cmode=0&command=getByRank&hiddenMode=0" },
        { "getMost", getMost("0", "0"), Server::Content, "cmode=0&command=getMost&hiddenMode=0" },
        { "getByContinue", getByContinue("0", "0"), Server::Content,
            "cmode=0&command=getByContinue&hiddenMode=0" },
        { "getByFinished", getByFinished("0", "0"), Server::Content,
            "cmode=0&command=getByFinished&hiddenMode=0" },
        { "getAllMovies", getAllMovies("0", "0"), Server::Content,
            "cmode=0&command=getAllMovies&hiddenMode=0" },
        { "getByYear", getByYear("2019", "0", "1"), Server::Content,
            "cmode=0&command=getByYear&hiddenMode=1&name=2019" },
        { "getBySeason: an Arabic season name", getBySeason("الربيع", "0", "0"), Server::Content,
            "cmode=0&command=getBySeason&hiddenMode=0&name=%D8%A7%D9%84%D8%B1%D8%A8%D9%8A%D8%B9" },
        { "getByGenres: two Arabic genres joined by a blank", getByGenres("أكشن مغامرة", "0", "0"),
            Server::Content,
            "cmode=0&command=getByGenres&hiddenMode=0"
            "&name=%D8%A3%D9%83%D8%B4%D9%86%20%D9%85%D8%BA%D8%A7%D9%85%D8%B1%D8%A9" },
        { "getByAge: '+' is escaped", getByAge("+13", "1", "0"), Server::Content,
            "cmode=1&command=getByAge&hiddenMode=0&name=%2B13" },
        { "getGenres", getGenres(), Server::Content, "command=getGenres" },
        { "getYears", getYears(), Server::Content, "command=getYears" },
        { "getSeason", getSeason(), Server::Content, "command=getSeason" },
        { "getAges", getAges(), Server::Content, "command=getAges" },
        { "getAnimeDetails", getAnimeDetails("412"), Server::Content, "animeID=412&command=getAnimeDetails" },
        { "getAnimeMoreDetails", getAnimeMoreDetails("412"), Server::Content,
            "animeID=412&command=getAnimeMoreDetails" },
        { "getRelatedAnime", getRelatedAnime("412", "400", "0", "1"), Server::Content,
            "animeID=412&cmode=0&command=getRelatedAnime&hiddenMode=1&rootID=400" },
        { "updateAnimeVisiterCount", updateAnimeVisiterCount("412"), Server::Content,
            "animeID=412&command=updateAnimeVisiterCount" },
        { "getVideoURL: high definition is quality 1", getVideoURL("9051", VideoQuality::High),
            Server::Content, "command=getVideoURL&epID=9051&quality=1" },
        { "getVideoURL: standard definition is quality 2", getVideoURL("9051", VideoQuality::Standard),
            Server::Content, "command=getVideoURL&epID=9051&quality=2" },
        { "getFavorite: one favoriteIDs[] pair per id, in list order",
            getFavorite({ "30", "4", "100" }, "0", "0"), Server::Content,
            "cmode=0&command=getFavorite&favoriteIDs%5B%5D=30&favoriteIDs%5B%5D=4&favoriteIDs%5B%5D=100"
            "&hiddenMode=0" },
        { "getFavorite: an empty list sends no favoriteIDs pair", getFavorite({}, "1", "1"), Server::Content,
            "cmode=1&command=getFavorite&hiddenMode=1" },
        { "getAnimeWithDays", getAnimeWithDays("0", "0"), Server::Content,
            "cmode=0&command=getAnimeWithDays&hiddenMode=0" },
        { "getNews", getNews(), Server::Content, "command=getNews" },
        { "getNewsDetails", getNewsDetails("77"), Server::Content, "command=getNewsDetails&newsID=77" },
        { "updateNewsCount", updateNewsCount("77"), Server::Content, "command=updateNewsCount&newsID=77" },

        // Community server.
        { "userLogin: & = + and a blank in the password are escaped",
            userLogin("user@example.com", "p&ss=w+rd 1"), Server::Community,
            "command=userLogin&email=user%40example.com&password=p%26ss%3Dw%2Brd%201" },
        { "activateUserAccount", activateUserAccount("4821", "user@example.com", "secret1"),
            Server::Community,
            "code=4821&command=activateUserAccount&email=user%40example.com&password=secret1" },
        { "recoverPassword", recoverPassword("user@example.com"), Server::Community,
            "command=recoverPassword&email=user%40example.com" },
        { "userSignup: an Arabic name; without a push token, token is an empty pair",
            userSignup("سامي", "sami@example.com", "secret1", QString()), Server::Community,
            "command=userSignup&email=sami%40example.com&password=secret1&token="
            "&username=%D8%B3%D8%A7%D9%85%D9%8A" },
        { "changeUsername: the new name keeps its blanks; uniqID sorts before userID",
            changeUsername(kAccount, " سامي 2 ", "سامي"), Server::Community,
            "command=changeUsername&newUsername=%20%D8%B3%D8%A7%D9%85%D9%8A%202%20"
            "&oldUsername=%D8%B3%D8%A7%D9%85%D9%8A&uniqID=abc&userID=12" },
        { "changeUserPassword", changeUserPassword(kAccount, "old pass", "new&pass"), Server::Community,
            "command=changeUserPassword&newPassword=new%26pass&oldPassword=old%20pass&uniqID=abc&userID=12" },
        { "getComments: the first page", getComments("9051", 3, 0), Server::Community,
            "command=getComments&epID=9051&offset=0&orderBy=3" },
        { "getComments: a further page, most liked first", getComments("9051", 1, 40), Server::Community,
            "command=getComments&epID=9051&offset=40&orderBy=1" },
        { "getAnimeComments", getAnimeComments("412", 2, 20), Server::Community,
            "animeID=412&command=getAnimeComments&offset=20&orderBy=2" },
        { "getCommentsRuls", getCommentsRuls(), Server::Community, "command=getCommentsRuls" },
        { "addComment on an episode: Arabic text, with epName",
            addComment("9051", kAccount, "حلقة رائعة!", "ون بيس", "الحلقة 5"), Server::Community,
            "animeName=%D9%88%D9%86%20%D8%A8%D9%8A%D8%B3&command=addComment"
            "&content=%D8%AD%D9%84%D9%82%D8%A9%20%D8%B1%D8%A7%D8%A6%D8%B9%D8%A9%21&epID=9051"
            "&epName=%D8%A7%D9%84%D8%AD%D9%84%D9%82%D8%A9%205&uniqID=abc&userID=12" },
        { "addComment on a title: the title's id as epID, no epName",
            addComment("412", kAccount, QString(), "One Piece"), Server::Community,
            "animeName=One%20Piece&command=addComment&content=&epID=412&uniqID=abc&userID=12" },
        { "updateComment", updateComment("301", kAccount, "نص معدل", "One Piece", "Episode 5"),
            Server::Community,
            "animeName=One%20Piece&command=updateComment&commentID=301&content=%D9%86%D8%B5%20%D9%85%D8%B9%"
            "D8%AF%D9%84"
            "&epName=Episode%205&uniqID=abc&userID=12" },
        { "deleteComment", deleteComment("301", kAccount), Server::Community,
            "command=deleteComment&commentID=301&uniqID=abc&userID=12" },
        { "reportComment", reportComment("301", kAccount), Server::Community,
            "command=reportComment&commentID=301&uniqID=abc&userID=12" },
        { "addlike", addlike("301", kAccount), Server::Community,
            "command=addlike&commentID=301&uniqID=abc&userID=12" },
        { "addDisLike", addDisLike("301", kAccount), Server::Community,
            "command=addDisLike&commentID=301&uniqID=abc&userID=12" },
    };
    return cases;
}

// The rows need no common state, so the plain parameterized base is enough.
class Wire : public ::testing::TestWithParam<WireCase> { };

TEST_P(Wire, BuildsTheBodyAndPicksTheServer)
{
    const WireCase& test = GetParam();
    // Comparing the encoded body covers names, values and escaping in one step. A misspelt,
    // missing or surplus parameter changes the string.
    EXPECT_EQ(Api::formBody(test.request.params).toStdString(), test.body) << test.what;
    // Checked separately because the body does not reveal the server: a right command sent to the
    // wrong base would otherwise go unnoticed.
    EXPECT_EQ(test.request.server, test.server) << test.what;
}

INSTANTIATE_TEST_SUITE_P(Table, Wire, ::testing::ValuesIn(wireCases()));

// A multipart upload as name | file name | content type | data, one line per part in order.
QStringList describe(const QList<Api::FilePart>& parts)
{
    QStringList lines;
    for (const Api::FilePart& part : parts)
        lines << QStringList { part.name, part.fileName, part.contentType, QString::fromUtf8(part.data) }
                     .join('|');
    return lines;
}

struct UploadCase {
    const char* what;
    Upload upload;
    // The lines that describe should produce, in sending order.
    QStringList parts;
};
// Plays the same part for upload rows as the overload for WireCase; an upload would otherwise be
// dumped byte by byte.
void PrintTo(const UploadCase& test, std::ostream* out)
{
    *out << test.what;
}

const std::vector<UploadCase>& uploadCases()
{
    // The two uploads place their file differently: the picture follows the fields, the database
    // precedes them. The name of the file part differs too, being file in one and fileToUpload in
    // the other.
    static const std::vector<UploadCase> cases {
        { "uploadProfilePicture: the fields, then the picture as temp.jpeg",
            uploadProfilePicture(kAccount, "picture bytes"),
            { "command|||uploadProfilePicture", "uid|||12", "uniqID|||abc",
                "file|temp.jpeg|image/jpeg|picture bytes" } },
        { "saveBackup: the database file first, then the fields", saveBackup(kAccount, "SQLite format 3"),
            { "fileToUpload|animeDB.sqlite|application/octet-stream|SQLite format 3", "command|||saveBackup",
                "uid|||12", "uniqID|||abc" } },
    };
    return cases;
}

class Multipart : public ::testing::TestWithParam<UploadCase> { };

TEST_P(Multipart, ListsThePartsInOrderForTheCommunityServer)
{
    const UploadCase& test = GetParam();
    // Comparing whole lists makes the order of the parts count, along with their number and
    // content.
    EXPECT_EQ(describe(test.upload.parts), test.parts) << test.what;
    EXPECT_EQ(test.upload.server, Server::Community) << test.what;
}

INSTANTIATE_TEST_SUITE_P(Table, Multipart, ::testing::ValuesIn(uploadCases()));

// The declared command names, read from Commands.h: from the tree ctest names, else from where
// this file was compiled (an absolute path, or one relative to the build folder).
QStringList declaredCommands()
{
    const QString header = QStringLiteral("src/protocol/Commands.h");
    // Two levels up from the folder of this source file is the root of the tree. Where the
    // compiler was given a relative path, this stays relative too and depends on the working
    // folder.
    const QString root = QFileInfo(QString::fromUtf8(__FILE__)).path() + QStringLiteral("/../../");
    // If the environment variable is unset, the first candidate starts with a slash and points at
    // the file system root, where normally nothing opens, and the search moves on. The third one
    // anchors a relative root at the parent of the folder that holds the test program.
    const QStringList candidates { qEnvironmentVariable("TAVLORA_SOURCE_DIR") + '/' + header, root + header,
        QCoreApplication::applicationDirPath() + QStringLiteral("/../") + root + header };
    // The first candidate that opens wins. If none does, the text stays empty, the markers below
    // are not found and the caller receives an empty list.
    QString text;
    for (const QString& path : candidates) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            text = QString::fromUtf8(file.readAll());
            break;
        }
    }
    // The search relies on the literal opening and closing lines of the namespace. Changing how
    // either is written in the header makes this function return nothing.
    const qsizetype begin = text.indexOf(QStringLiteral("namespace commands {"));
    const qsizetype end = text.indexOf(QStringLiteral("} // namespace commands"), begin);
    if (begin < 0 || end < 0)
        return {};
    // Captures the quoted value, not the identifier, since the value is what goes over the wire.
    // The raw string needs its own delimiter because the pattern contains a parenthesis followed
    // by a quote, which would end a plain one. A constant declared in another form is not picked
    // up.
    static const QRegularExpression constant(
        QStringLiteral(R"re(inline\s+constexpr\s+auto\s+\w+\s*=\s*"([^"]+)")re"));
    QStringList names;
    // Only the text between the markers is searched, so string constants outside the namespace do
    // not count as commands.
    for (const auto& match : constant.globalMatch(text.mid(begin, end - begin)))
        names << match.captured(1);
    return names;
}

TEST(Builders, CoverEveryDeclaredCommand)
{
    // Collects commands from both tables. Form requests hold theirs in the parameter map, uploads
    // in the data of the part named command.
    QSet<QString> built;
    for (const WireCase& test : wireCases())
        built.insert(test.request.params.value("command").toString());
    for (const UploadCase& test : uploadCases())
        for (const Api::FilePart& part : test.upload.parts)
            if (part.name == QLatin1String("command"))
                built.insert(QString::fromUtf8(part.data));

    const QStringList declared = declaredCommands();
    // Guards against an empty pass: with no declared names the loop below would check nothing and
    // the test would succeed. One command known to be declared proves that the header was found
    // and parsed.
    ASSERT_TRUE(declared.contains("saveUsersToken")) << "Commands.h not found or not read";
    // Works in one direction only: a declared command without a row fails, while a row whose
    // command is not declared goes unreported here.
    for (const QString& name : declared)
        EXPECT_TRUE(built.contains(name)) << "no builder case for " << name.toStdString();
}

// The lookup goes by exact name, letter case included: getAllAnime gives a request, getallanime
// does not. An unknown or empty name gives no request at all rather than a default list.
TEST(Builders, AnimeListBuildsTheListAPickerHandedOver)
{
    // Passed for every list, including those that have no use for it, to show that these leave it
    // out.
    const QString genres = "أكشن مغامرة";
    // Each list and whether it carries the picked value as `name`.
    const std::pair<const char*, bool> lists[] { { "getAllAnime", false }, { "getByRank", false },
        { "getMost", false }, { "getByContinue", false }, { "getByFinished", false },
        { "getAllMovies", false }, { "getByYear", true }, { "getBySeason", true }, { "getByGenres", true },
        { "getByAge", true } };
    for (const auto& [command, named] : lists) {
        // The two mode arguments differ, 1 and 0, so exchanging them would show in the comparison.
        const std::optional<Request> list = animeList(QString::fromLatin1(command), genres, "1", "0");
        // An assertion, as the optional is dereferenced below.
        ASSERT_TRUE(list) << command;
        QVariantMap expected { { "command", QString::fromLatin1(command) }, { "cmode", "1" },
            { "hiddenMode", "0" } };
        if (named)
            expected.insert("name", genres);
        // Compares the whole map, so a name sent by a list that takes none fails just as a missing
        // one does.
        EXPECT_EQ(list->params, expected) << command;
        EXPECT_EQ(list->server, Server::Content) << command;
    }
    // Any other name is not a list: the screen keeps what it shows.
    for (const char* other : { "getGenres", "getallanime", "getNews", "" })
        EXPECT_FALSE(animeList(QString::fromLatin1(other), genres, "0", "0")) << other;
}

} // namespace
