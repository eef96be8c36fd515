#pragma once

#include <QString>

// A command as the upload's log shows it: the password of a login ("PASS ...", the upper-case
// command the client sends) is masked as "PASS ****"; everything else is shown as sent.
QString loggedCommand(const QString& command);
