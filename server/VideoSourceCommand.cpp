/*
 * Answers getVideoURL with the address of an episode's video in the requested quality. The handler
 * checks the input, starts from the sample file, lets a row in video_sources replace it, and
 * returns the result as JSON that is sealed with the pass phrase and then Base64-encoded.
 */
#include "VideoSourceCommand.h"

#include "CommandRequest.h"
#include "CommandRouter.h"
#include "Database.h"
#include "PublicUrls.h"
#include "ServerContext.h"

#include "episode/container/Base64.h"
#include "episode/container/Container.h"

namespace {

// Without an exception row an episode plays the sample video of the requested quality.
std::string defaultFile(const std::string& quality)
{
    return quality == "1" ? "video/hd.mp4" : "video/sd.mp4";
}

Answer videoSource(const CommandRequest& request, ServerContext& context)
{
    const std::int64_t episodeId = request.id("epID");
    const std::string quality = request.text("quality");
    // Checked before defaultFile, which would treat any value but "1" as standard quality.
    if (quality != "1" && quality != "2")
        throw BadInput("wrong_kind", "parameter quality must be \"1\" (high) or \"2\" (standard)");

    auto episode = context.db.prepare("SELECT id FROM episodes WHERE id = ?");
    episode.bind(1, episodeId);
    if (!episode.step())
        throw BadInput("not_found", "no episode has this epID", 404);

    std::string file = defaultFile(quality);
    std::string note;
    auto source = context.db.prepare("SELECT file, note FROM video_sources WHERE episode_id = ? AND quality = ?");
    source.bind(1, episodeId).bind(2, quality);
    // A row replaces the file even when its own is empty; the url then goes out empty, and the
    // note, if there is one, still goes with it.
    if (source.step()) {
        file = source.text(0);
        note = source.text(1);
    }
    // The episode id rides along in the query so each episode has its own address.
    const std::string url = file.empty() ? std::string() : urls::media(request, file) + "?ep=" + std::to_string(episodeId);

    Json entry = Json::object({ { "url", url } });
    if (!note.empty())
        entry["note"] = note;
    const std::string plaintext = json::dump(Json::object({ { "result", Json::array({ std::move(entry) }) } }));
    // Points into plaintext without copying, so plaintext must stay alive and unchanged until seal
    // returns.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plaintext.data());
    const auto sealed = container::seal({ bytes, plaintext.size() }, context.passphrase);
    return Answer::plainText(container::base64Encode(sealed));
}

} // namespace

void registerVideoSourceCommand(CommandRouter& router)
{
    router.add("getVideoURL", videoSource);
}
