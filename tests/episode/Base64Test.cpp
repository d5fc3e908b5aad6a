/*
 * Checks Base64 encoding and strict decoding, first by round trips over varied lengths and fixed
 * examples, then with texts the decoder has to turn down.
 */
#include "episode/container/Base64.h"

#include <gtest/gtest.h>

#include <random>

using container::Bytes;

TEST(Base64, RoundTripsEveryTailLength)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. Sizes 0 to 39
    // cover all three remainders modulo 3, and with them zero, one and two padding characters.
    std::mt19937 random(7);
    for (std::size_t size = 0; size < 40; ++size) {
        Bytes data(size);
        for (auto& b : data)
            b = static_cast<std::uint8_t>(random());
        const std::string text = container::base64Encode(data);
        EXPECT_EQ(text.size() % 4, 0u);
        const auto decoded = container::base64DecodeStrict(text);
        ASSERT_TRUE(decoded.has_value()) << text;
        EXPECT_EQ(*decoded, data);
    }
    EXPECT_EQ(container::base64Encode(Bytes { 'f', 'o', 'o', 'b', 'a' }), "Zm9vYmE=");
    // The bits of fb ff split into 62, 63 and 60, which reach both special characters of the
    // standard alphabet, "+" and "/".
    EXPECT_EQ(container::base64Encode(Bytes { 0xfb, 0xff }), "+/8=");
}

TEST(Base64, StrictDecodingRejectsAnythingButOneCleanRun)
{
    const char* rejected[] = {
        "Zm9v\n",
        "Zm9v\r\n",
        "Zm9v ",
        " Zm9v",
        "Zm\n9v",
        "Zm9\tv",
        "Zm9",
        "Zg=",
        "Zg=a",
        "=Zg=",
        "Z===",
        "Zm9v====",
        "Zg==Zg==",
        "Zm-v",
        "Zm_v",
        "Zm9v\xC2\xA0",
    };
    for (const char* text : rejected)
        EXPECT_FALSE(container::base64DecodeStrict(text).has_value()) << '"' << text << '"';
    // The explicit length keeps the NUL and what follows in the view. Passed as a plain C string
    // it would end after "Zm9v", which is valid.
    EXPECT_FALSE(container::base64DecodeStrict(std::string_view("Zm9v\0AAA", 8)).has_value());
    // Empty text is a success with no bytes, distinct from the missing value that marks a
    // rejection.
    EXPECT_EQ(container::base64DecodeStrict(""), Bytes {});
    EXPECT_EQ(container::base64DecodeStrict("+/8="), (Bytes { 0xfb, 0xff }));
}
