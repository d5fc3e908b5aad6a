#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <functional>

// Clients and recorded answers compare bodies byte for byte, so the spelling of a string matters,
// not only its meaning: every control character but \n, \r and \t is written as \u00XX (\b and \f
// too), '/', DEL and non-ASCII text go out as they are, and each byte that begins no valid UTF-8
// sequence becomes one U+FFFD.
TEST(AnswerText, KeepsItsExactBytes)
{
    const auto writer = makeAccount("spelling");
    const auto replaced = [](int bytes) {
        std::string text;
        while (bytes-- > 0)
            text += "\xEF\xBF\xBD"; // U+FFFD
        return text;
    };

    struct Case {
        const char* what;
        std::function<Reply()> send;
        std::string expected; // a part of the body
    };
    const std::vector<Case> cases = {
        { "comment text with every kind of character",
            [&] {
                const std::string content = "tag-spelling q\"b\\s/ t\tn\nr\rb\bf\f1\x01x1f\x1f"
                                            "del\x7f é ع \xE2\x80\xA8 😀 end";
                const auto added = postCommunity(as(writer,
                    { { "command", "addComment" }, { "epID", "9" }, { "content", content },
                        { "animeName", "x" } }));
                EXPECT_EQ(status(added), "true") << added.body;
                return postCommunity({ { "command", "getAnimeComments" }, { "animeID", "9" },
                    { "offset", "0" }, { "orderBy", "3" } });
            },
            R"("content":"tag-spelling q\"b\\s/ t\tn\nr\rb\u0008f\u000c1\u0001x1f\u001f)"
            "del\x7f é ع \xE2\x80\xA8 😀 end\"" },
        { "field name that is not UTF-8, echoed in the refusal",
            [] {
                // A cut three-byte sequence, a stray continuation byte, an overlong form, an
                // encoded surrogate and a cut four-byte sequence.
                return postMultipart({ { "ok\xE2\x82x\x80y\xC0\xAFz\xED\xA0\x80w\xF0\x9F\x98",
                                           std::string(9000, 'a'), "", "" },
                    { "command", "getNews", "", "" } });
            },
            "\"message\":\"the field ok" + replaced(2) + "x" + replaced(1) + "y" + replaced(2) + "z"
                + replaced(3) + "w" + replaced(3) + " is too long\"" },
    };
    for (const auto& [what, send, expected] : cases) {
        const Reply reply = send();
        EXPECT_NE(reply.body.find(expected), std::string::npos) << what << ": " << reply.body.substr(0, 400);
    }
}
