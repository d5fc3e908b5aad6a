#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The per-installation key-value store. Values keep their JSON kind. Every write or removal
// is flushed to disk at once (atomically); a group of changes is flushed once, and a write or
// removal that changes nothing is not flushed at all.
// Key names are in PreferenceKeys.h.
class Preferences final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Preferences)

public:
    // `filePath` is the JSON file that backs the store; it is created on the first flush.
    // A file that cannot be read or parsed is moved aside (never overwritten) and the store
    // starts empty.
    explicit Preferences(QString filePath, QObject* parent = nullptr);

    // The stored value, or an undefined QJsonValue when the key is absent.
    [[nodiscard]] QJsonValue read(const QString& key) const;
    // The value when it is a JSON string, else an empty string.
    [[nodiscard]] QString readString(const QString& key) const;
    // The value when it is a JSON object, else an empty object.
    [[nodiscard]] QJsonObject readObject(const QString& key) const;
    // An account value (`userid`, `uniqid`) as the servers are sent it: text as stored, a whole
    // number in decimal; any other kind reads as absent (IdText.h).
    [[nodiscard]] std::optional<QString> readId(const QString& key) const;
    // "set": the key is present, whatever its value.
    [[nodiscard]] bool isSet(const QString& key) const;

    // Writing an undefined value removes the key.
    void write(const QString& key, const QJsonValue& value);
    void remove(const QString& key);
    // A presence flag: present writes the flag's value (true for `enableComments`, "1" for
    // `showRuls`, false for the others; no reader looks at it), absent removes the key.
    void setFlag(const QString& key, bool present);

    // Several writes and removals flushed once (sign-in, sign-out, the list hand-off).
    struct Change {
        QString key;
        QJsonValue value; // undefined means: remove the key
    };
    void apply(const std::vector<Change>& changes);

    // "signed in": `Login` equals the string "YES".
    [[nodiscard]] bool signedIn() const;
    // "signed in with an account id": signed in and `userid` readable as an id.
    [[nodiscard]] bool signedInWithAccountId() const;
    // A server setting equals S when `settingsDic` is an object holding `key` with the string S
    // (a number, even 1 for "1", does not).
    [[nodiscard]] bool serverSettingEquals(const QString& key, const QString& s) const;
    // The same test on a copy of the settings a screen took when it loaded.
    [[nodiscard]] static bool settingEquals(const QJsonObject& settings, const QString& key, const QString& s);
    // The alternative layout: the server setting `showPurchaseButtonForRigserUserOnly` is "1".
    [[nodiscard]] bool alternativeLayout() const;
    // Derived request values: "1" or "0".
    [[nodiscard]] QString cmode() const;
    [[nodiscard]] QString hiddenMode() const;
    // `enableDarkMode` present means the light palette.
    [[nodiscard]] bool lightPalette() const;
    // The other presence flags, each named after what it means.
    [[nodiscard]] bool slideGestureEnabled() const; // `enableSlide` absent
    [[nodiscard]] bool hidesImages() const; // `hideImage` present
    [[nodiscard]] bool childrenMode() const; // `enableChildrenMode` present
    [[nodiscard]] bool recordsSeen() const; // `enableSeen` absent
    [[nodiscard]] bool loadsComments() const; // `enableComments` present
    [[nodiscard]] bool commentRulesShown() const; // `showRuls` present

    [[nodiscard]] QString filePath() const { return m_filePath; }

signals:
    // Emitted after every flushed change, with the keys that changed.
    void changed(const QStringList& keys);

private:
    // The same JSON kind and value, the same members for objects and arrays.
    [[nodiscard]] static bool identical(const QJsonValue& stored, const QJsonValue& value);
    void flush();
    void load();
    void moveAside(const QString& reason);

    QString m_filePath;
    QJsonObject m_values;
    // False when an unreadable store could not be moved aside: writing would destroy it.
    bool m_writable = true;
};
