#include "settings/LibraryBackup.h"

#include "app/ui/Screen.h"

namespace libraryBackup {

void backUp(Screen& /*from*/) { }
void restore(Screen& /*from*/) { }

} // namespace libraryBackup
