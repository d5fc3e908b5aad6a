#pragma once

class CommandRouter;

// The home feed, the ten anime lists, the filter values, favourites by id, the release
// calendar and related titles.
void registerCatalogueCommands(CommandRouter& router);
