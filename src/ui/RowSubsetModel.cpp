/*
 * Presents a source list through a mapping from shown rows to source rows: the identity while
 * m_all is set, otherwise the positions in m_rows. The mapping changes in reset, and data reads
 * each value from the source on demand, answering only MarkedRole itself. A destroyed source
 * leaves an empty list.
 */
#include "ui/RowSubsetModel.h"

RowSubsetModel::RowSubsetModel(QAbstractListModel* source, int markRole, QObject* parent)
    : QAbstractListModel(parent)
    , m_source(source)
    , m_markRole(markRole)
{
    // Stored positions may name other records after a source reset, so they are dropped.
    connect(source, &QAbstractItemModel::modelReset, this, [this] { reset(true, {}); });
    m_lastCount = rowCount();
}

void RowSubsetModel::showRows(const QList<int>& rows)
{
    const int size = m_source ? m_source->rowCount() : 0;
    // Order and duplicates are kept: with 10 source rows, {5, 2, 99} becomes {5, 2}, and row 0
    // then reads source row 5.
    QList<int> kept;
    kept.reserve(rows.size());
    for (int row : rows) {
        if (row >= 0 && row < size)
            kept.append(row);
    }
    reset(false, kept);
}

void RowSubsetModel::setMarked(const QSet<QString>& marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), { MarkedRole });
}

void RowSubsetModel::showAll()
{
    if (!m_all)
        reset(true, {});
}

void RowSubsetModel::reset(bool all, const QList<int>& rows)
{
    beginResetModel();
    m_all = all;
    m_rows = rows;
    endResetModel();
    // If all rows are shown and the source shrinks from 50 to 20, rowCount is already 20 on entry;
    // only m_lastCount still holds 50.
    if (rowCount() != m_lastCount) {
        m_lastCount = rowCount();
        emit countChanged();
    }
}

int RowSubsetModel::sourceRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return m_all ? row : m_rows.at(row);
}

int RowSubsetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    return m_all ? m_source->rowCount() : int(m_rows.size());
}

QVariant RowSubsetModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // checkIndex passes only rows below rowCount, which is 0 without a source, so m_source is not
    // null here.
    const QModelIndex source = m_source->index(sourceRow(index.row()));
    if (role == MarkedRole)
        return !m_marked.isEmpty() && m_marked.contains(m_source->data(source, m_markRole).toString());
    return m_source->data(source, role);
}

QHash<int, QByteArray> RowSubsetModel::roleNames() const
{
    QHash<int, QByteArray> names = m_source ? m_source->roleNames() : QHash<int, QByteArray> {};
    names.insert(MarkedRole, QByteArrayLiteral("marked"));
    return names;
}
