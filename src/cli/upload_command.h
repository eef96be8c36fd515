#pragma once

#include "cli/command_arguments.h"

// Sends the published files of a form to a stored site or to an address, as the designer's
// upload does; 0 when every file arrived complete, 1 when the upload failed, kBadArguments for
// arguments that do not fit, an unreadable form or a password that cannot be had.
int uploadCommand(const CommandArguments& arguments);
