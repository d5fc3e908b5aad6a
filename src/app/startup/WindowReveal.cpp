/*
 * Keeps the moment to show and the window to show apart: reveal() sets m_due, attach() stores
 * m_window, and whichever comes second calls show(). Shell signals reach reveal() through a queued
 * call, while the grace timer calls it directly. The first reveal stops the timer and drops the
 * shell's connections.
 */
#include "app/startup/WindowReveal.h"

#include "ui/JsonListModel.h"
#include "ui/QmlShell.h"

WindowReveal::WindowReveal(QmlShell* shell, std::chrono::milliseconds grace, QObject* parent)
    : QObject(parent)
    , m_shell(shell)
{
    m_grace.setSingleShot(true);
    connect(&m_grace, &QTimer::timeout, this, &WindowReveal::reveal);
    m_grace.start(grace);
    connect(shell, &QmlShell::progressChanged, this, &WindowReveal::progressChanged);
    for (auto needsUser : { &QmlShell::menuOpenChanged, &QmlShell::modalsChanged })
        connect(shell, needsUser, this, &WindowReveal::revealSoon);
    connect(shell->alertDialog(), &ShellDialog::changed, this, &WindowReveal::revealSoon);
    connect(shell->sheetDialog(), &ShellDialog::changed, this, &WindowReveal::revealSoon);
    connect(shell->banners(), &JsonListModel::countChanged, this, &WindowReveal::revealSoon);
}

void WindowReveal::attach(QWindow* window)
{
    m_window = window;
    if (m_due && m_window)
        show();
}

void WindowReveal::progressChanged()
{
    if (!m_shell)
        return;
    // Progress reported as hidden before it was ever visible does not count; the wait ends on
    // visible, then hidden.
    if (m_shell->progressVisible())
        m_waited = true;
    else if (m_waited)
        revealSoon();
}

void WindowReveal::revealSoon()
{
    QMetaObject::invokeMethod(this, &WindowReveal::reveal, Qt::QueuedConnection);
}

void WindowReveal::reveal()
{
    // Several reveals may already be queued; the first sets m_due and the rest return here.
    if (std::exchange(m_due, true))
        return;
    m_grace.stop();
    if (m_window)
        show();
    disconnect(m_shell, nullptr, this, nullptr);
}

void WindowReveal::show()
{
    // Not QWindow::show, which makes a window normal again: one restored maximised stays so.
    m_window->setVisible(true);
}
