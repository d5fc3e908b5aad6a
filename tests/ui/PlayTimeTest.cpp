#include <QJSEngine>
#include <QJSValue>
#include <gtest/gtest.h>

namespace {

// The players' time text, from the module both the local player and the cast remote import.
TEST(PlayTimeTest, MinutesUnderAnHourAndHoursFromThere)
{
    QJSEngine engine;
    const QJSValue module = engine.importModule(QStringLiteral(":/qt-project.org/imports/Tavlora/Ui/PlayTime.mjs"));
    ASSERT_FALSE(module.isError()) << module.toString().toStdString();
    QJSValue text = module.property(QStringLiteral("text"));
    ASSERT_TRUE(text.isCallable());

    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        { 0, "0:00" }, { 59.9, "0:59" }, { 75, "1:15" }, { 600, "10:00" }, { 3599, "59:59" },
        { 3600, "1:00:00" }, { 3725, "1:02:05" }, { 36000, "10:00:00" },
        { -5, "0:00" }, // a position before the start reads as the start
    };
    for (const auto& test : cases)
        EXPECT_EQ(text.call({ test.seconds }).toString().toStdString(), test.text) << test.seconds;
}

} // namespace
