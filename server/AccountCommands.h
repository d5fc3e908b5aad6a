#pragma once

class CommandRouter;

// Sign-up, activation, sign-in, password recovery, renaming and password change.
void registerAccountCommands(CommandRouter& router);
