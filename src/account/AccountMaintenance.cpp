#include "account/AccountMaintenance.h"

#include "app/ui/Screen.h"

namespace accountMaintenance {

void changeUsername(Screen& /*from*/) { }
void changePassword(Screen& /*from*/) { }
void changePicture(Screen& /*from*/, const Shell::Anchor& /*anchor*/) { }

} // namespace accountMaintenance
