#include "ui/WaitedRequest.h"

#include "core/LogCategories.h"
#include "protocol/Request.h"
#include "ui/Screen.h"
#include "ui/Shell.h"

#include <QPointer>

namespace waited {

namespace {

template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};

// Step 4 as each kind of answer makes it: given the object the answer is bound to, what to run
// when it has come (false: it is not to be applied) and what to run on a failure.
using Succeeded = std::function<bool()>;
using Sender = std::function<void(QObject* owner, Succeeded succeeded, Api::FailureHandler failed)>;

// The answer handler of step 5: `apply` runs (when there is one) only if `succeeded` says the
// answer is still wanted, after the overlay and the indicator have ended.
template <class... Args>
std::function<void(Args...)> appliedIf(Succeeded succeeded, std::function<void(Args...)> apply)
{
    return [succeeded = std::move(succeeded), apply = std::move(apply)](Args... args) {
        if (succeeded() && apply)
            apply(args...);
    };
}

// What names a request in the log: its command, never its other parameters (a password may be
// among them).
QString commandOf(const QVariantMap& params)
{
    return params.value(QStringLiteral("command")).toString();
}

QString partNameOf(const requests::Upload& upload)
{
    for (const Api::FilePart& part : upload.parts) {
        if (part.name == QStringLiteral("command"))
            return QString::fromUtf8(part.data);
    }
    return QStringLiteral("upload");
}

bool run(Screen& screen, const QString& label, Options options, const Sender& send)
{
    if (!std::holds_alternative<Unchecked>(options.offline) && !screen.connected()) {
        if (options.whenOffline)
            options.whenOffline();
        std::visit(Overloaded {
                       [&](const StandardAlert&) { screen.showAlert(Screen::kNoConnection, QString()); },
                       [&](const Alert& alert) { screen.showAlert(alert.title, alert.message); },
                       [](const Unchecked&) {},
                   },
            options.offline);
        return false;
    }

    Shell* shell = screen.context().shell;
    QObject* owner = options.owner ? options.owner : &screen;
    const bool overlay = options.overlay;
    const bool indicator = options.indicator;
    if (overlay)
        shell->showProgress(owner, Shell::Progress {});
    if (indicator)
        shell->setNetworkActivity(true);
    // Ends steps 2 and 3 once: when the answer or the failure comes, or when the owner goes
    // first (the Api then drops the request's handlers, and the overlay must not outlive it).
    auto ended = std::make_shared<QMetaObject::Connection>();
    const auto end = [shell, owner, overlay, indicator, ended] {
        if (!*ended)
            return;
        QObject::disconnect(*ended);
        *ended = {};
        if (overlay)
            shell->hideProgress(owner);
        if (indicator)
            shell->setNetworkActivity(false);
    };
    *ended = QObject::connect(owner, &QObject::destroyed, end);
    const std::function<bool()> wanted = std::move(options.stillWanted);
    QPointer<Screen> told(&screen);
    send(
        owner,
        [end, wanted] {
            end();
            return !wanted || wanted();
        },
        [end, wanted, told, label, identifier = screen.identifier(), failure = std::move(options.failure),
            afterFailure = std::move(options.afterFailure)](const QString& reason) {
            qCInfo(lcScreen) << identifier << label << "failed:" << reason;
            end();
            if ((wanted && !wanted()) || !told)
                return;
            std::visit(Overloaded {
                           [&](const StandardAlert&) {
                               told->showAlert(Screen::kConnectionError, Screen::kTryAgain);
                           },
                           [&](const Alert& alert) { told->showAlert(alert.title, alert.message); },
                           [&](const Card& card) {
                               told->context().shell->banner(
                                   Shell::Banner { card.title, card.message, Shell::Banner::Style::Error });
                           },
                           [](const Silent&) {},
                       },
                failure);
            if (afterFailure)
                afterFailure();
        });
    return true;
}

} // namespace

bool send(Screen& screen, const requests::Request& request, Api::JsonHandler apply, Options options)
{
    Api* api = screen.context().api;
    return run(screen, commandOf(request.params), std::move(options),
        [api, &request, apply = std::move(apply)](
            QObject* owner, Succeeded succeeded, Api::FailureHandler failed) {
            api->send(request, owner, appliedIf(std::move(succeeded), apply), std::move(failed));
        });
}

bool sendRaw(Screen& screen, const requests::Request& request, Api::BytesHandler apply, Options options)
{
    Api* api = screen.context().api;
    return run(screen, commandOf(request.params), std::move(options),
        [api, &request, apply = std::move(apply)](
            QObject* owner, Succeeded succeeded, Api::FailureHandler failed) {
            api->sendRaw(request, owner, appliedIf(std::move(succeeded), apply), std::move(failed));
        });
}

bool upload(Screen& screen, const requests::Upload& upload, Api::BytesHandler apply, Options options)
{
    Api* api = screen.context().api;
    return run(screen, partNameOf(upload), std::move(options),
        [api, &upload, apply = std::move(apply)](
            QObject* owner, Succeeded succeeded, Api::FailureHandler failed) {
            api->upload(upload, owner, appliedIf(std::move(succeeded), apply), std::move(failed));
        });
}

bool download(Screen& screen, const QUrl& url, Api::DownloadHandler apply, Options options)
{
    Api* api = screen.context().api;
    // Not the address: a stored copy's name holds the account's identifiers.
    return run(screen, QStringLiteral("download"), std::move(options),
        [api, &url, apply = std::move(apply)](
            QObject* owner, Succeeded succeeded, Api::FailureHandler failed) {
            api->download(url, owner, appliedIf(std::move(succeeded), apply), std::move(failed));
        });
}

} // namespace waited
