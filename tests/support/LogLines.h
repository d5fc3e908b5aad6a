#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The log's lines a test looks for, caught while this lives (one at a time): each line `matches`
// accepts is kept, and every line still goes on to the handler installed before, which is back
// when this goes, whatever way the test ends. Lines may come from any thread.
class LogLines final {
public:
    using Match = std::function<bool(QtMsgType type, const QMessageLogContext& context, const QString& text)>;

    explicit LogLines(Match matches)
        : m_matches(std::move(matches))
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    Q_DISABLE_COPY_MOVE(LogLines)

    [[nodiscard]] QStringList lines() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    [[nodiscard]] qsizetype count() const { return lines().size(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        LogLines* self = s_current;
        if (!self)
            return;
        if (self->m_matches(type, context, text)) {
            const QMutexLocker lock(&self->m_mutex);
            self->m_lines.append(text);
        }
        if (self->m_previous)
            self->m_previous(type, context, text);
    }

    static inline LogLines* s_current = nullptr;
    Match m_matches;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
