#pragma once

#include <QObject>
#include <QString>

#include <memory>

class AppServices;
class DesktopIntegration;
class QCoreApplication;

// The client's wiring: reads the options, creates the services and the screen context, runs
// the delegate's start-up and shows the shell with the home feed in front. With `--tour DIR` it
// walks the screenshot tour instead of waiting for the user. One client runs per data folder: a
// later start hands its links or notification over and ends. `--check-new` looks for new
// episodes without a window (main() makes a plain QCoreApplication for it).
class Application final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    // Before the QGuiApplication exists: a tour without a display runs offscreen.
    static void prepareEnvironment(int argc, char** argv);

    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    // Whether the arguments ask for the check without a window.
    [[nodiscard]] static bool wantsNoWindow(int argc, char** argv);

    // Runs the client to the end; the process exit code. `app` is a QGuiApplication unless
    // wantsNoWindow().
    int run(QCoreApplication& app);

private:
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<DesktopIntegration> m_desktop;
};
