#pragma once

#include <QtGlobal>

#include <thread>

// Reads the installed fonts on a helper thread while start-up goes on. The first text the window
// lays out would otherwise wait on the main thread for fontconfig to parse its configuration and
// list every installed font. The font database is thread-safe: the main thread finds it filled,
// or waits for the rest of a reading it would have had to do itself.
class FontWarmUp final {
    Q_DISABLE_COPY_MOVE(FontWarmUp)

public:
    // Needs the QGuiApplication; must not outlive it.
    FontWarmUp();
    ~FontWarmUp();

private:
    std::thread m_thread;
};
