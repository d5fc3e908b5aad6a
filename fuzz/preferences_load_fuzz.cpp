// Fuzzes the preferences store's loader with arbitrary bytes as the store file. Loading never
// crashes; a file holding a JSON object is loaded as it is and left in place; anything else is
// moved aside byte for byte, the store starts empty and the next write is saved.
#include "core/PreferenceKeys.h"
#include "core/Preferences.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Removed when the process exits normally; after a crash it stays beside the crash input.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("tavlora.*=false")); // one line per input otherwise
    check(folder().isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QDir dir(folder().path());
    for (const QString& name : dir.entryList(QDir::Files))
        check(dir.remove(name));
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const bool loadable = error.error == QJsonParseError::NoError && document.isObject();
    {
        const Preferences preferences(path);
        const QStringList aside
            = dir.entryList({ QStringLiteral("preferences.json.corrupt-*") }, QDir::Files);
        if (loadable) {
            check(aside.isEmpty() && contentsOf(path) == bytes);
            const QJsonObject values = document.object();
            for (auto it = values.begin(); it != values.end(); ++it)
                check(preferences.isSet(it.key()) && preferences.read(it.key()) == it.value());
        } else {
            check(!QFile::exists(path) && aside.size() == 1
                && contentsOf(dir.filePath(aside.front())) == bytes);
            check(!preferences.isSet(PreferenceKeys::Login));
        }
        // Every derived reading copes with whatever kinds the file held.
        (void)preferences.signedIn();
        (void)preferences.signedInWithAccountId();
        (void)preferences.alternativeLayout();
        (void)preferences.cmode();
        (void)preferences.hiddenMode();
        (void)preferences.readObject(PreferenceKeys::settingsDic);
        (void)preferences.readString(PreferenceKeys::userid);
    }
    if (!loadable) { // the store moved aside is replaced by the next write
        Preferences(path).write(PreferenceKeys::Login, QStringLiteral("YES"));
        check(Preferences(path).signedIn());
    }
    return 0;
}
