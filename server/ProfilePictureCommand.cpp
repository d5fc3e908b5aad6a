#include "ProfilePictureCommand.h"

#include "Accounts.h"
#include "CommandRequest.h"
#include "CommandRouter.h"
#include "Database.h"
#include "Secrets.h"
#include "ServerContext.h"
#include "StoredFiles.h"
#include "Validation.h"

#include <filesystem>

namespace {

constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
constexpr std::string_view kUploadPrefix = "/uploads/";

Answer upload(const CommandRequest& request, ServerContext& context)
{
    const auto account = accounts::acting(context.db, request, "uid");
    if (!account)
        throw BadInput("not_verified", "uid and uniqID do not name an activated account", 403);
    const UploadedFile* file = request.file("file");
    if (!file)
        throw BadInput("missing_parameter", "missing file part file");
    if (file->content.size() > kMaxPictureBytes)
        throw BadInput("too_large", "a profile picture holds at most 2 MB", 413);
    const std::string kind = validation::imageKind(file->content);
    if (kind.empty())
        throw BadInput("not_an_image", "the uploaded file is not a PNG or JPEG picture", 415);

    // A fresh name per upload, so a client that caches pictures by address sees the new one.
    const std::string name = "profile/" + std::to_string(account->id) + "-" + secrets::randomHex(6)
        + (kind == "png" ? ".png" : ".jpg");
    stored_files::writeAtomically(context.uploadsDir / name, file->content);
    const std::string path = std::string(kUploadPrefix) + name;
    // The picture replaced is read in the same transaction that replaces it, so of two uploads at
    // once each removes the one it replaced and neither file is left behind.
    Transaction transaction(context.db);
    const auto current = accounts::byId(context.db, account->id);
    const std::string previous = current ? current->picture : std::string();
    context.db.prepare("UPDATE users SET picture = ? WHERE id = ?").bind(1, path).bind(2, account->id).run();
    transaction.commit();

    // The previous upload is no longer referenced; pictures of the demo media stay.
    if (previous.rfind(kUploadPrefix, 0) == 0) {
        std::error_code ignored;
        std::filesystem::remove(context.uploadsDir / previous.substr(kUploadPrefix.size()), ignored);
    }

    Json entry = Json::object({ { "status", "Done" }, { "imageUrl", request.publicBase() + path } });
    return Answer::json(Json::object({ { "result", Json::array({ std::move(entry) }) } }));
}

} // namespace

void registerProfilePictureCommand(CommandRouter& router)
{
    router.add("uploadProfilePicture", upload);
}
