#pragma once

#include <QRect>
#include <QString>

// The records of an undo entry, each naming its element by handle.
QString moveRecord(quint32 handle, int left, int top);
QString resizeRecord(quint32 handle, const QRect& bounds);
QString undoEntry(const QString& records);
