#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class Screen;

// One navigation stack of the QML shell (the drawer's front stack, or a modal one). It owns its
// screens and their views, runs their life cycle and tells its QML StackView what to show; the
// StackView reports back when a transition has finished, which is when `didAppear` and
// `didDisappear` run.
class NavigationStack final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationStack)
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the shell")
    Q_MOC_INCLUDE("ui/Screen.h")

    Q_PROPERTY(Screen* top READ top NOTIFY changed FINAL)
    Q_PROPERTY(int depth READ depth NOTIFY changed FINAL)
    // The drawer's front stack: its root screen gets the menu button.
    Q_PROPERTY(bool front READ isFront CONSTANT FINAL)
    // A modal screen presented without a navigation stack shows no bar.
    Q_PROPERTY(bool hasBar READ hasBar CONSTANT FINAL)

public:
    using ViewMaker = std::function<QQuickItem*(Screen*)>;
    NavigationStack(bool front, bool hasBar, ViewMaker makeView, QObject* parent = nullptr);
    ~NavigationStack() override;

    [[nodiscard]] Screen* top() const;
    [[nodiscard]] int depth() const { return int(m_entries.size()); }
    [[nodiscard]] bool isFront() const { return m_front; }
    [[nodiscard]] bool hasBar() const { return m_hasBar; }
    [[nodiscard]] bool contains(const Screen* screen) const;
    [[nodiscard]] QQuickItem* viewOf(const Screen* screen) const;
    // True while a transition is running or its life-cycle calls are still due.
    [[nodiscard]] bool busy() const { return !m_toAppear.isEmpty() || !m_toDisappear.isEmpty(); }

    void push(std::unique_ptr<Screen> screen, bool animated);
    void pop(bool animated);
    // `screen` takes the place of `old` when it is on top (shown as a push shows it); otherwise
    // it is pushed.
    void replace(const Screen* old, std::unique_ptr<Screen> screen, bool animated);
    // Everything on the stack goes; `root` becomes its only screen, without animation.
    void reset(std::unique_ptr<Screen> root);
    // Something covers or uncovers the whole stack (a modal presentation, the stack going away).
    void coverTop();
    void uncoverTop();
    // The window's width (a change of width stands for a rotation). The screen on top gets its
    // `rotate` at once; any other screen gets it when it is next shown (pushed, made root, or
    // uncovered), if it was laid out for another width.
    void setWidth(double width);

    // From QML: the StackView exists (it then receives the current content), a transition
    // ended, the back button was pressed.
    Q_INVOKABLE void attached();
    Q_INVOKABLE void transitionFinished();
    Q_INVOKABLE void goBack();

signals:
    void changed();
    void pushView(QQuickItem* view, bool animated);
    void popView(bool animated);
    void resetView(QQuickItem* view);
    void replaceView(QQuickItem* view, bool animated);

private:
    struct Entry {
        std::unique_ptr<Screen> screen;
        QPointer<QQuickItem> view;
    };
    static void discard(Entry& entry);
    void finishPending();
    // The first half of a transition for a screen; the second half runs in transitionFinished.
    void startLeaving(Screen* screen);
    void startShowing(Screen* screen);
    QQuickItem* ensureView(Entry& entry);
    // The screen becomes the top entry, its showing started and its view made; gives the view.
    QQuickItem* putOnTop(std::unique_ptr<Screen> screen);
    void fitToWidth(Screen* screen) const;

    bool m_front;
    bool m_hasBar;
    ViewMaker m_makeView;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_leaving; // off the stack, destroyed once their transition ended
    QList<QPointer<Screen>> m_toAppear;
    QList<QPointer<Screen>> m_toDisappear;
    bool m_attached = false;
    double m_width = 0; // none known yet
};
