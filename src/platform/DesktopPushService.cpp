/*
 * Notes that registration was requested and logs that no notifications will arrive.
 */
#include "platform/DesktopPushService.h"

#include "core/LogCategories.h"

void DesktopPushService::registerForNotifications()
{
    m_registered = true;
    qCDebug(lcPush) << "No push service on this platform; notifications will not arrive";
}
