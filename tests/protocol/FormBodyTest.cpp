/*
 * Fixes the exact bytes of a URL-encoded form body and the decimal text of numbers. Table rows
 * pass a parameter map through Api::formBody and compare the whole string, so order, escaping and
 * number format are checked together. The last test calls decimalText directly for values the
 * table does not reach.
 */
#include "core/DecimalText.h"
#include "protocol/Api.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct FormCase {
    const char* what;
    // A QVariantMap keeps its keys sorted, so the order in which a row writes its pairs has no
    // influence on the body.
    QVariantMap params;
    QByteArray expected;
};

class FormBody : public ::testing::TestWithParam<FormCase> { };

TEST_P(FormBody, EncodesPairsInNameOrder)
{
    EXPECT_EQ(Api::formBody(GetParam().params), GetParam().expected) << GetParam().what;
}

// Escaping works on UTF-8 bytes, not on characters: the letter س (U+0633) is two bytes and becomes
// %D8%B3. The brackets of a list name are escaped as well, giving %5B%5D.
INSTANTIATE_TEST_SUITE_P(Table, FormBody,
    ::testing::Values(
        FormCase { "upper-case names sort before lower-case ones; the int 1 goes out as 1",
            { { "command", "saveUsersToken" }, { "userSystem", "17.1" }, { "envType", 1 },
                { "userDeviceModel", "iPhone" }, { "UserToken", "0aff" } },
            "UserToken=0aff&command=saveUsersToken&envType=1&userDeviceModel=iPhone&userSystem=17.1" },
        FormCase { "a list goes out as name[] pairs in list order, at its name's place",
            { { "command", "getFavorite" }, { "favoriteIDs", QStringList { "30", "4", "100" } },
                { "a", "x" } },
            "a=x&command=getFavorite&favoriteIDs%5B%5D=30&favoriteIDs%5B%5D=4&favoriteIDs%5B%5D=100" },
        FormCase { "an empty list sends no pair", { { "ids", QStringList {} }, { "z", "1" } }, "z=1" },
        FormCase { "reserved characters and blanks are escaped; blanks never become '+'",
            { { "q", "a b&c=d+e/f?g%h#i" } }, "q=a%20b%26c%3Dd%2Be%2Ff%3Fg%25h%23i" },
        FormCase { "the unreserved characters stay literal", { { "k", "Az09-._~" } }, "k=Az09-._~" },
        FormCase { "Arabic is UTF-8, percent-encoded", { { "content", QString::fromUtf8("سلام") } },
            "content=%D8%B3%D9%84%D8%A7%D9%85" },
        FormCase { "names are escaped too", { { "a b", "1" } }, "a%20b=1" },
        FormCase { "numbers in decimal: no fraction for integral doubles, no exponent",
            { { "d", 2.0 }, { "h", 0.5 }, { "l", qint64(12345678901234) }, { "n", -3 }, { "t", true } },
            "d=2&h=0.5&l=12345678901234&n=-3&t=1" },
        FormCase { "an empty value keeps its pair", { { "e", "" } }, "e=" }));

TEST(DecimalText, WritesIntegralValuesWithoutFraction)
{
    // Negative zero must lose its sign, and 1e20 lies beyond the range of 64-bit integers, so
    // neither a plain cast nor the default exponent form would give these texts.
    EXPECT_EQ(decimalText(12.0), "12");
    EXPECT_EQ(decimalText(-0.0), "0");
    EXPECT_EQ(decimalText(1e20), "100000000000000000000");
    EXPECT_EQ(decimalText(6.3), "6.3");
}

} // namespace
