#pragma once

#include <QtGlobal>

#include <thread>

// Reads, on a helper thread while start-up goes on, what the window's first frame would
// otherwise wait for on the main thread: the installed fonts (fontconfig parses its configuration
// and lists every font) and the image format plugins (Qt Quick's first picture loads each of
// them to learn the formats it can read). Both are shared across threads under Qt's own locks: the
// main thread finds them ready, or waits for the rest of work it would have had to do itself.
class StartUpWarmUp final {
    Q_DISABLE_COPY_MOVE(StartUpWarmUp)

public:
    // Needs the QGuiApplication; must not outlive it.
    StartUpWarmUp();
    ~StartUpWarmUp();

private:
    std::thread m_thread;
};
