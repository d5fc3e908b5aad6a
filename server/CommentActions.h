#pragma once

class CommandRouter;

// Writing, editing, deleting, reporting, liking and disliking comments in an account's name.
void registerCommentActions(CommandRouter& router);
