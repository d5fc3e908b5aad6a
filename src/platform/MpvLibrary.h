#pragma once

#include <mpv/client.h>
#include <mpv/render_gl.h>

// The engine's functions, looked up in its shared library the first time a player is made rather
// than linked: the engine and the couple of hundred libraries it needs are then mapped only by a
// user who plays something. The headers give the signatures; nothing else of them is linked.
struct MpvLibrary {
    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_terminate_destroy) terminate_destroy;
    decltype(&mpv_error_string) error_string;
    decltype(&mpv_set_option_string) set_option_string;
    decltype(&mpv_set_property_string) set_property_string;
    decltype(&mpv_set_property_async) set_property_async;
    decltype(&mpv_command_async) command_async;
    decltype(&mpv_observe_property) observe_property;
    decltype(&mpv_request_log_messages) request_log_messages;
    decltype(&mpv_wait_event) wait_event;
    decltype(&mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&mpv_render_context_create) render_context_create;
    decltype(&mpv_render_context_free) render_context_free;
    decltype(&mpv_render_context_get_info) render_context_get_info;
    decltype(&mpv_render_context_render) render_context_render;
    decltype(&mpv_render_context_set_update_callback) render_context_set_update_callback;
    decltype(&mpv_render_context_update) render_context_update;

    // The table, loaded by preload() or else by the first call (made on the main thread, when
    // the first player is made) and kept for the life of the program; null when the library or any of its functions
    // is missing. A failure is logged once and not tried again. The library is libmpv.so.2,
    // unless TAVLORA_MPV_LIBRARY names another (a path, or a name for the dynamic loader).
    static const MpvLibrary* get();
    // Starts loading the table on a helper thread, if nothing has asked for it yet, so that the
    // first get() finds it ready (or waits only for the rest of the load).
    static void preload();
};
