#include "platform/DesktopPushService.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPush, "tavlora.push")
}

void DesktopPushService::registerForNotifications()
{
    m_registered = true;
    qCDebug(lcPush) << "No push service on this platform; notifications will not arrive";
}
