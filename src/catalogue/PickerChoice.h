#pragma once

#include <QString>

#include <optional>

class Screen;
struct ScreenContext;

// How every filter picker hands its choice to the anime list: `command` (and `name` for the
// filtered lists) written and flushed together, then the pickers' modal stack closes. The list
// takes the choice the next time it appears.
namespace PickerChoice {

void choose(Screen& from, const ScreenContext& context, const QString& command,
    const std::optional<QString>& name = std::nullopt);

} // namespace PickerChoice
