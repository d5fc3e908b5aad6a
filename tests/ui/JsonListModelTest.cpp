/*
 * Checks that a list model built from JSON serves its keys as text roles and signals resets and
 * count changes correctly.
 */
#include "ui/JsonListModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(JsonListModel, ServesEachKeyAsTextAndResetsOnReplace)
{
    JsonListModel model({ QStringLiteral("id"), QStringLiteral("name") });
    // Watches the model throughout and aborts the test if it breaks the item model contract.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counts(&model, &JsonListModel::countChanged);

    const auto roles = model.roleNames();
    const int id = roles.key("id");
    const int name = roles.key("name");
    // key() gives 0 for an unknown name, so this also catches both roles missing.
    ASSERT_NE(id, name);

    // The bare 3 still takes a row, hence a count of 3.
    model.replace(QJsonArray { QJsonObject { { "id", 7 }, { "name", "أ" } },
        QJsonObject { { "id", "x" }, { "name", QJsonValue::Null } }, QJsonValue(3) });
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(model.index(0).data(id).toString(), QStringLiteral("7"));
    EXPECT_EQ(model.index(0).data(name).toString(), QStringLiteral("أ"));
    EXPECT_EQ(model.index(1).data(name).toString(), QString()); // null shows as nothing
    EXPECT_EQ(model.index(2).data(id).toString(), QString()); // not a record at all
    EXPECT_FALSE(model.index(0).data(Qt::UserRole + 99).isValid());
    EXPECT_TRUE(model.record(5).isEmpty());

    model.replace(QJsonArray { QJsonObject { { "id", 1 } }, QJsonObject {}, QJsonObject {} });
    EXPECT_EQ(counts.size(), 1); // same length: no count change
    model.clear();
    EXPECT_EQ(model.count(), 0);
    // Two replaces and a clear make three resets; the count changed twice, from 0 to 3 and from 3
    // to 0.
    EXPECT_EQ(resets.size(), 3);
    EXPECT_EQ(counts.size(), 2);
}

} // namespace
