/*
 * Formats the records an undo entry keeps to put an element back. Each record is one empty XML
 * element whose attributes hold the handle and the old place or bounds. For example, handle 7 at
 * 10, 20 gives <move handle="7" left="10" top="20"></move>.
 */
#include "elements/undo_records.h"

QString moveRecord(quint32 handle, int left, int top) {
    return QStringLiteral("<move handle=\"%1\" left=\"%2\" top=\"%3\"></move>")
        .arg(handle)
        .arg(left)
        .arg(top);
}

QString resizeRecord(quint32 handle, const QRect& bounds) {
    return QStringLiteral(
               "<resize handle=\"%1\" width=\"%2\" height=\"%3\" left=\"%4\" top=\"%5\"></resize>")
        .arg(handle)
        .arg(bounds.width())
        .arg(bounds.height())
        .arg(bounds.left())
        .arg(bounds.top());
}
