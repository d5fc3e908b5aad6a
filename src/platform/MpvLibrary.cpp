#include "platform/MpvLibrary.h"

#include "core/LogCategories.h"

#include <QString>

#include <dlfcn.h>

#include <optional>
#include <type_traits>

namespace {
// The name the engine's runtime package installs; the development link is not needed.
constexpr const char* kEngineLibrary = "libmpv.so.2";

QString loaderError()
{
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

std::optional<MpvLibrary> loadEngineLibrary()
{
    const QByteArray configured = qgetenv("TAVLORA_MPV_LIBRARY");
    const QByteArray name = configured.isEmpty() ? QByteArray(kEngineLibrary) : configured;
    // Local: the engine's symbols are reached only through the table.
    void* library = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCWarning(lcPlayer).noquote() << "the playback engine could not be loaded:" << loaderError();
        return std::nullopt;
    }
    MpvLibrary table {};
    const char* missing = nullptr;
    const auto find = [&](auto& slot, const char* symbol) {
        if (missing)
            return;
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, symbol));
        if (!slot)
            missing = symbol;
    };
    find(table.create, "mpv_create");
    find(table.initialize, "mpv_initialize");
    find(table.terminate_destroy, "mpv_terminate_destroy");
    find(table.error_string, "mpv_error_string");
    find(table.set_option_string, "mpv_set_option_string");
    find(table.set_property_string, "mpv_set_property_string");
    find(table.set_property_async, "mpv_set_property_async");
    find(table.command_async, "mpv_command_async");
    find(table.observe_property, "mpv_observe_property");
    find(table.request_log_messages, "mpv_request_log_messages");
    find(table.wait_event, "mpv_wait_event");
    find(table.set_wakeup_callback, "mpv_set_wakeup_callback");
    find(table.render_context_create, "mpv_render_context_create");
    find(table.render_context_free, "mpv_render_context_free");
    find(table.render_context_get_info, "mpv_render_context_get_info");
    find(table.render_context_render, "mpv_render_context_render");
    find(table.render_context_set_update_callback, "mpv_render_context_set_update_callback");
    find(table.render_context_update, "mpv_render_context_update");
    if (missing) {
        // All or nothing: a table with holes would fail later, in the middle of playing.
        qCWarning(lcPlayer).noquote() << "the playback engine" << name << "lacks" << missing;
        dlclose(library);
        return std::nullopt;
    }
    qCInfo(lcPlayer).noquote() << "the playback engine is loaded from" << name;
    // Never closed: engines and their threads may live until the program ends.
    return table;
}
} // namespace

const MpvLibrary* MpvLibrary::get()
{
    // Made once, safely even if a render thread asks at the same moment; a failure stays.
    static const std::optional<MpvLibrary> table = loadEngineLibrary();
    return table ? &*table : nullptr;
}
