/*
 * Keeps this run's opened paths in memory, matching them case-insensitively, and after each add
 * rewrites the whole list to the file as UTF-8 lines ending in CR LF.
 */
#include "app/recent_files.h"

#include "core/file_writing.h"

void RecentFiles::add(const QString& path) {
    if (path.isEmpty())
        return;
    const auto found = std::find_if(paths_.begin(), paths_.end(), [&](const QString& known) {
        return known.compare(path, Qt::CaseInsensitive) == 0;
    });
    if (found == paths_.end())
        paths_.append(path);
    else
        paths_.swapItemsAt(0, found - paths_.begin());
    QString text;
    for (const QString& known : paths_)
        text += known + QStringLiteral("\r\n");
    saveFileAtomically(listPath_, text.toUtf8());
}
