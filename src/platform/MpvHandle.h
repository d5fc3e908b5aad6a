#pragma once

#include <mpv/client.h>

#include <memory>

// One playback engine, shared by its player object (GUI thread) and the item's renderer (render
// thread): the engine goes when the last of them lets go, after the renderer freed its render
// context, as the engine requires.
using MpvHandle = std::shared_ptr<mpv_handle>;
