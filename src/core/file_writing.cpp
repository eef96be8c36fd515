/*
 * Writes through QSaveFile; if opening, writing every byte or committing fails, FormError names
 * the native path and the reason.
 */
#include "core/file_writing.h"

#include "core/form_error.h"

#include <QDir>
#include <QSaveFile>

void saveFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FormError(QStringLiteral("Could not write %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
}
