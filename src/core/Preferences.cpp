#include "core/Preferences.h"

#include "core/IdText.h"
#include "core/JsonFile.h"
#include "core/LogCategories.h"
#include "core/PreferenceKeys.h"

#include <QCborValue>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>

namespace {

const QString kYes = QStringLiteral("YES");
} // namespace

Preferences::Preferences(QString filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
{
    load();
}

QJsonValue Preferences::read(const QString& key) const
{
    // QJsonObject::value gives Undefined for a missing key, which is what "absent" reads as.
    return m_values.value(key);
}

QString Preferences::readString(const QString& key) const
{
    const QJsonValue value = read(key);
    return value.isString() ? value.toString() : QString();
}

QJsonObject Preferences::readObject(const QString& key) const
{
    const QJsonValue value = read(key);
    return value.isObject() ? value.toObject() : QJsonObject();
}

std::optional<QString> Preferences::readId(const QString& key) const
{
    return idText(read(key));
}

bool Preferences::isSet(const QString& key) const
{
    return m_values.contains(key);
}

void Preferences::write(const QString& key, const QJsonValue& value)
{
    apply({ { key, value } });
}

void Preferences::remove(const QString& key)
{
    apply({ { key, QJsonValue(QJsonValue::Undefined) } });
}

void Preferences::setFlag(const QString& key, bool present)
{
    if (!present) {
        remove(key);
        return;
    }
    // The values are the ones earlier versions wrote; readers only look at presence.
    if (key == PreferenceKeys::enableComments)
        write(key, true);
    else if (key == PreferenceKeys::showRuls)
        write(key, QStringLiteral("1"));
    else
        write(key, false);
}

void Preferences::apply(const std::vector<Change>& changes)
{
    QStringList keys;
    for (const Change& change : changes) {
        bool changedKey = false;
        if (change.value.isUndefined()) {
            changedKey = m_values.contains(change.key);
            m_values.remove(change.key);
        } else if (!identical(m_values.value(change.key), change.value)) {
            changedKey = true;
            m_values.insert(change.key, change.value);
        }
        if (changedKey && !keys.contains(change.key))
            keys.append(change.key);
    }
    // Every flush waits for the disk; a write that leaves the store as it was (a launch writing
    // the same flag again) has nothing to save and nothing to announce.
    if (keys.isEmpty())
        return;
    flush();
    emit changed(keys);
}

bool Preferences::identical(const QJsonValue& stored, const QJsonValue& value)
{
    // Compared as CBOR, where large integers compare exactly rather than as doubles, so a write
    // that changes only the last digits of a long id is still saved.
    return !stored.isUndefined() && QCborValue::fromJsonValue(stored) == QCborValue::fromJsonValue(value);
}

bool Preferences::signedIn() const
{
    return readString(PreferenceKeys::Login) == kYes;
}

bool Preferences::signedInWithAccountId() const
{
    return signedIn() && readId(PreferenceKeys::userid).has_value();
}

bool Preferences::serverSettingEquals(const QString& key, const QString& s) const
{
    return settingEquals(readObject(PreferenceKeys::settingsDic), key, s);
}

bool Preferences::settingEquals(const QJsonObject& settings, const QString& key, const QString& s)
{
    const QJsonValue value = settings.value(key);
    return value.isString() && value.toString() == s;
}

bool Preferences::alternativeLayout() const
{
    return serverSettingEquals(ServerSettingKeys::showPurchaseButtonForRigserUserOnly, QStringLiteral("1"));
}

QString Preferences::cmode() const
{
    return childrenMode() ? QStringLiteral("1") : QStringLiteral("0");
}

QString Preferences::hiddenMode() const
{
    return isSet(PreferenceKeys::hiddenMode) ? QStringLiteral("1") : QStringLiteral("0");
}

bool Preferences::lightPalette() const
{
    return isSet(PreferenceKeys::enableDarkMode);
}
bool Preferences::slideGestureEnabled() const
{
    return !isSet(PreferenceKeys::enableSlide);
}
bool Preferences::hidesImages() const
{
    return isSet(PreferenceKeys::hideImage);
}
bool Preferences::childrenMode() const
{
    return isSet(PreferenceKeys::enableChildrenMode);
}
bool Preferences::recordsSeen() const
{
    return !isSet(PreferenceKeys::enableSeen);
}
bool Preferences::loadsComments() const
{
    return isSet(PreferenceKeys::enableComments);
}
bool Preferences::commentRulesShown() const
{
    return isSet(PreferenceKeys::showRuls);
}

void Preferences::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        moveAside(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError)
        moveAside(
            QStringLiteral("is not valid JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset));
    else if (!document.isObject())
        moveAside(QStringLiteral("does not hold a JSON object"));
    else
        m_values = document.object();
}

void Preferences::moveAside(const QString& reason)
{
    // Keep the user's data for inspection or recovery; a name taken by an earlier
    // failure is not reused.
    const QString stem = m_filePath + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);

    if (QFile::rename(m_filePath, aside)) {
        qCWarning(lcPreferences).noquote()
            << "The preferences file" << m_filePath << reason << "- moved aside to" << aside
            << "and starting with an empty store";
        return;
    }
    m_writable = false;
    qCCritical(lcPreferences).noquote() << "The preferences file" << m_filePath << reason
                                        << "and could not be moved aside; changes will not be saved";
}

void Preferences::flush()
{
    if (!m_writable) {
        qCWarning(lcPreferences) << "Preferences not saved: the unreadable store file is still in place";
        return;
    }
    // Written to a temporary file and renamed over the old one, so a crash leaves either the
    // old or the new store on disk, never a torn one; only the user may read it (the account
    // session lives here).
    jsonFile::write(m_filePath, m_values);
}
