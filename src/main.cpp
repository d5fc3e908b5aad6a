#include "app/Application.h"
#include "app/startup/AllocatorTuning.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

// The three QML modules are linked in statically.
Q_IMPORT_QML_PLUGIN(TavloraServicesPlugin)
Q_IMPORT_QML_PLUGIN(TavloraUiPlugin)
Q_IMPORT_QML_PLUGIN(TavloraScreensPlugin)

int main(int argc, char* argv[])
{
    tuneAllocator();
    if (Application::wantsNoWindow(argc, argv)) {
        // No display is needed or asked for.
        QCoreApplication app(argc, argv);
        Application tavlora;
        return tavlora.run(app);
    }
    Application::prepareEnvironment(argc, argv);
    QGuiApplication app(argc, argv);
    Application tavlora;
    return tavlora.run(app);
}
