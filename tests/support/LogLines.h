#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <utility>

// The log's lines a test looks for, caught while this lives: each line `matches` accepts is kept,
// and every line still goes on to the handler installed before, which is back when this goes,
// whatever way the test ends. Several may live at once (a fixture's and a test's own), made and
// gone in nested order: each sees every line. Lines may come from any thread.
class LogLines final {
public:
    using Match = std::function<bool(QtMsgType type, const QMessageLogContext& context, const QString& text)>;

    explicit LogLines(Match matches)
        : m_matches(std::move(matches))
        , m_outer(s_current)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_current = m_outer;
    }
    Q_DISABLE_COPY_MOVE(LogLines)

    [[nodiscard]] QStringList lines() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    [[nodiscard]] qsizetype count() const { return lines().size(); }
    // The lines caught so far, which are forgotten here.
    [[nodiscard]] QStringList take()
    {
        const QMutexLocker lock(&m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (LogLines* innermost = s_current)
            innermost->receive(type, context, text);
    }

    void receive(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (m_matches(type, context, text)) {
            const QMutexLocker lock(&m_mutex);
            m_lines.append(text);
        }
        // The handler installed before this one is the outer one's own when there is one.
        if (m_outer)
            m_outer->receive(type, context, text);
        else if (m_previous)
            m_previous(type, context, text);
    }

    static inline LogLines* s_current = nullptr;
    Match m_matches;
    LogLines* m_outer;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
