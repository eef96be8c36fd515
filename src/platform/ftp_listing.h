#pragma once

#include "platform/ftp_client.h"

#include <QByteArray>
#include <QList>

// Reads a folder listing in the Unix "ls -l" form that most FTP and SFTP servers send, or in the
// DOS form of some Windows servers. Lines in neither form, "." and ".." are left out.
QList<RemoteEntry> parseFtpListing(const QByteArray& listing);
