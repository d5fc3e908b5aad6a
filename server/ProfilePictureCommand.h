#pragma once

class CommandRouter;

// `uploadProfilePicture`: a multipart upload of the account's picture, stored and served back.
void registerProfilePictureCommand(CommandRouter& router);
