#pragma once

#include <functional>

class MpvPlayer;
class QmlShell;
class Tour;

// The full-window player as the tour shows it: the first episode of the first title of the
// home feed, played in high quality, once its first frame is on screen, inside its opening and
// near its end; then the same player for an address that does not exist, with its message.
void addPlayerTourSteps(Tour& tour);

// Runs `then` once the shell's player plays a stream of known length (it gives up after the
// tour's longest wait).
void whenPlaying(QmlShell* shell, std::function<void(MpvPlayer& player)> then);
