#pragma once

class CommandRouter;

// One title with its episodes (`getAnimeDetails`) and its genres and story (`getAnimeMoreDetails`).
void registerDetailsCommands(CommandRouter& router);
