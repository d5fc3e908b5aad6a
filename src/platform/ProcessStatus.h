#pragma once

#include <QByteArray>
#include <QtGlobal>

// A field of this process's /proc/self/status ("VmRSS:	  51234 kB"), its first number, or -1
// where the system does not tell. The start-up figures and the soak run read their memory and
// thread counts through it.
[[nodiscard]] qint64 processStatusField(const QByteArray& name);
