/*
 * Returns the first line of email.txt in the data folder without trailing CR or LF, or empty when
 * the file cannot be opened.
 */
#include "document/default_email.h"

#include "platform/app_folders.h"

#include <QFile>

QString ReadDefaultEmail() {
    QFile file(appFolders().dataPath(QStringLiteral("email.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}
