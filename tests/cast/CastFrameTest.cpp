#include "platform/cast/CastFrame.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

castframe::Message textMessage(const QString& text)
{
    return { QStringLiteral("sender-0"), QStringLiteral("receiver-0"), QStringLiteral("urn:x-cast:test"), false, text, {} };
}

// The bytes on the wire, written out by hand from the field list: a receiver reads exactly these.
TEST(CastFrameTest, EncodesTheLengthPrefixAndTheFieldsInOrder)
{
    const castframe::Message message { QStringLiteral("s"), QStringLiteral("d"), QStringLiteral("n"), false,
        QStringLiteral("{}"), {} };
    const QByteArray expected = QByteArray::fromHex("00000011"
                                                    "0800" // protocol version 0
                                                    "120173" // source "s"
                                                    "1a0164" // destination "d"
                                                    "22016e" // namespace "n"
                                                    "2800" // string payload
                                                    "32027b7d"); // "{}"
    EXPECT_EQ(castframe::encode(message), expected);
    EXPECT_EQ(castframe::decode(QByteArrayView(expected).sliced(4)), message);
}

TEST(CastFrameTest, RoundTripsThroughAStreamCutAnywhere)
{
    castframe::Message binary = textMessage({});
    binary.binary = true;
    binary.data = QByteArray("\0\1\2\xff", 4);
    const QList<castframe::Message> sent { textMessage(QStringLiteral("{\"type\":\"PING\"}")),
        textMessage(QStringLiteral("{\"title\":\"الحلقة ١\"}")), binary };
    QByteArray stream;
    for (const castframe::Message& message : sent)
        stream += castframe::encode(message).value();

    // Byte by byte: frames come out whole, in order, only once complete.
    castframe::Reader reader;
    QList<castframe::Message> got;
    QByteArray body;
    for (char byte : stream) {
        reader.append(QByteArrayView(&byte, 1));
        while (reader.next(&body) == castframe::Reader::Result::Frame)
            got.append(castframe::decode(body).value());
    }
    EXPECT_EQ(got, sent);
}

TEST(CastFrameTest, FramesOverSixtyFourKibibytesAreRefused)
{
    const qsizetype overhead = castframe::encode(textMessage({}))->size() - castframe::kHeaderSize + 2; // the payload's length takes 3 bytes, not 1
    // The largest message that fits, and one byte more.
    const auto fits = castframe::encode(textMessage(QString(castframe::kMaxBody - overhead, QLatin1Char('a'))));
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->size(), castframe::kHeaderSize + castframe::kMaxBody);
    EXPECT_FALSE(castframe::encode(textMessage(QString(castframe::kMaxBody - overhead + 1, QLatin1Char('a')))));

    castframe::Reader reader;
    QByteArray body;
    reader.append(*fits);
    EXPECT_EQ(reader.next(&body), castframe::Reader::Result::Frame);
    // A length over the limit is refused from its header alone, before any body arrives.
    reader.append(QByteArray::fromHex("00010001"));
    EXPECT_EQ(reader.next(&body), castframe::Reader::Result::TooLarge);
}

TEST(CastFrameTest, BodiesThatAreNotMessagesAreRefused)
{
    const struct {
        const char* what;
        QByteArray body;
    } cases[] {
        { "garbage", QByteArray("\xff\xff\xff\xff\xff", 5) },
        { "empty", QByteArray() },
        { "namespace missing", QByteArray::fromHex("0800120173" "1a0164" "2800" "32027b7d") },
        { "string type without its payload", QByteArray::fromHex("0800120173" "1a0164" "22016e" "2800") },
        { "binary type without its payload", QByteArray::fromHex("0800120173" "1a0164" "22016e" "2801" "32027b7d") },
        { "payload not UTF-8", QByteArray::fromHex("0800120173" "1a0164" "22016e" "2800" "3202c328") },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(castframe::decode(c.body)) << c.what;
}

} // namespace
