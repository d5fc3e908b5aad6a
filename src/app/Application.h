#pragma once

#include <QObject>
#include <QString>

#include <memory>

class AppServices;
class QGuiApplication;

// The client's wiring: reads the options, creates the services and the screen context, runs
// the delegate's start-up and shows the shell with the home feed in front. With `--tour DIR` it
// walks the screenshot tour instead of waiting for the user.
class Application final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    // Before the QGuiApplication exists: a tour without a display runs offscreen.
    static void prepareEnvironment(int argc, char** argv);

    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    // Runs the client to the end; the process exit code.
    int run(QGuiApplication& app);

private:
    std::unique_ptr<AppServices> m_services;
};
