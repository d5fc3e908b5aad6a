// Fuzzes the reading of hostile server answers: arbitrary bytes parsed as JSON, then every
// tolerant accessor over every key, and the list model over the answer's list for every row and
// role. Nothing may crash, and each accessor must give exactly the value of the kind asked for.
#include "ui/JsonListModel.h"
#include "protocol/AnswerReader.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QVariant>

#include <cmath>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A text read from a number must read back to that number.
void checkNumberText(const QJsonValue& value, const QString& text)
{
    const QVariant exact = value.toVariant();
    if (exact.typeId() == QMetaType::LongLong) {
        bool ok = false;
        check(text.toLongLong(&ok) == exact.toLongLong() && ok);
        return;
    }
    const double number = value.toDouble();
    if (std::isfinite(number)) {
        bool ok = false;
        check(text.toDouble(&ok) == number && ok);
    }
}

void readEveryKey(const QJsonObject& object)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString& key = it.key();
        const QJsonValue value = it.value();
        check(answer::string(object, key).has_value() == value.isString());
        check(answer::number(object, key).has_value() == value.isDouble());
        check(answer::boolean(object, key).has_value() == value.isBool());
        check(answer::object(object, key).has_value() == value.isObject());
        const QJsonArray list = answer::list(object, key);
        check(value.isArray() ? list == value.toArray() : list.isEmpty());
        const auto text = answer::text(object, key);
        check(text.has_value() == (value.isString() || value.isDouble()));
        if (value.isString())
            check(*text == value.toString());
        else if (value.isDouble())
            checkNumberText(value, *text);
        for (qsizetype index : { qsizetype(-1), qsizetype(0), list.size() - 1, list.size() }) {
            const auto element = answer::objectAt(list, index);
            check(element.has_value() == (index >= 0 && index < list.size() && list.at(index).isObject()));
        }
    }
    (void)answer::resultStatus(object);
    (void)answer::resultStatusAt(object);
    (void)answer::resultStatusAt(object, -1);
    (void)answer::resultStatusAt(object, answer::list(object, QStringLiteral("result")).size());
}

// The keys a view would ask for: those of the first records, and one no record has.
QStringList keysOf(const QJsonArray& records)
{
    QStringList keys;
    for (qsizetype row = 0; row < records.size() && row < 4; ++row)
        for (const QString& key : records.at(row).toObject().keys())
            if (!keys.contains(key) && keys.size() < 16)
                keys.append(key);
    keys.append(QStringLiteral("\u0627\u0633\u0645 absent"));
    return keys;
}

void showInModel(const QJsonArray& records)
{
    const QStringList keys = keysOf(records);
    JsonListModel model(keys);
    model.replace(QJsonArray { 1, QStringLiteral("stale") });
    model.replace(records);
    check(model.rowCount() == records.size() && model.count() == records.size());
    check(model.roleNames().size() == keys.size());
    for (int row = -1; row <= model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        const QJsonObject record = model.record(row);
        check(record == answer::objectAt(records, row).value_or(QJsonObject()));
        for (int role = Qt::DisplayRole; role <= JsonListModel::KeyRole + keys.size(); ++role) {
            const QVariant shown = model.data(index, role);
            const int key = role - JsonListModel::KeyRole;
            if (!index.isValid() || key < 0 || key >= keys.size()) {
                check(!shown.isValid());
                continue;
            }
            check(shown.toString() == answer::text(record, keys.at(key)).value_or(QString()));
        }
    }
    model.clear();
    check(model.rowCount() == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The model's index check warns once per row asked for past the end: one line per input.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qabstractitemmodel.checkindex=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const auto parsed = answer::parseObject(bytes);
    check(parsed.has_value() == document.isObject());

    if (document.isArray()) {
        showInModel(document.array());
        return 0;
    }
    if (!parsed)
        return 0;
    readEveryKey(*parsed);
    showInModel(answer::list(*parsed, QStringLiteral("result")));
    for (const QJsonValue& record : answer::list(*parsed, QStringLiteral("result")))
        if (record.isObject())
            readEveryKey(record.toObject());
    return 0;
}
