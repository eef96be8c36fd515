/*
 * Draws the list box with its items and writes and reads its "list" record. Item texts are always
 * written and read as they are, with no address masking.
 */
#include "elements/list_box.h"

#include "core/attributes.h"
#include "elements/drawing.h"
#include "elements/record_text.h"

#include <QPainter>

ZXFormList::ZXFormList(ElementOwner& owner)
    : ItemElement(owner, ElementKind::List, true, QStringLiteral("Choose One...")) {
    setName(owner.uniqueName(QStringLiteral("My List Box ")));
    resize(100, 50);
}

void ZXFormList::Paint(QPainter& painter) {
    painter.save();
    // The clip keeps item text inside the element; restore lifts it before the frame is drawn.
    painter.setClipRect(QRect(0, 0, width(), height()));
    painter.fillRect(QRect(0, 0, width(), height()), toQColor(bkColor));
    // Items sit 22 pixels apart from y = 5. At the default height of 50, the third item, at y 49,
    // is clipped.
    for (int i = 0; i < items().size(); ++i)
        drawCaption(painter, QPoint(4, 5 + 22 * i), surfaceDefaultFont(), toQColor(fontColor),
                    items()[i]);
    painter.restore();
    paintSunkenFrame(painter, width(), height());
    if (selected())
        PaintSelectionMark(painter);
}

QString ZXFormList::WriteRecord() const {
    RecordText record = startItemsRecord(QLatin1String("list"));
    finishItemsRecord(record, false);
    return record.close(QLatin1String("</list>"));
}

void ZXFormList::ReadRecord(const QDomElement& node) {
    ItemElement::ReadRecord(node);
    readItems(node, false);
}
