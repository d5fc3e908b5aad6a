#include "ui/NavigationStack.h"

#include "ui/Screen.h"

#include <QQuickItem>

NavigationStack::NavigationStack(bool front, bool hasBar, ViewMaker makeView, QObject* parent)
    : QObject(parent)
    , m_front(front)
    , m_hasBar(hasBar)
    , m_makeView(std::move(makeView))
{
}

NavigationStack::~NavigationStack()
{
    // Nothing of ours is running now: delete at once, views before their controllers.
    for (std::vector<Entry>* entries : { &m_leaving, &m_entries }) {
        for (Entry& entry : *entries) {
            delete entry.view.data();
            entry.screen.reset();
        }
    }
}

void NavigationStack::discard(Entry& entry)
{
    // The view goes first: its bindings read the controller. Both are deleted later because the
    // request to remove them may come from inside one of the view's own handlers.
    if (entry.view) {
        entry.view->setParentItem(nullptr);
        entry.view->deleteLater();
    }
    if (entry.screen)
        entry.screen.release()->deleteLater();
}

Screen* NavigationStack::top() const
{
    return m_entries.empty() ? nullptr : m_entries.back().screen.get();
}

bool NavigationStack::contains(const Screen* screen) const
{
    return std::any_of(
        m_entries.begin(), m_entries.end(), [screen](const Entry& e) { return e.screen.get() == screen; });
}

QQuickItem* NavigationStack::viewOf(const Screen* screen) const
{
    for (const Entry& entry : m_entries) {
        if (entry.screen.get() == screen)
            return entry.view;
    }
    return nullptr;
}

QQuickItem* NavigationStack::ensureView(Entry& entry)
{
    if (!entry.view && m_makeView)
        entry.view = m_makeView(entry.screen.get());
    return entry.view;
}

void NavigationStack::finishPending()
{
    // A transition still under way ends here: its screens get their calls before the next
    // transition's, so that a screen covered again at once does not end up "on display".
    if (busy())
        transitionFinished();
}

void NavigationStack::startLeaving(Screen* screen)
{
    if (!screen)
        return;
    screen->willDisappear();
    m_toDisappear.append(screen);
}

void NavigationStack::startShowing(Screen* screen)
{
    screen->willAppear();
    fitToWidth(screen);
    m_toAppear.append(screen);
}

QQuickItem* NavigationStack::putOnTop(std::unique_ptr<Screen> screen)
{
    startShowing(screen.get());
    m_entries.push_back(Entry { std::move(screen), nullptr });
    QQuickItem* view = ensureView(m_entries.back());
    emit changed();
    return view;
}

void NavigationStack::push(std::unique_ptr<Screen> screen, bool animated)
{
    if (!screen)
        return;
    finishPending();
    startLeaving(top());
    QQuickItem* view = putOnTop(std::move(screen));
    if (m_attached)
        emit pushView(view, animated);
    else
        transitionFinished();
}

void NavigationStack::pop(bool animated)
{
    if (m_entries.size() < 2)
        return;
    finishPending();
    startLeaving(top());
    m_leaving.push_back(std::move(m_entries.back()));
    m_entries.pop_back();
    startShowing(top());
    emit changed();
    if (m_attached)
        emit popView(animated);
    else
        transitionFinished();
}

void NavigationStack::replace(const Screen* old, std::unique_ptr<Screen> screen, bool animated)
{
    if (!screen)
        return;
    if (!old || top() != old) {
        push(std::move(screen), animated);
        return;
    }
    finishPending();
    startLeaving(top());
    m_leaving.push_back(std::move(m_entries.back()));
    m_entries.pop_back();
    QQuickItem* view = putOnTop(std::move(screen));
    if (m_attached)
        emit replaceView(view, animated);
    else
        transitionFinished();
}

void NavigationStack::reset(std::unique_ptr<Screen> root)
{
    if (!root)
        return;
    finishPending();
    startLeaving(top());
    for (Entry& entry : m_entries)
        m_leaving.push_back(std::move(entry));
    m_entries.clear();
    QQuickItem* view = putOnTop(std::move(root));
    if (m_attached)
        emit resetView(view);
    else
        transitionFinished();
}

void NavigationStack::coverTop()
{
    if (Screen* screen = top()) {
        screen->willDisappear();
        screen->didDisappear();
    }
}

void NavigationStack::uncoverTop()
{
    if (Screen* screen = top()) {
        screen->willAppear();
        fitToWidth(screen);
        screen->didAppear();
    }
}

void NavigationStack::setWidth(double width)
{
    m_width = width;
    if (Screen* screen = top())
        fitToWidth(screen);
}

void NavigationStack::fitToWidth(Screen* screen) const
{
    // After `willAppear`, so the screen has loaded; before its view is made or shown, so the view
    // is laid out for the width from its first frame.
    if (m_width > 0 && screen->width() != m_width)
        screen->rotate(m_width);
}

void NavigationStack::attached()
{
    m_attached = true;
    if (m_entries.empty())
        return;
    emit resetView(ensureView(m_entries.front()));
    for (size_t i = 1; i < m_entries.size(); ++i)
        emit pushView(ensureView(m_entries[i]), false);
}

void NavigationStack::transitionFinished()
{
    // Taken first: a life-cycle hook may start the next transition.
    const QList<QPointer<Screen>> disappeared = std::exchange(m_toDisappear, {});
    const QList<QPointer<Screen>> appeared = std::exchange(m_toAppear, {});
    std::vector<Entry> leaving = std::exchange(m_leaving, {});
    for (const QPointer<Screen>& screen : disappeared) {
        if (screen)
            screen->didDisappear();
    }
    for (Entry& entry : leaving)
        discard(entry);
    for (const QPointer<Screen>& screen : appeared) {
        if (screen && contains(screen))
            screen->didAppear();
    }
}

void NavigationStack::goBack()
{
    pop(true);
}
