#include "ui/WindowKeys.h"

#include "ui/QmlShell.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

WindowKeys* WindowKeys::attach(QmlShell& shell, QQuickWindow* window)
{
    return window ? new WindowKeys(shell, window) : nullptr;
}

WindowKeys::WindowKeys(QmlShell& shell, QQuickWindow* window)
    : QObject(window)
    , m_shell(&shell)
{
    // The shortcuts with a modifier come first, whatever has the focus (the side menu, a popup
    // and a text field would keep them); Escape last, after every item had its turn.
    window->installEventFilter(this);
    m_root = window->contentItem();
    m_root->installEventFilter(this);
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_shell)
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const bool handled = watched == m_root
        ? key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier && escape()
        : shortcut(key);
    if (handled)
        event->accept();
    return handled;
}

bool WindowKeys::shortcut(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Right && modifiers == Qt::AltModifier)
        return back();
    if (key.key() == Qt::Key_F && modifiers == Qt::ControlModifier)
        return search();
    if (key.key() == Qt::Key_M && modifiers == Qt::ControlModifier)
        return menu();
    return false;
}

bool WindowKeys::escape()
{
    QmlShell& shell = *m_shell;
    for (ShellDialog* dialog : { shell.alertDialog(), shell.sheetDialog() }) {
        if (!dialog->shown())
            continue;
        // A sheet always closes (with its cancel action, if any), as a tap outside it does; an
        // alert without a way out keeps Escape from reaching the screen under it.
        if (dialog == shell.sheetDialog())
            shell.answerSheet(dialog->cancelAction());
        else if (const int action = dialog->escapeAction(); action >= 0)
            shell.answerAlert(action, dialog->fieldTexts());
        return true;
    }
    if (shell.videoPlaying()) {
        shell.closeVideo();
        return true;
    }
    if (shell.menuOpen()) {
        shell.closeMenu(true);
        return true;
    }
    // Writing ends first, and a second Escape goes back: one key does not throw a draft away.
    auto* root = qobject_cast<QQuickItem*>(m_root);
    QQuickItem* focus = root && root->window() ? root->window()->activeFocusItem() : nullptr;
    if (focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"))) {
        focus->setFocus(false);
        return true;
    }
    return shell.goBack();
}

bool WindowKeys::back()
{
    if (covered() || m_shell->menuOpen())
        return false;
    return m_shell->goBack();
}

bool WindowKeys::search()
{
    if (covered())
        return false;
    QmlShell& shell = *m_shell;
    QQuickItem* view = shell.viewOnDisplay();
    if (!view || !view->property("searchable").toBool())
        return false;
    shell.closeMenu(true);
    return QMetaObject::invokeMethod(view, "searchRequested");
}

bool WindowKeys::menu()
{
    // The menu belongs to the front screens: not over a modal screen, a dialog or the player.
    if (!m_shell->modals().isEmpty() || covered())
        return false;
    m_shell->toggleMenu(true);
    return true;
}

bool WindowKeys::covered() const
{
    return m_shell->alertDialog()->shown() || m_shell->sheetDialog()->shown() || m_shell->videoPlaying();
}
