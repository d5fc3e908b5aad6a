/*
 * Discards both listings, since only the loading they cause matters; the destructor waits for the
 * thread.
 */
#include "app/startup/StartUpWarmUp.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QStringList>

StartUpWarmUp::StartUpWarmUp()
    : m_thread([] {
        (void)QFontDatabase::families();
        (void)QImageReader::supportedImageFormats();
    })
{
}

StartUpWarmUp::~StartUpWarmUp()
{
    m_thread.join();
}
