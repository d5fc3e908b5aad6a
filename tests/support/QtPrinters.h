#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

// Readable gtest failure messages for Qt values (gtest would print their bytes).
inline void PrintTo(const QString& value, std::ostream* out)
{
    *out << '"' << value.toStdString() << '"';
}
inline void PrintTo(const QStringList& value, std::ostream* out)
{
    *out << '[';
    for (qsizetype i = 0; i < value.size(); ++i)
        *out << (i ? ", " : "") << '"' << value.at(i).toStdString() << '"';
    *out << ']';
}
inline void PrintTo(const QVariant& value, std::ostream* out)
{
    *out << value.toString().toStdString();
}
