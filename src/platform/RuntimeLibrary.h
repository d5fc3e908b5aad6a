#pragma once

#include <QLibrary>
#include <QString>

// A shared library opened when first needed instead of linked, so that what it needs is mapped
// only by a run that uses it. Its functions are looked up all or none by the caller's table; it is
// never unloaded (threads it started may call into it until the program ends).
class RuntimeLibrary final {
public:
    // The file is `fallback` unless the environment variable `variable` names another (a path, or
    // a name for the dynamic loader): the tests point it at a missing or a wrong library.
    RuntimeLibrary(const char* variable, const char* fallback);

    // Opens the file with every symbol bound at once; false, with `failure` saying why, when it
    // cannot be opened.
    bool open();
    // Looks `symbol` up into `function`. After the first miss every later call fails too, so a
    // chain of lookups stops at the first hole and `failure` names it.
    template <class Function> bool resolve(const char* symbol, Function& function)
    {
        if (!m_failure.isEmpty())
            return false;
        function = reinterpret_cast<Function>(m_library.resolve(symbol));
        if (!function)
            m_failure = m_library.fileName() + QStringLiteral(" lacks ") + QLatin1String(symbol);
        return function != nullptr;
    }

    [[nodiscard]] QString failure() const { return m_failure; }

private:
    QLibrary m_library;
    QString m_failure;
};
