#pragma once

#include <QString>
#include <QStringList>

// The description files opened in this run, written to "mri.txt" in the application folder after
// every Open. The file is never read back.
class RecentFiles {
public:
    explicit RecentFiles(QString listPath) : listPath_(std::move(listPath)) {}

    // Adds path (a path already there swaps places with the first entry) and rewrites the file.
    // Throws FormError when the file cannot be written.
    void add(const QString& path);

private:
    QString listPath_;
    QStringList paths_;
};
