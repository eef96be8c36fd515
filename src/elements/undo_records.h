#pragma once

#include <QRect>
#include <QString>

// The records of an undo entry that put an element back where it was, naming it by handle.
QString moveRecord(quint32 handle, int left, int top);
QString resizeRecord(quint32 handle, const QRect& bounds);
