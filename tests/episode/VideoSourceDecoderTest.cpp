/*
 * Exercises decryptVideoSource in both directions. Plaintexts sealed on the spot by
 * videoAnswer::sealed must come back as the JSON array held under "result", and unusable bodies
 * must come back as an optional without a value. The bad bodies are made by small edits to one
 * good body, by plain text that was not sealed, or by sealing a plaintext of the wrong shape, so
 * transport, container and JSON errors must look alike to the caller.
 */
#include "episode/VideoSourceDecoder.h"
#include "VideoAnswer.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString kPassphrase = QStringLiteral("Tavlora-Pass-16c");

QByteArray answerFor(const QByteArray& plaintext, const QString& passphrase = kPassphrase)
{
    return videoAnswer::sealed(plaintext, passphrase);
}

} // namespace

TEST(VideoSourceDecoder, ReturnsTheResultArray)
{
    // The Arabic note shows that UTF-8 survives decryption and parsing, and the second element
    // shows that the array comes back whole, not just its first entry.
    const QByteArray plaintext
        = R"({"result":[{"url":"http://127.0.0.1:8080/v/7-hd.mp4","note":"تنبيه"},{"url":"ignored"}]})";
    const auto result = decryptVideoSource(answerFor(plaintext), kPassphrase);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 2);
    const QJsonObject first = result->at(0).toObject();
    EXPECT_EQ(first.value("url").toString(), QStringLiteral("http://127.0.0.1:8080/v/7-hd.mp4"));
    EXPECT_EQ(first.value("note").toString(), QStringLiteral("تنبيه"));

    // An empty array is still a result; what it lacks is for the caller to judge.
    const auto empty = decryptVideoSource(answerFor(R"({"result":[]})"), kPassphrase);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

TEST(VideoSourceDecoder, EveryFailureGivesNoResult)
{
    const QByteArray good = answerFor(R"({"result":[{"url":"http://127.0.0.1/v.mp4"}]})");
    QByteArray nonAscii = good;
    // The byte is overwritten, not inserted, so the length stays right and only the value above
    // 0x7F can be the reason for refusal.
    nonAscii[5] = '\xD8';
    QByteArray withCrLf = good;
    // Eight characters are two whole Base64 groups. A lenient decoder that skips line breaks would
    // still read the good body here, so this case demands strict decoding.
    withCrLf.insert(8, "\r\n");
    const std::pair<const char*, QByteArray> cases[] = {
        { "empty body", QByteArray() },
        { "trailing line break", good + "\n" },
        { "line break inside", withCrLf },
        { "leading blank", " " + good },
        { "not ASCII", nonAscii },
        { "not Base64 at all", "<html>502 Bad Gateway</html>" },
        { "Base64 but not a container", "AAAA" },
        { "plaintext not JSON", answerFor("url=http://127.0.0.1/v.mp4") },
        { "JSON without result", answerFor(R"({"url":"http://127.0.0.1/v.mp4"})") },
        { "result not an array", answerFor(R"({"result":{"url":"http://127.0.0.1/v.mp4"}})") },
        { "top level is an array", answerFor(R"([{"result":[]}])") },
        { "truncated JSON", answerFor(R"({"result":[{"url":)") },
    };
    for (const auto& [name, body] : cases)
        EXPECT_FALSE(decryptVideoSource(body, kPassphrase).has_value()) << name;
    // The phrase differs from kPassphrase in its last character only and has the same length.
    EXPECT_FALSE(decryptVideoSource(good, QStringLiteral("Tavlora-Pass-16d")).has_value())
        << "wrong pass phrase";
}
