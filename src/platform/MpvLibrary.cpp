#include "platform/MpvLibrary.h"

#include "core/LogCategories.h"
#include "platform/RuntimeLibrary.h"

#include <future>
#include <optional>

namespace {

std::optional<MpvLibrary> loadEngineLibrary()
{
    // The name the engine's runtime package installs; the development link is not needed.
    RuntimeLibrary library("TAVLORA_MPV_LIBRARY", "libmpv.so.2");
    MpvLibrary table {};
    const bool complete = library.open() && library.resolve("mpv_create", table.create)
        && library.resolve("mpv_initialize", table.initialize)
        && library.resolve("mpv_terminate_destroy", table.terminate_destroy)
        && library.resolve("mpv_error_string", table.error_string)
        && library.resolve("mpv_set_option_string", table.set_option_string)
        && library.resolve("mpv_set_property_string", table.set_property_string)
        && library.resolve("mpv_set_property_async", table.set_property_async)
        && library.resolve("mpv_command_async", table.command_async)
        && library.resolve("mpv_observe_property", table.observe_property)
        && library.resolve("mpv_request_log_messages", table.request_log_messages)
        && library.resolve("mpv_wait_event", table.wait_event)
        && library.resolve("mpv_set_wakeup_callback", table.set_wakeup_callback)
        && library.resolve("mpv_render_context_create", table.render_context_create)
        && library.resolve("mpv_render_context_free", table.render_context_free)
        && library.resolve("mpv_render_context_get_info", table.render_context_get_info)
        && library.resolve("mpv_render_context_render", table.render_context_render)
        && library.resolve("mpv_render_context_set_update_callback", table.render_context_set_update_callback)
        && library.resolve("mpv_render_context_update", table.render_context_update);
    if (!complete) {
        // All or nothing: a table with holes would fail later, in the middle of playing.
        qCWarning(lcPlayer).noquote() << "the playback engine could not be loaded:" << library.failure();
        return std::nullopt;
    }
    qCInfo(lcPlayer) << "the playback engine is loaded";
    return table;
}

// The one load, on a helper thread when preloaded, else by the first get(); whoever asks later
// waits for it. Made once, safely even if a render thread asks at the same moment; a failure stays.
std::shared_future<const MpvLibrary*> engineLibrary(std::launch policy)
{
    static const std::shared_future<const MpvLibrary*> loading = std::async(policy, [] {
        static const std::optional<MpvLibrary> table = loadEngineLibrary();
        return table ? &*table : nullptr;
    }).share();
    return loading;
}

} // namespace

const MpvLibrary* MpvLibrary::get()
{
    return engineLibrary(std::launch::deferred).get();
}

void MpvLibrary::preload()
{
    (void)engineLibrary(std::launch::async);
}
