/*
 * Exercises a preference store kept in one JSON file: value kinds, flags expressed by a key's
 * presence, grouped writes, change signals, damaged files and sudden death of the writer. Most
 * tests write through one Preferences object and read through a newly built one on the same path,
 * which proves that the data reached the disk and not just memory. Writing an undefined value
 * removes a key. The last test forks a writing process, kills it repeatedly and inspects what is
 * left on disk after each kill.
 */
#include "core/Preferences.h"
#include "core/PreferenceKeys.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <iostream>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary folder, removed with the fixture. Several Preferences objects
// within a test share the path and so meet only through the file.
class PreferencesTest : public ::testing::Test {
protected:
    [[nodiscard]] QString path() const { return m_dir.filePath(QStringLiteral("preferences.json")); }
    // Lists the copies of damaged stores set beside the original. Tests compare this list before
    // and after, or require it to be empty.
    [[nodiscard]] QStringList asideFiles() const
    {
        return QDir(m_dir.path()).entryList({ QStringLiteral("preferences.json.corrupt-*") }, QDir::Files);
    }
    // Goes around Preferences to plant contents it would not write itself. The ASSERT leaves only
    // this helper, not the calling test.
    void writeRaw(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

TEST_F(PreferencesTest, ValuesKeepTheirKindAcrossRestarts)
{
    // Mixes a fraction, a nested object and Arabic text, so that a round trip also covers nesting
    // and text outside ASCII.
    const QJsonObject settings { { QStringLiteral("version"), 6.4 },
        { QStringLiteral("message"),
            QJsonObject {
                { QStringLiteral("id"), 7 }, { QStringLiteral("title"), QStringLiteral("عنوان") } } } };
    const std::vector<std::pair<QString, QJsonValue>> cases {
        { QStringLiteral("string"), QStringLiteral("5") },
        { QStringLiteral("number"), 5 },
        { QStringLiteral("large id"), qint64(9007199254740993) }, // beyond a double's exact range
        { QStringLiteral("fraction"), 1700000000.123456 },
        { QStringLiteral("false"), false },
        { QStringLiteral("null"), QJsonValue::Null },
        { QStringLiteral("dictionary"), settings },
        { QStringLiteral("array"), QJsonArray { 1, QStringLiteral("2") } },
    };
    {
        // The writer is destroyed at the end of this block, before the file is read back, as it
        // would be across a restart.
        Preferences preferences(path());
        for (const auto& [key, value] : cases)
            preferences.write(key, value);
    }
    const Preferences reloaded(path());
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(reloaded.isSet(key));
        // The kind is compared as well as the value, so the text "5" may not come back as the
        // number 5.
        EXPECT_EQ(reloaded.read(key).type(), value.type());
        EXPECT_EQ(reloaded.read(key), value);
    }
    // As a double this id would round to 9007199254740992, so getting the exact number back shows
    // that it was kept as an integer throughout.
    EXPECT_EQ(reloaded.read(QStringLiteral("large id")).toInteger(), 9007199254740993);
    EXPECT_EQ(reloaded.readString(QStringLiteral("number")), QString()); // a number is not a string
    EXPECT_TRUE(reloaded.read(QStringLiteral("never written")).isUndefined());
}

// Turning a flag on writes a value chosen by its key, and turning it off removes the key. What
// presence means differs by key: without enableSlide the slide gesture works, and with it,
// although the stored value is false, the gesture is off.
TEST_F(PreferencesTest, PresenceFlagsMeanWhatTheirPresenceSays)
{
    struct Case {
        QLatin1String key;
        std::function<bool(const Preferences&)> test; // the meaning a reader relies on
        // The reader's result with the key missing; with the key present it must be the opposite.
        bool whenAbsent;
        // What setFlag(key, true) must store. It is false for most keys, true for enableComments
        // and the text "1" for showRuls.
        QJsonValue writtenValue;
    };
    const std::vector<Case> cases {
        { PreferenceKeys::enableDarkMode, &Preferences::lightPalette, false, false },
        { PreferenceKeys::enableSlide, &Preferences::slideGestureEnabled, true, false },
        { PreferenceKeys::hideImage, &Preferences::hidesImages, false, false },
        { PreferenceKeys::enableChildrenMode,
            [](const Preferences& p) { return p.cmode() == QLatin1String("1"); }, false, false },
        { PreferenceKeys::hiddenMode,
            [](const Preferences& p) { return p.hiddenMode() == QLatin1String("1"); }, false, false },
        { PreferenceKeys::enableSeen, &Preferences::recordsSeen, true, false },
        { PreferenceKeys::enableComments, &Preferences::loadsComments, false, true },
        { PreferenceKeys::showRuls, &Preferences::commentRulesShown, false, QStringLiteral("1") },
    };
    // One object serves the whole table, so each case has to end with its key removed again.
    Preferences preferences(path());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key.data()));
        // Checks the meaning on an untouched key first, then after setting and after clearing it.
        // The two later checks go through a new object that reads the file.
        EXPECT_EQ(c.test(preferences), c.whenAbsent);
        preferences.setFlag(c.key, true);
        EXPECT_EQ(preferences.read(c.key), c.writtenValue);
        EXPECT_EQ(c.test(Preferences(path())), !c.whenAbsent); // flushed at once
        preferences.setFlag(c.key, false);
        EXPECT_FALSE(preferences.isSet(c.key));
        EXPECT_EQ(c.test(Preferences(path())), c.whenAbsent);
    }
    // Whatever the value, presence is what counts: false still selects the light palette.
    preferences.write(PreferenceKeys::enableDarkMode, false);
    EXPECT_TRUE(preferences.lightPalette());
    // The loop removed both keys, so these are the texts returned for absent modes: "0", not an
    // empty string.
    EXPECT_EQ(preferences.cmode(), QLatin1String("0"));
    EXPECT_EQ(preferences.hiddenMode(), QLatin1String("0"));
}

TEST_F(PreferencesTest, SignedInAndServerSettingTests)
{
    Preferences preferences(path());
    // Only the exact text "YES" counts as signed in. Lower case, a trailing blank and the boolean
    // true are refused.
    const std::vector<std::pair<QJsonValue, bool>> logins { { QJsonValue::Undefined, false },
        { QStringLiteral("YES"), true }, { QStringLiteral("yes"), false }, { QStringLiteral("YES "), false },
        { true, false } };
    for (const auto& [login, signedIn] : logins) {
        preferences.write(PreferenceKeys::Login, login);
        EXPECT_EQ(preferences.signedIn(), signedIn) << login.toVariant().toString().toStdString();
    }
    // The loop above left the boolean true under Login, so a valid sign-in has to be restored
    // before the account id is examined. Without a userid the stricter test must still fail.
    preferences.write(PreferenceKeys::Login, QStringLiteral("YES"));
    EXPECT_FALSE(preferences.signedInWithAccountId());
    preferences.write(PreferenceKeys::userid, 42);
    EXPECT_TRUE(preferences.signedInWithAccountId());

    const QString key = ServerSettingKeys::showPurchaseButtonForRigserUserOnly;
    const std::vector<std::pair<QJsonValue, bool>> settings {
        { QJsonValue::Undefined, false }, // first launch: every test fails
        { QJsonObject { { key, QStringLiteral("1") } }, true },
        { QJsonObject { { key, 1 } }, false }, // a number is not the string "1"
        { QJsonObject { { key, QStringLiteral("0") } }, false },
        { QJsonObject { { QStringLiteral("other"), QStringLiteral("1") } }, false },
        { QStringLiteral("1"), false }, // not a dictionary
    };
    for (const auto& [dictionary, equals] : settings) {
        preferences.write(PreferenceKeys::settingsDic, dictionary);
        EXPECT_EQ(preferences.serverSettingEquals(key, QStringLiteral("1")), equals);
        // The alternative layout follows this same server setting, so both readers must agree for
        // every stored form, including a missing or malformed dictionary.
        EXPECT_EQ(preferences.alternativeLayout(), equals);
    }
}

// Signing in and out touches several keys at once. Flushing them as one group means that no reader
// of the file finds half an account.
TEST_F(PreferencesTest, AGroupIsFlushedOnce)
{
    Preferences preferences(path());
    // Counts the change signals; one signal stands for one group, and its first argument lists the
    // keys that changed.
    QSignalSpy flushes(&preferences, &Preferences::changed);
    std::vector<Preferences::Change> signIn;
    for (QLatin1String key : PreferenceKeys::accountKeys)
        signIn.push_back(
            { key, key == PreferenceKeys::Login ? QJsonValue(QStringLiteral("YES")) : QJsonValue(1) });
    preferences.apply(signIn);
    // Fatal, because the next line reads the first recorded signal and needs one to exist.
    ASSERT_EQ(flushes.count(), 1);
    EXPECT_EQ(flushes.at(0).at(0).toStringList().size(), qsizetype(PreferenceKeys::accountKeys.size()));
    EXPECT_TRUE(Preferences(path()).signedIn());

    // Undefined values turn the group into removals, which again must produce a single signal.
    std::vector<Preferences::Change> signOut;
    for (QLatin1String key : PreferenceKeys::accountKeys)
        signOut.push_back({ key, QJsonValue::Undefined });
    preferences.apply(signOut);
    EXPECT_EQ(flushes.count(), 2);
    const Preferences reloaded(path());
    for (QLatin1String key : PreferenceKeys::accountKeys)
        EXPECT_FALSE(reloaded.isSet(key)) << key.data();
}

// A write that leaves the store as it was neither touches the file nor announces a change; one
// that differs in kind, in a last digit or in a nested member does both.
TEST_F(PreferencesTest, OnlyRealChangesAreFlushed)
{
    // The nested id is 7 here and 8 in the case that must flush, so the comparison has to look
    // inside nested objects.
    const QJsonObject settings { { QStringLiteral("version"), QStringLiteral("6.3") },
        { QStringLiteral("message"), QJsonObject { { QStringLiteral("id"), 7 } } } };
    struct Case {
        const char* name;
        QString key;
        QJsonValue value; // undefined: remove the key
        // Whether the write must replace the file and also emit one signal.
        bool flushed;
    };
    // The long id is stored as 9007199254740992 and then written as 9007199254740993. Both become
    // the same double, so a comparison made in doubles would miss the change and lose the write.
    const std::vector<Case> cases {
        { "same string", QStringLiteral("s"), QStringLiteral("5"), false },
        { "same dictionary", QStringLiteral("d"), settings, false },
        { "same flag", QStringLiteral("f"), false, false },
        { "removing an absent key", QStringLiteral("absent"), QJsonValue::Undefined, false },
        { "a number for a string", QStringLiteral("s"), 5, true },
        { "a nested member", QStringLiteral("d"),
            QJsonObject { { QStringLiteral("version"), QStringLiteral("6.3") },
                { QStringLiteral("message"), QJsonObject { { QStringLiteral("id"), 8 } } } },
            true },
        { "the last digit of a long id", QStringLiteral("id"), qint64(9007199254740993), true },
        { "removing a present key", QStringLiteral("f"), QJsonValue::Undefined, true },
    };
    // Identifies the file itself rather than its contents or time stamp. A flush renames a new
    // file over the old one, which changes the inode number; 0 stands for a file that cannot be
    // examined.
    const auto inode = [&] {
        struct stat st { };
        return ::stat(QFile::encodeName(path()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Restores the starting values before each case, since earlier cases changed or
            // removed them. This object is gone before the measured one opens the file.
            Preferences setUp(path());
            setUp.apply({ { QStringLiteral("s"), QStringLiteral("5") }, { QStringLiteral("d"), settings },
                { QStringLiteral("f"), false }, { QStringLiteral("id"), qint64(9007199254740992) } });
        }
        Preferences preferences(path());
        QSignalSpy changes(&preferences, &Preferences::changed);
        // Taken after the set-up and after the store was opened, so only the write below can
        // account for a different number.
        const ino_t before = inode();
        preferences.write(c.key, c.value);
        EXPECT_EQ(inode() != before, c.flushed) << "a new file renamed over the old one";
        EXPECT_EQ(changes.count(), c.flushed ? 1 : 0);
        // Holds for skipped writes too: the stored value already equals the requested one, and a
        // removed key reads as undefined.
        EXPECT_EQ(Preferences(path()).read(c.key), c.value);
    }
}

TEST_F(PreferencesTest, AnUnreadableStoreIsMovedAsideNotOverwritten)
{
    // A truncated object, an array, an empty file and a bare text: the last three show that valid
    // JSON or a readable file is not enough, as the top level must be an object.
    const std::vector<QByteArray> badContents { "{\"Login\": \"YES\",", "[1, 2]", "", "\"text\"" };
    for (const QByteArray& bad : badContents) {
        SCOPED_TRACE(bad.toStdString());
        const QStringList before = asideFiles();
        writeRaw(bad);
        Preferences preferences(path());
        // Opening a damaged store must behave like opening an absent one, with nothing signed in.
        EXPECT_FALSE(preferences.signedIn());
        EXPECT_FALSE(QFile::exists(path()));

        // The damaged file is kept under a new name of its own, however quickly failures follow.
        const QStringList after = asideFiles();
        // Exactly one more copy must exist than before. Copies from earlier rounds stay in the
        // folder, so reusing a name would leave the count unchanged.
        ASSERT_EQ(after.size(), before.size() + 1);
        QString aside;
        for (const QString& name : after)
            if (!before.contains(name))
                aside = m_dir.filePath(name);
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The kept copy must match the damaged bytes exactly, so that its contents can still be
        // recovered by hand.
        EXPECT_EQ(kept.readAll(), bad);

        // After the move the same object must be able to start a new store under the original
        // name.
        preferences.write(PreferenceKeys::Login, QStringLiteral("YES"));
        EXPECT_TRUE(Preferences(path()).signedIn());
    }
}

// The store is written by a child process that is killed at random moments, many of them in
// the middle of a flush. Every time, the file on disk must be a whole store: the old one or the new.
// TAVLORA_PREFERENCES_KILLS sets the number of kills (12 by default; `make check` runs 1,000).
TEST_F(PreferencesTest, AKilledWriterLeavesAWholeStore)
{
    // A variable holding something other than a number reads as 0, and the assertion below then
    // stops the test instead of letting it pass without a single kill.
    const int kills = qEnvironmentVariableIsSet("TAVLORA_PREFERENCES_KILLS")
        ? qEnvironmentVariableIntValue("TAVLORA_PREFERENCES_KILLS")
        : 12;
    ASSERT_GT(kills, 0) << "TAVLORA_PREFERENCES_KILLS must be a positive number";
    // Ties a large text to its generation number: 0 gives half a million of "a", 1 gives "b", and
    // 26 gives "a" again. A store that mixed two neighbouring generations would not match, and the
    // size makes each flush long enough to be struck.
    const auto blobFor
        = [](qint64 generation) { return QString(512 * 1024, QChar(char16_t(u'a' + generation % 26))); };
    {
        Preferences seed(path());
        seed.apply({ { QStringLiteral("generation"), 0 }, { QStringLiteral("blob"), blobFor(0) } });
    }
    // A fixed seed repeats the same series of delays, from 30 to 200 milliseconds. Where in a
    // write each kill lands still depends on the machine.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(30000, 200000);
    // The highest generation found on disk so far. It may stay equal between rounds, when a writer
    // dies before finishing its first write, but must not fall.
    qint64 lastSeen = 0;
    // Shared with the writer: [0] is set around each write, so a kill can be told to have struck
    // one; [1] counts the writes begun, so the kill's delay runs from the first write and not from
    // the fork (on a loaded machine opening the store alone can outlast the longest delay).
    auto* shared = static_cast<std::atomic<int>*>(mmap(
        nullptr, 2 * sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(static_cast<void*>(shared), MAP_FAILED);
    // The anonymous mapping starts out zeroed and stays shared across fork(), whereas ordinary
    // memory would be copied and the parent would never see the child's counts.
    std::atomic<int>* writing = &shared[0];
    std::atomic<int>* begun = &shared[1];
    int killed = 0;
    int duringWrite = 0;
    int whole = 0;
    for (int round = 0; round < kills; ++round) {
        // Reset before the fork, so the wait below cannot be satisfied by writes of the previous
        // child.
        begun->store(0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this branch: its loop has no exit and only SIGKILL ends it. It
        // therefore never returns into the test framework or runs the fixture's destructor, which
        // would delete the shared folder.
        if (child == 0) {
            Preferences writer(path());
            // Continues from the generation on disk, so numbers keep rising from one child to the
            // next.
            for (qint64 generation = writer.read(QStringLiteral("generation")).toInteger() + 1;;
                 ++generation) {
                // Built before the write is announced, so the time spent making the text does not
                // count as being inside a write.
                const QString blob = blobFor(generation);
                begun->fetch_add(1);
                writing->store(1);
                writer.apply(
                    { { QStringLiteral("generation"), generation }, { QStringLiteral("blob"), blob } });
                writing->store(0);
            }
        }
        // Polls every millisecond for up to about 30 seconds for the first write to begin. If none
        // does, the round goes on and the child is killed anyway.
        for (int waited = 0; begun->load() == 0 && waited < 30000; ++waited)
            usleep(1000);
        usleep(useconds_t(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone before the store is opened, so that the parent
        // reads a file nobody is still replacing. It also reaps the process.
        waitpid(child, &status, 0);
        ++killed;
        // Adds 1 if the child died between setting and clearing the mark, and clears it for the
        // next round in the same step.
        duringWrite += writing->exchange(0);

        const Preferences survivor(path());
        // A missing generation reads as -1, which is below any value of lastSeen and so fails the
        // check that follows.
        const qint64 generation = survivor.read(QStringLiteral("generation")).toInteger(-1);
        // A copy set aside means the store could not be read. Otherwise the number must not have
        // gone back and the text must belong to that same number.
        if (!asideFiles().isEmpty() || generation < lastSeen
            || survivor.readString(QStringLiteral("blob")) != blobFor(generation)) {
            ADD_FAILURE() << "round " << round << ": the store was torn or went back (generation "
                          << generation << ", " << lastSeen << " before)";
            // Leaves the loop rather than the test, so the mapping is still released and the
            // figures printed. The final count then falls short of the requested kills.
            break;
        }
        ++whole;
        lastSeen = generation;
    }
    munmap(shared, 2 * sizeof(std::atomic<int>));
    std::cout << "[ figures  ] " << killed << " writers killed (" << duringWrite
              << " in the middle of a write), " << whole << " whole stores found, " << lastSeen
              << " writes completed" << std::endl;
    EXPECT_EQ(whole, kills);
    EXPECT_GT(lastSeen, 0); // the writer did get to write
}

} // namespace
