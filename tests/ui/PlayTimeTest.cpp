#include "ui/PlayTime.h"

#include "QmlWarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// The players' time text, as C++ (the resume question) and the views (the controls, the cast
// remote) read it.
TEST(PlayTimeTest, MinutesUnderAnHourAndHoursFromThere)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        { 0, "0:00" }, { 9.99, "0:09" }, { 59.9, "0:59" }, { 75, "1:15" }, { 600, "10:00" }, { 754.5, "12:34" },
        { 3599, "59:59" }, { 3600, "1:00:00" }, { 3725.9, "1:02:05" }, { 36000, "10:00:00" },
        { -5, "0:00" }, // a position before the start reads as the start
        { std::numeric_limits<double>::quiet_NaN(), "0:00" }, // an unknown time
    };
    for (const auto& test : cases)
        EXPECT_EQ(PlayTime::text(test.seconds), QString::fromLatin1(test.text)) << test.seconds;

    QmlWarnings warnings;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Tavlora.Ui\nQtObject { readonly property string shown: PlayTime.text(3725.9) }",
        QUrl(QStringLiteral("qrc:/PlayTimeTest.qml")));
    const std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_EQ(view->property("shown").toString(), QStringLiteral("1:02:05"));
    EXPECT_EQ(warnings.take(), QStringList());
}

} // namespace
