#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QmlShell;
class QQuickWindow;

// The window's own keys, for what no item on display took: Escape closes the open alert or sheet
// (with the action that cancels it), the side menu or the player, ends the writing in a text
// field, and otherwise goes back;
// Alt+Right goes back (the reader's back in a right-to-left interface); Ctrl+F starts the search
// of the screen on display where it has one; Ctrl+M opens or closes the side menu. Tab and
// Shift+Tab are Qt Quick's own focus chain.
//
// The shortcuts with a modifier are taken before any item sees them; Escape is watched at the
// window's root item, which it reaches only when the items with the focus (a text field, the
// player, a popup that closes on it) left it alone.
class WindowKeys final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowKeys)

public:
    // Goes with the window.
    static WindowKeys* attach(QmlShell& shell, QQuickWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowKeys(QmlShell& shell, QQuickWindow* window);
    // What a key did; false when it was not one of these or nothing could take it.
    bool shortcut(const QKeyEvent& key);
    bool escape();
    bool back();
    bool search();
    bool menu();
    // A dialog, a sheet or the player is over the screens.
    [[nodiscard]] bool covered() const;

    QPointer<QmlShell> m_shell;
    QPointer<QObject> m_root;
};
