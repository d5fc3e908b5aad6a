#pragma once

#include "ui/Shell.h"

class Screen;

// The account changes the settings screen offers while signed in. Each shows its own prompt,
// request and alerts over `from`; the session fields they update reach every screen that shows
// them through Preferences::changed.
namespace accountMaintenance {

void changeUsername(Screen& from);
void changePassword(Screen& from);
// `anchor`: the centre of the account picture (the sheet's popover on wide windows).
void changePicture(Screen& from, const Shell::Anchor& anchor);

} // namespace accountMaintenance
