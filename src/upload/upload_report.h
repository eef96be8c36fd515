#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One file of an upload and how it went.
struct UploadedFile {
    enum Status {
        Waiting, // not reached yet
        Arrived, // on the server, as large as here
        Kept,    // the results file the server already had, left as it was
        Failed,  // tried, and not on the server complete
        NotSent, // never tried: the upload ended before
    };

    QString localPath;
    QString remoteName;
    qint64 size = 0; // here, in bytes
    Status status = Waiting;
    QString reason; // for Failed and NotSent, in the user's words

    bool succeeded() const { return status == Arrived || status == Kept; }
};

// What an upload did, file by file, in the order of the upload list.
struct UploadReport {
    QList<UploadedFile> files;
    // Set when the results file could not be made writable: the form cannot save results then.
    QString writableProblem;

    // True when every file is on the server complete.
    bool complete() const;
    // For the message box: which files arrived, which did not and why.
    QString summary() const;
};

Q_DECLARE_METATYPE(UploadedFile)
Q_DECLARE_METATYPE(UploadReport)
