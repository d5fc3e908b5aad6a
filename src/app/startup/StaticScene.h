#pragma once

#include <QString>

class QQuickWindow;

// Start-up measurement: writes what a window shows as a QML file of plain items (Item, Rectangle,
// Text, Image) with fixed geometry and no bindings, models or controllers. The start-up benchmark
// times that file in the minimal Qt Quick program, which tells what the first frame's items cost
// by themselves apart from what building them from the feed costs the client.
//
// Only visible items are written, each with its position, size, stacking, opacity and clipping;
// rectangles keep their colour, gradient, border and radius, texts their text, font, colour,
// alignment (as laid out, mirroring resolved), wrapping, eliding and line height, images their
// source, fill mode and decoded size, whether plain or the base of a QML type. Other items
// (lists, loaders, custom items) become plain items holding their children. Transforms and
// effects are left out. A picture from the resources is copied into the folder
// `<path>.pictures`, which the file names relatively.
namespace staticScene {

// The environment variable that asks the first-frame probe for the scene, naming the file.
inline constexpr auto kEnvironment = "TAVLORA_FIRST_FRAME_SCENE";

// Writes the scene under `window`'s content item to `path`. Reads the items: call it on the GUI
// thread or while it is blocked (a scene graph synchronisation). False when a file could not be
// written.
bool write(QQuickWindow* window, const QString& path);

} // namespace staticScene
