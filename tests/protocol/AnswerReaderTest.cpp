/*
 * Checks how the answer readers treat JSON whose shape cannot be relied on. The tests parse
 * literals with the local parse helper, hand the resulting objects or arrays to a reader and
 * compare what comes back. A missing key, a null or a value of another kind must read as absent
 * rather than be converted. Two readers differ: text accepts strings and numbers, and list answers
 * with an empty array.
 */
#include "protocol/AnswerReader.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Malformed text or a top level that is not an object gives an empty object here, so a typo in a
// literal shows up as missing keys, not as a parse error.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(AnswerReader, WrongKindsAndMissingKeysReadAsAbsent)
{
    const QJsonObject o = parse(R"({"s":"x","n":12,"f":1.5,"b":true,"nul":null,"o":{"k":1},"l":[1]})");
    EXPECT_EQ(answer::string(o, "s"), QString("x"));
    EXPECT_FALSE(answer::string(o, "n"));
    EXPECT_FALSE(answer::string(o, "nul")); // a null stays null, which is no string
    EXPECT_FALSE(answer::string(o, "missing"));
    EXPECT_EQ(answer::number(o, "f"), 1.5);
    EXPECT_FALSE(answer::number(o, "s"));
    EXPECT_EQ(answer::boolean(o, "b"), true);
    EXPECT_FALSE(answer::boolean(o, "n"));
    EXPECT_TRUE(answer::object(o, "o"));
    EXPECT_FALSE(answer::object(o, "l"));
    // The list reader returns the array itself, so absent, wrong kind and truly empty all look the
    // same to its caller.
    EXPECT_EQ(answer::list(o, "l").size(), 1);
    EXPECT_TRUE(answer::list(o, "missing").isEmpty());
    EXPECT_TRUE(answer::list(o, "o").isEmpty());
}

TEST(AnswerReader, IdsReadAsTextWhetherStringOrNumber)
{
    // The value of g is 2^53 + 1, which a double cannot hold: read through a double it would come
    // out as 9007199254740992. Integers therefore have to reach the text without that detour.
    const QJsonObject o = parse(R"({"a":"12","b":12,"c":12.0,"d":2.5,"e":true,"g":9007199254740993})");
    EXPECT_EQ(answer::text(o, "a"), QString("12"));
    EXPECT_EQ(answer::text(o, "b"), QString("12"));
    EXPECT_EQ(answer::text(o, "c"), QString("12"));
    EXPECT_EQ(answer::text(o, "d"), QString("2.5"));
    EXPECT_FALSE(answer::text(o, "e"));
    EXPECT_EQ(answer::text(o, "g"), QString("9007199254740993"));
}

TEST(AnswerReader, ElementsPastTheEndOrOfAnotherKindAreAbsent)
{
    // Index 1 exists but holds a string, index 2 is one past the end.
    const QJsonArray list = parse(R"({"l":[{"id":1},"text"]})").value("l").toArray();
    EXPECT_TRUE(answer::objectAt(list, 0));
    EXPECT_FALSE(answer::objectAt(list, 1));
    EXPECT_FALSE(answer::objectAt(list, 2));
    EXPECT_FALSE(answer::objectAt(list, -1));
    EXPECT_FALSE(answer::objectAt(QJsonArray(), 0));
}

TEST(AnswerReader, StatusFromTheResultListOrTheResultObject)
{
    EXPECT_EQ(answer::resultStatusAt(parse(R"({"result":[{"status":"Done"}]})")), QString("Done"));
    EXPECT_EQ(answer::resultStatusAt(parse(R"({"result":[{},{"status":"true"}]})"), 1), QString("true"));
    EXPECT_FALSE(answer::resultStatusAt(parse(R"({"result":[]})")));
    // The two status readers do not stand in for each other: resultStatusAt needs result to be a
    // list, resultStatus needs it to be an object.
    EXPECT_FALSE(answer::resultStatusAt(parse(R"({"result":{"status":"Done"}})")));
    EXPECT_FALSE(answer::resultStatusAt(parse(R"({"result":[{"status":1}]})")));
    EXPECT_EQ(answer::resultStatus(parse(R"({"result":{"status":"Done"}})")), QString("Done"));
    EXPECT_FALSE(answer::resultStatus(parse(R"({"result":[{"status":"Done"}]})")));
    EXPECT_FALSE(answer::resultStatus(parse(R"({})")));
}

TEST(AnswerReader, RawBodiesParseOnlyAsObjects)
{
    EXPECT_TRUE(answer::parseObject(R"({"result":[]})"));
    EXPECT_FALSE(answer::parseObject("[1,2]"));
    EXPECT_FALSE(answer::parseObject("<html>"));
    EXPECT_FALSE(answer::parseObject(""));
}

} // namespace
