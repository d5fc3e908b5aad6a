#pragma once

class CommandRouter;

// `getVideoURL`: the episode's video source in one quality, sealed in the pass-phrase container.
void registerVideoSourceCommand(CommandRouter& router);
