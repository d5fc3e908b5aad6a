/*
 * Sends one request with the progress overlay and the network indicator switched on, and switches
 * both off again before handing the outcome to the caller's callback.
 */
#include "account/AccountRequest.h"

#include "core/LogCategories.h"
#include "ui/Screen.h"
#include "ui/Shell.h"
#include "protocol/Api.h"
#include "protocol/Request.h"

namespace accountRequest {

// Both callbacks are called without a test, so neither may be empty: an empty std::function throws
// when called.
void send(Screen& screen, const requests::Request& request, std::function<void(const QJsonObject&)> apply,
    std::function<void()> failed)
{
    Shell* shell = screen.context().shell;
    shell->showProgress(&screen, Shell::Progress {});
    shell->setNetworkActivity(true);
    // Copied into both callbacks; it hides the overlay under the same owner, the screen, that
    // showed it.
    auto end = [shell, owner = &screen] {
        shell->hideProgress(owner);
        shell->setNetworkActivity(false);
    };
    screen.context().api->send(
        request, &screen,
        [end, apply = std::move(apply)](const QJsonObject& answer) {
            end();
            apply(answer);
        },
        [end, failed = std::move(failed), command = request.params.value(QStringLiteral("command")).toString()](
            const QString& reason) {
            // The command only: the parameters may hold a password.
            qCInfo(lcScreen) << command << "failed:" << reason;
            end();
            failed();
        });
}

} // namespace accountRequest
