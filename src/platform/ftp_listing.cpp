/*
 * Turns a raw listing into entries line by line. It tries the Unix pattern before the DOS one and
 * keeps only lines that yield a name other than "." or "..".
 */
#include "platform/ftp_listing.h"

#include <QRegularExpression>

namespace {

// Type and permissions, link count, owner and group (either may be missing), size, date, name.
// The lazy owner part lets numeric owners and groups stand before the size.
const QRegularExpression unixLine(
    QStringLiteral(R"(^([-dlbcps])\S{9}\S*\s+\d+\s+(?:.*?\s+)?(\d+)\s+[A-Za-z]{3}\s+\d{1,2}\s+)"
                   R"((?:\d{1,2}:\d{2}|\d{4}) (.+)$)"));
const QRegularExpression dosLine(
    QStringLiteral(R"(^\d{2}-\d{2}-\d{2,4}\s+\d{1,2}:\d{2}\s*[AaPp][Mm]\s+(<DIR>|\d+)\s+(.+)$)"));

bool isListedEntry(const RemoteEntry& entry) {
    return !entry.name.isEmpty() && entry.name != u"." && entry.name != u"..";
}

} // namespace

QList<RemoteEntry> parseFtpListing(const QByteArray& listing) {
    QList<RemoteEntry> entries;
    for (const QByteArray& rawLine : listing.split('\n')) {
        // Carriage returns are dropped so that CRLF lines match the end anchors.
        const QString line = QString::fromUtf8(rawLine).remove(u'\r');
        RemoteEntry entry;
        if (const auto match = unixLine.match(line); match.hasMatch()) {
            const QChar type = match.captured(1).at(0);
            entry.isFolder = type == u'd';
            entry.size = match.captured(2).toLongLong();
            entry.name = match.captured(3);
            // A link line ends with "name -> target"; only the part before the first " -> " is
            // kept.
            if (type == u'l')
                entry.name = entry.name.section(QStringLiteral(" -> "), 0, 0);
        } else if (const auto dos = dosLine.match(line); dos.hasMatch()) {
            entry.isFolder = dos.captured(1) == u"<DIR>";
            // DOS lines give "<DIR>" in place of a size, so folders get size 0.
            entry.size = entry.isFolder ? 0 : dos.captured(1).toLongLong();
            entry.name = dos.captured(2);
        }
        // A line matching neither pattern leaves the name empty and is skipped.
        if (isListedEntry(entry))
            entries.append(entry);
    }
    return entries;
}
