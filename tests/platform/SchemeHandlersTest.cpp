/*
 * Checks whether a URL scheme counts as having an application, judged from desktop association
 * files. Each test writes such files under its own temporary folder, then asks registered(), which
 * hands those folders to SchemeHandlers instead of the real ones. Later writes in a test change
 * the answer of the next call.
 */
#include "platform/SchemeHandlers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A user's configuration folder and two application folders (the user's and the system's).
class SchemeHandlersTest : public ::testing::Test {
protected:
    void write(const QString& relative, const QByteArray& text)
    {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // WriteOnly empties an existing file, so writing mimeapps.list a second time drops the
        // associations of the first.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    [[nodiscard]] bool registered(const QString& scheme) const
    {
        return SchemeHandlers::isRegistered(scheme, { root.filePath("config") },
            { root.filePath("user/applications"), root.filePath("system/applications") });
    }

    QTemporaryDir root;
};

TEST_F(SchemeHandlersTest, NothingRegisteredIsNo)
{
    EXPECT_FALSE(registered("tavlorafiles"));
    EXPECT_FALSE(registered(""));
}

TEST_F(SchemeHandlersTest, ADefaultOrAddedAssociationCountsOnlyWithItsDesktopEntry)
{
    write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/tavlorafiles=files.desktop;\n");
    EXPECT_FALSE(registered("tavlorafiles")) << "the entry it names is not installed";
    write("system/applications/files.desktop", "[Desktop Entry]\nName=Files\n");
    EXPECT_TRUE(registered("tavlorafiles"));
    EXPECT_TRUE(registered("TavloraFiles"));
    // The whole scheme name has to match: "tavlora" is only the beginning of the registered
    // "tavlorafiles".
    EXPECT_FALSE(registered("tavlora"));

    write("config/mimeapps.list", "[Added Associations]\nx-scheme-handler/mailto=files.desktop;\n");
    // files.desktop is still installed here; the answer changes because the list no longer ties
    // this scheme to it.
    EXPECT_FALSE(registered("tavlorafiles"));
    EXPECT_TRUE(registered("mailto"));
}

TEST_F(SchemeHandlersTest, TheCacheOfInstalledEntriesCountsUnlessTheUserRemovedTheAssociation)
{
    write("system/applications/files.desktop", "[Desktop Entry]\nName=Files\n");
    write("system/applications/mimeinfo.cache",
        "[MIME Cache]\ntext/plain=editor.desktop;\nx-scheme-handler/tavlorafiles=files.desktop;\n");
    EXPECT_TRUE(registered("tavlorafiles"));
    // The cache still lists the entry, so this shows that the user's removal outranks it.
    write("config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/tavlorafiles=files.desktop;\n");
    EXPECT_FALSE(registered("tavlorafiles"));
}

} // namespace
