#pragma once

class CommandRouter;

// Comment threads of episodes and of titles, paged and ordered, and the comment rules.
void registerCommentCommands(CommandRouter& router);
