#include "catalogue/PickerChoice.h"

#include "app/core/PreferenceKeys.h"
#include "app/core/Preferences.h"
#include "app/ui/Screen.h"
#include "app/ui/ScreenContext.h"
#include "app/ui/Shell.h"

#include <vector>

namespace PickerChoice {

void choose(
    Screen& from, const ScreenContext& context, const QString& command, const std::optional<QString>& name)
{
    // A list without a parameter leaves `name` as it is: the anime list ignores it for that list.
    std::vector<Preferences::Change> changes { { QString(PreferenceKeys::command), command } };
    if (name)
        changes.push_back({ QString(PreferenceKeys::name), *name });
    context.preferences->apply(changes);
    context.shell->dismissModal(&from, true);
}

} // namespace PickerChoice
