#include "app/startup/StartUpWarmUp.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QStringList>

StartUpWarmUp::StartUpWarmUp()
    : m_thread([] {
        // The fonts first: the window's first text needs them before its first picture.
        (void)QFontDatabase::families();
        (void)QImageReader::supportedImageFormats();
    })
{
}

StartUpWarmUp::~StartUpWarmUp()
{
    m_thread.join();
}
