#include "app/Application.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TavloraPlugin)

int main(int argc, char* argv[])
{
    Application::prepareEnvironment(argc, argv);
    QGuiApplication app(argc, argv);
    Application tavlora;
    return tavlora.run(app);
}
