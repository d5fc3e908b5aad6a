#pragma once

class CommandRouter;

// The visitor counters and the push device token registration: background requests whose
// answers the client ignores, except the token's "Done".
void registerCounterCommands(CommandRouter& router);
