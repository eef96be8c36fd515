#pragma once

#include "platform/ftp_outcome.h"

#include <QString>

// Failures of the FTP client told the way a user understands them.

// What a file meant when it failed.
enum class FileStep { Sending, Checking };

// "The server closed the connection while sending myform.swf."
QString fileFailure(const FtpOutcome& outcome, const QString& name, FileStep step);

// Why connecting to host failed. The texts for an unknown host and a refused login are the
// program's fixed messages.
QString connectionFailure(const FtpOutcome& outcome, const QString& host);

// Why a folder could not be opened.
QString folderFailure(const FtpOutcome& outcome, const QString& folder);
// Why the folder to upload into could not be opened after the login; nothing is sent then.
QString initialFolderFailure(const FtpOutcome& outcome, const QString& folder);

// The fixed messages.
QString siteNotFoundMessage();
QString loginErrorMessage();
