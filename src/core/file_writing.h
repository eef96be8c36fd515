#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path in one step, so a failed write never leaves a truncated file where the
// last good one was. Throws FormError with the reason.
void saveFileAtomically(const QString& path, const QByteArray& bytes);
