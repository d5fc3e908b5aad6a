#include "platform/RuntimeLibrary.h"

RuntimeLibrary::RuntimeLibrary(const char* variable, const char* fallback)
{
    const QString named = qEnvironmentVariable(variable);
    m_library.setFileName(named.isEmpty() ? QString::fromLatin1(fallback) : named);
    // Bound at once, and kept to itself: its symbols are reached only through the caller's table.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

bool RuntimeLibrary::open()
{
    if (m_library.load())
        return true;
    m_failure = m_library.errorString();
    return false;
}
