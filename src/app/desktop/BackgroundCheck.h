#pragma once

#include <QStringList>

class Config;

// `tavlora --check-new`: one look for new episodes without a window (and without the video
// engine), for a timer of the desktop session to run while the client is closed. It does nothing
// when a client with the same data folder runs (that one looks for itself) or when the desktop
// settings switch the check off. It then waits for each notification it showed to be taken or
// closed, at most kWaitMinutes, and exits. Taking one starts `tavlora --notify FILE` with the
// episode's payload (and `relaunchArguments`, the options this check was given), which opens it
// the launch way. The exit code: 1 when the feed could not be had, else 0.
int runBackgroundCheck(const Config& config, const QStringList& relaunchArguments);

inline constexpr int kWaitMinutes = 10;
