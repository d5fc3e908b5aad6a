#pragma once

class Screen;

// Saving the library file to the signed-in account's copy on the community server, and bringing
// that copy back. Each starts with its confirmation and shows its outcome over `from`; the
// caller has already checked the account and the connection.
namespace libraryBackup {

void backUp(Screen& from);
void restore(Screen& from);

} // namespace libraryBackup
