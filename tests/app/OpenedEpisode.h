#pragma once

#include "RecordingShell.h"

#include <QString>
#include <QVariantMap>

// The inputs of the episode screen a presentation opened, as text, for one comparison: the
// screen identifier, then epID, animeID, animeName and epName.
inline QStringList openedEpisode(const RecordingShell::Presentation& opened)
{
    QStringList seen { opened.identifier };
    for (const char* input : { "epID", "animeID", "animeName", "epName" })
        seen.append(opened.inputs.value(QString::fromLatin1(input)).toString());
    return seen;
}
