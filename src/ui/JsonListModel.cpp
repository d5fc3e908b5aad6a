/*
 * Serves a JSON array to a view as a flat list, working out each value from the stored record when
 * the view asks for it. A role number is an offset into the key list, and `data` and `roleNames`
 * must agree on that mapping. Changes to the array's length are wrapped in the matching begin and
 * end calls, and `countChanged` follows once the new size is in place.
 */
#include "ui/JsonListModel.h"

#include "protocol/AnswerReader.h"

JsonListModel::JsonListModel(QStringList keys, QObject* parent)
    : JsonListModel(std::move(keys), Values::AsText, parent)
{
}

JsonListModel::JsonListModel(QStringList keys, Values values, QObject* parent)
    : QAbstractListModel(parent)
    , m_keys(std::move(keys))
    , m_values(values)
{
}

QJsonObject JsonListModel::record(int row) const
{
    return answer::objectAt(m_array, row).value_or(QJsonObject());
}

void JsonListModel::replace(const QJsonArray& array)
{
    // Compared before the assignment, because afterwards the old size is gone.
    const bool countChanges = array.size() != m_array.size();
    beginResetModel();
    m_array = array;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void JsonListModel::append(const QJsonArray& records)
{
    if (records.isEmpty())
        return;
    const int first = count();
    // The range is inclusive and must be announced before the array grows: 5 records added to 20
    // take rows 20 to 24.
    beginInsertRows(QModelIndex(), first, first + int(records.size()) - 1);
    for (const QJsonValue& record : records)
        m_array.append(record);
    endInsertRows();
    emit countChanged();
}

bool JsonListModel::setRecord(int row, const QJsonObject& record)
{
    // Checked before any notification, since a row announced to the views must exist.
    if (row < 0 || row >= count())
        return false;
    m_array.replace(row, record);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
    return true;
}

bool JsonListModel::removeAt(int row)
{
    if (row < 0 || row >= count())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_array.removeAt(row);
    endRemoveRows();
    emit countChanged();
    return true;
}

int JsonListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children in a flat list.
    return parent.isValid() ? 0 : int(m_array.size());
}

QVariant JsonListModel::data(const QModelIndex& index, int role) const
{
    // Rejects an index that is invalid, out of range, from another model or below a parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // With keys `id` and `name`, role `KeyRole + 1` gives 1 and so reads `name`. Built-in roles
    // such as `Qt::DisplayRole` come out negative and give nothing.
    const int key = role - KeyRole;
    if (key < 0 || key >= m_keys.size())
        return {};
    if (m_values == Values::AsJson)
        return record(index.row()).value(m_keys.at(key)).toVariant();
    return answer::text(record(index.row()), m_keys.at(key)).value_or(QString());
}

QHash<int, QByteArray> JsonListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    // The base class's names are not merged in, so a delegate sees the record keys alone. The
    // offset is the one `data` subtracts.
    for (int i = 0; i < m_keys.size(); ++i)
        names.insert(KeyRole + i, m_keys.at(i).toUtf8());
    return names;
}
