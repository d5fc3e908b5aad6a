#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>

class QmlShell;

// Shows the window once its first screen has something to show, so that the first frame a user
// sees holds the screen's content instead of an empty screen repainted a moment later: when the
// first wait for an answer ends (with the answer or a failure), when the shell needs the user
// (an alert, a sheet, a banner, the menu), or at the latest after the grace period.
//
// It watches the shell from before the window exists: the first screen may ask, and even be
// answered, while the window's QML is still being read. A reveal that comes first is carried out
// when the window is attached.
class WindowReveal final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowReveal)

public:
    WindowReveal(QmlShell* shell, std::chrono::milliseconds grace, QObject* parent = nullptr);

    // The window to show; shown at once if the moment has already come.
    void attach(QWindow* window);

private:
    void progressChanged();
    // Queued: the answer that ended the wait is applied before the window is drawn.
    void revealSoon();
    void reveal();
    void show();

    QPointer<QWindow> m_window;
    QPointer<QmlShell> m_shell;
    QTimer m_grace;
    bool m_waited = false;
    bool m_due = false;
};
