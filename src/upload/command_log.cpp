/*
 * Masks the password of a login command before the upload log shows it.
 */
#include "upload/command_log.h"

QString loggedCommand(const QString& command) {
    return command.startsWith(QStringLiteral("PASS")) ? QStringLiteral("PASS ****") : command;
}
