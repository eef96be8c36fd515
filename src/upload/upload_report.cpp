/*
 * Judges an upload by the state of its files and writes the summary the user reads.
 */
#include "upload/upload_report.h"

#include <QStringList>
#include <algorithm>

bool UploadReport::complete() const {
    // An empty list counts as complete, which gives "All 0 files arrived complete."
    return std::all_of(files.begin(), files.end(),
                       [](const UploadedFile& file) { return file.succeeded(); });
}

QString UploadReport::summary() const {
    QStringList arrived;
    QStringList missing;
    // Kept files count as arrived. Every other status is listed by its reason, not by its name.
    for (const UploadedFile& file : files) {
        if (file.status == UploadedFile::Arrived)
            arrived << file.remoteName;
        else if (file.status == UploadedFile::Kept)
            arrived << file.remoteName +
                           QStringLiteral(" (already on the server and kept, with the results "
                                          "collected there)");
        else
            missing << file.reason;
    }
    // Arrived and Kept files are counted alike, so 3 arrived, 1 kept and 1 failed gives "4 of 5".
    const qsizetype arrivedCount = arrived.size();
    QString text =
        complete() ? QStringLiteral("All %1 files arrived complete.").arg(files.size())
                   : QStringLiteral("The upload did not finish: %1 of %2 files arrived complete.")
                         .arg(arrivedCount)
                         .arg(files.size());
    // What did not arrive comes first, then what arrived, then the writable problem, each after a
    // blank line.
    if (!missing.isEmpty())
        text += QStringLiteral("\n\nDid not arrive:\n") + missing.join(u'\n');
    if (!arrived.isEmpty())
        text += QStringLiteral("\n\nArrived:\n") + arrived.join(u'\n');
    if (!writableProblem.isEmpty())
        text += QStringLiteral("\n\n") + writableProblem;
    return text;
}
