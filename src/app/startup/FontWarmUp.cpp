/*
 * Lists font families on a thread that the destructor joins.
 */
#include "app/startup/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

FontWarmUp::FontWarmUp()
    : m_thread([] { (void)QFontDatabase::families(); })
{
}

FontWarmUp::~FontWarmUp()
{
    m_thread.join();
}
