#include "settings/LibraryBackup.h"

#include "core/LogCategories.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryRestore.h"
#include "protocol/AnswerReader.h"
#include "protocol/Commands.h"
#include "protocol/CommunityRequests.h"
#include "ui/Screen.h"
#include "ui/Shell.h"
#include "ui/WaitedRequest.h"

#include <QFile>
#include <QPointer>
#include <QUrl>

#include <functional>

namespace libraryBackup {
namespace {

const QString kNote = QStringLiteral("ملاحظة");
const QString kBackUpQuestion = QStringLiteral(
    "سيتم استبدال البيانات المحفوظة مع البيانات الحالية, هل انت متأكد من انك تريد حفظ البيانات؟");
const QString kRestoreQuestion = QStringLiteral("سيتم استبدال البيانات الحالية لهذا الجهاز مع البيانات "
                                                "المحفوظة, هل انت متأكد من انك تريد استرجاع البيانات؟");
const QString kFailed = QStringLiteral("حدث خطأ حاول مرة اخرى");
const QString kSaved = QStringLiteral("تم حفظ البيانات");
const QString kRestored = QStringLiteral("تم استرجاع البيانات");
const QString kNothingRestored
    = QStringLiteral("قد لا تكون هناك بيانات محفوظة او قد يكون هناك خطأ في الخادم");

// "ملاحظة" with "إلغاء" and the preferred "موافق", which starts `work` if `from` is still there.
void confirm(Screen& from, const QString& question, std::function<void(Screen&)> work)
{
    Shell::Alert alert;
    alert.title = kNote;
    alert.message = question;
    alert.actions.append({ Screen::kCancel, Shell::Action::Style::Cancel, false, {} });
    alert.actions.append({ Screen::kOk, Shell::Action::Style::Default, true,
        [screen = QPointer<Screen>(&from), work = std::move(work)](const QStringList&) {
            if (screen)
                work(*screen);
        } });
    from.context().shell->alert(alert);
}

// The stored copy: "usersBackup/<userid>-<uniqid>.sqlite" under the community root. The
// identifiers come from the server; encoded, they stay inside the file name.
QUrl storedCopyUrl(const Api& api, const requests::Account& account)
{
    const QByteArray fileName = QUrl::toPercentEncoding(account.userid + QLatin1Char('-') + account.uniqid)
        + QByteArrayLiteral(".sqlite");
    return api.communityFile(QLatin1String(communityPaths::usersBackup) + QString::fromLatin1(fileName));
}

// The steps of both exchanges: the connection was checked before the confirmation, and no
// activity indicator runs; a failed exchange is told as `failure`.
waited::Options backupWait(const waited::Alert& failure)
{
    waited::Options options;
    options.offline = waited::Unchecked {};
    options.indicator = false;
    options.failure = failure;
    return options;
}

void upload(Screen& from)
{
    // The file as it stands on disk: no connection to it is open between library operations.
    QFile file(from.context().library->path());
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLibrary).noquote() << "Backup not sent: cannot read the library -" << file.errorString();
        from.showAlert(kFailed, QString());
        return;
    }
    const QByteArray database = file.readAll();
    file.close();
    // The answer is judged by its bytes whatever content type it is labelled with.
    QPointer<Screen> screen(&from);
    waited::upload(
        from, requests::saveBackup(from.account(), database),
        [screen](const QByteArray& body) {
            const std::optional<QJsonObject> answer = answer::parseObject(body);
            const bool saved = answer && answer::resultStatusAt(*answer) == QStringLiteral("Done");
            if (!saved)
                qCInfo(lcLibrary) << "Backup refused, status:"
                                  << (answer ? answer::resultStatusAt(*answer).value_or(QString())
                                             : QStringLiteral("not JSON"));
            screen->showAlert(saved ? kSaved : kFailed, QString());
        },
        backupWait(waited::Alert { kFailed, QString() }));
}

void download(Screen& from)
{
    const QString libraryPath = from.context().library->path();
    // Only a whole, sound library with the status 200 replaces the file; anything else leaves
    // the library as it was.
    QPointer<Screen> screen(&from);
    waited::download(
        from, storedCopyUrl(*from.context().api, from.account()),
        [screen, libraryPath](const QString& downloaded, int status) {
            const bool replaced
                = status == 200 && LibraryRestore(libraryPath).replaceWith(downloaded).replaced;
            if (status != 200)
                qCInfo(lcLibrary) << "Restore refused: status" << status;
            if (replaced)
                screen->showAlert(kRestored, QString());
            else
                screen->showAlert(kFailed, kNothingRestored);
        },
        backupWait(waited::Alert { kFailed, kNothingRestored }));
}

} // namespace

void backUp(Screen& from)
{
    confirm(from, kBackUpQuestion, upload);
}

void restore(Screen& from)
{
    confirm(from, kRestoreQuestion, download);
}

} // namespace libraryBackup
