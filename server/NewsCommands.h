#pragma once

class CommandRouter;

// The news list, one news item and its reading counter.
void registerNewsCommands(CommandRouter& router);
