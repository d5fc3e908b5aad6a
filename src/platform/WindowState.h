#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <optional>

class QWindow;

// The main window's size, place and maximised state, kept across starts in a small JSON file of
// its own (`window.json` in the data folder, apart from the preferences store). `restore` runs
// before the window is first shown: the saved state, kept on a screen that still exists, or on
// the first start a size that fits the screen, centred. From then on every change is written
// shortly after it happens (and at the latest when the window goes), atomically.
class WindowState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowState)

public:
    struct Saved {
        QRect normal; // the window's geometry when neither maximised nor full screen
        bool maximized = false;
        friend bool operator==(const Saved&, const Saved&) = default;
    };

    // The window follows its saved state; the state is owned by (and goes with) the window.
    static WindowState* attach(QWindow* window, const QString& filePath);
    ~WindowState() override;

    // What the file holds, if it holds a usable state.
    [[nodiscard]] static std::optional<Saved> read(const QString& filePath);
    // The place for a window of `designed` size on the first start: as large as designed, at
    // most nine tenths of the screen's free area, centred in it.
    [[nodiscard]] static QRect firstPlacement(QSize designed, const QRect& available);
    // A saved geometry brought onto the screens there are now: unchanged when enough of it
    // shows on one of them, otherwise shrunk to fit and centred on the first.
    [[nodiscard]] static QRect keptOnScreen(const QRect& saved, const QList<QRect>& available);

    // Writes now what is not written yet.
    void flush();

private:
    WindowState(QWindow* window, const QString& filePath);
    void restore();
    void follow();

    QPointer<QWindow> m_window;
    QString m_filePath;
    Saved m_state;
    bool m_dirty = false;
    QTimer m_writeSoon;
};
