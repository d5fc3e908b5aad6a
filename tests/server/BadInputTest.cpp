/*
 * Sends malformed, misplaced or oversized requests and checks that each gets the right HTTP status
 * and a JSON error, and that the server is still running afterwards. The cases form a table of a
 * label, a function that sends the request, and the expected status and error code; one loop runs
 * them in order against the same server. A final ordinary request checks that the catalogue still
 * answers with entries. A new case needs only a new row.
 */
#include "ServerProcess.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The sending is a function and not a ready reply, so a request goes out only when the loop
// reaches its row, and the running check after it points at the right case.
struct BadCase {
    const char* what;
    std::function<Reply()> send;
    int status;
    const char* error;
};

// Posts a body exactly as given, with a content type of the caller's choice, for what the form
// helpers would encode or could not express. If there is no response, the Reply keeps its initial
// values and the checks in the loop report it. A body that is not a JSON object gives an empty
// json.
Reply raw(const char* path, const std::string& body, const char* type)
{
    Reply reply;
    const auto result = server().client()->Post(path, body, type);
    if (result) {
        reply.status = result->status;
        reply.contentType = result->get_header_value("Content-Type");
        reply.body = result->body;
        reply.json = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    }
    return reply;
}

} // namespace

TEST(BadInput, GetsAClearJsonAnswerAndTheServerCarriesOn)
{
    // The upload cases use a real account, so they are refused for their content and not for their
    // identifiers.
    const auto account = makeAccount("badinput");
    const std::string uid = account.id.toStdString();
    const std::string uniqid = account.uniqid.toStdString();
    const std::string notAnImage = "GIF? no, plain text";

    const std::vector<BadCase> cases = {
        { "unknown command",
            [] {
                // An unknown name and a name that belongs to the other endpoint get the same
                // answer, as the next case shows.
                return postContent({ { "command", "getEverything" } });
            },
            400, "unknown_command" },
        { "community command on the content server",
            [] {
                return postContent(
                    { { "command", "userLogin" }, { "email", "a@b.cd" }, { "password", "x" } });
            },
            400, "unknown_command" },
        { "no command",
            [] {
                return postContent({ { "cmode", "0" } });
            },
            400, "missing_command" },
        { "missing parameter",
            [] {
                return postContent({ { "command", "getNewsDetails" } });
            },
            400, "missing_parameter" },
        { "wrong kind",
            [] {
                // The value starts with a digit but is not a number as a whole, so reading just
                // the leading 1 would not pass this case.
                return postContent({ { "command", "getAnimeDetails" }, { "animeID", "1 OR 1=1" } });
            },
            400, "wrong_kind" },
        { "negative offset",
            [] {
                return postCommunity({ { "command", "getComments" }, { "epID", "1" }, { "offset", "-20" },
                    { "orderBy", "3" } });
            },
            400, "wrong_kind" },
        { "unknown title",
            [] {
                // The id is well formed but matches no title, which makes it 404, unlike the 400
                // for a malformed id.
                return postContent({ { "command", "getAnimeDetails" }, { "animeID", "424242" } });
            },
            404, "not_found" },
        { "favourite id that is not a number",
            [] {
                return postContent(
                    { { "command", "getFavorite" }, { "favoriteIDs[]", "1'; DROP TABLE anime;--" } });
            },
            400, "wrong_kind" },
        { "text that is not UTF-8",
            [] {
                // %FF and %FE decode to bytes that never occur in UTF-8. They are sent through
                // raw() so that the escapes reach the server as written.
                return raw(ServerProcess::kContent, "command=getByYear&name=%FF%FE",
                    "application/x-www-form-urlencoded");
            },
            400, "invalid_text" },
        { "a JSON body",
            [] { return raw(ServerProcess::kContent, R"({"command":"getNews"})", "application/json"); }, 415,
            "unsupported_media_type" },
        { "oversized body",
            [] {
                // 25 * 1024 * 1024 is 26,214,400 bytes of content, and the refusal has to be a
                // proper JSON answer even at this size.
                return raw(ServerProcess::kCommunity,
                    "command=addComment&content=" + std::string(25 * 1024 * 1024, 'a'),
                    "application/x-www-form-urlencoded");
            },
            413, "too_large" },
        { "backup that is not SQLite",
            [&] {
                // The text resembles the real header but has a 2 in place of the 3, so a check of
                // the first word alone would not be enough.
                return postMultipart({ { "fileToUpload", "SQLite format 2 but not really", "animeDB.sqlite",
                                           "application/octet-stream" },
                    { "command", "saveBackup", "", "" }, { "uid", uid, "", "" },
                    { "uniqID", uniqid, "", "" } });
            },
            415, "not_sqlite" },
        { "backup with a SQLite header and garbage after it",
            [&] {
                // The length 16 keeps the zero byte that ends the SQLite header; without it the
                // string would stop at 15 characters. The header is therefore correct, and the
                // 4096 bytes after it are what must cause the refusal.
                return postMultipart(
                    { { "fileToUpload", std::string("SQLite format 3\0", 16) + std::string(4096, 'x'),
                          "animeDB.sqlite", "application/octet-stream" },
                        { "command", "saveBackup", "", "" }, { "uid", uid, "", "" },
                        { "uniqID", uniqid, "", "" } });
            },
            415, "not_sqlite" },
        { "oversized backup",
            [&] {
                // 17 << 20 is 17 MiB, or 17,825,792 bytes, plus the 16 of the header. The content
                // is no valid database either, so the 413 shows that size is reported ahead of the
                // format.
                return postMultipart(
                    { { "fileToUpload", std::string("SQLite format 3\0", 16) + std::string(17 << 20, 'x'),
                          "animeDB.sqlite", "application/octet-stream" },
                        { "command", "saveBackup", "", "" }, { "uid", uid, "", "" },
                        { "uniqID", uniqid, "", "" } });
            },
            413, "too_large" },
        { "picture that is not an image",
            [&] {
                // The part claims to be image/jpeg; the refusal has to come from its bytes.
                return postMultipart({ { "command", "uploadProfilePicture", "", "" }, { "uid", uid, "", "" },
                    { "uniqID", uniqid, "", "" }, { "file", notAnImage, "temp.jpeg", "image/jpeg" } });
            },
            415, "not_an_image" },
        { "picture upload without its file",
            [&] {
                return postMultipart({ { "command", "uploadProfilePicture", "", "" }, { "uid", uid, "", "" },
                    { "uniqID", uniqid, "", "" } });
            },
            400, "missing_parameter" },
        { "GET on a command endpoint", [] { return get(ServerProcess::kContent); }, 405,
            "method_not_allowed" },
        { "unknown address", [] { return get("/animecp/other.php"); }, 404, "not_found" },
    };
    for (const auto& [what, send, status, error] : cases) {
        const Reply reply = send();
        EXPECT_EQ(reply.status, status) << what << ": " << reply.body.substr(0, 200);
        // rfind with position 0 can match only at the start, so this means "starts with" and
        // allows a charset after the type.
        EXPECT_EQ(reply.contentType.rfind("application/json", 0), 0u) << what;
        EXPECT_EQ(reply.error().toStdString(), error) << what;
        EXPECT_EQ(reply.first().value("status").toString(), "Error") << what;
        // This is an assertion where the others are expectations: once the server has stopped, the
        // remaining cases would only fail for the same reason, so the test ends here and names the
        // case.
        ASSERT_TRUE(server().running()) << what;
    }
    EXPECT_EQ(postContent({ { "command", "getAllAnime" } }).result().size() > 0, true)
        << "the catalogue is intact";
}
