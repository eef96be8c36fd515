/*
 * Draws the drop-down as a sunken field with the arrow picture at its right end. It writes and
 * reads its "combobox" record through ItemElement's shared item helpers. When it is an e-mail box,
 * item addresses are masked on writing and unmasked on reading.
 */
#include "elements/combo_box.h"

#include "core/attributes.h"
#include "elements/drawing.h"
#include "elements/element_art.h"
#include "elements/record_text.h"
#include "elements/text_field.h"

#include <QPainter>

namespace {
// The same width as dropDownArrowPicture, 18 pixels.
const int kArrowWidth = 18;
}

ZXFormComboBox::ZXFormComboBox(ElementOwner& owner)
    : ItemElement(owner, ElementKind::DropDown, true, QStringLiteral("Select One...")) {
    setName(owner.uniqueName(QStringLiteral("My Drop Down ")));
    resize(100, 20);
    resizable = false;
}

HitZone ZXFormComboBox::HitTest(QPoint point) {
    return horizontalHitTest(*this, point);
}

void ZXFormComboBox::Paint(QPainter& painter) {
    // At the default width of 100 the field is 82 pixels wide and the arrow starts at x = 82.
    const int fieldWidth = width() - kArrowWidth;
    paintSurfaceUnder(painter);
    painter.fillRect(QRect(0, 0, fieldWidth - 1, height()), toQColor(bkColor));
    paintSunkenFrame(painter, fieldWidth, height());
    painter.drawImage(QPoint(fieldWidth, 0), dropDownArrowPicture());
    if (selected())
        PaintSelectionMark(painter);
}

QString ZXFormComboBox::WriteRecord() const {
    RecordText record = startItemsRecord(QLatin1String("combobox"));
    record.attr(QLatin1String("isemail"),
                isEmail ? QStringLiteral("true") : QStringLiteral("false"));
    // isEmail both fills the attribute above and decides whether the item lines are masked.
    finishItemsRecord(record, isEmail);
    return record.close(QLatin1String("</combobox>"));
}

void ZXFormComboBox::ReadRecord(const QDomElement& node) {
    ItemElement::ReadRecord(node);
    // isemail can only turn isEmail on; a false or missing value keeps the current setting.
    if (attrEquals(node, QStringLiteral("isemail"), QLatin1String("true")))
        isEmail = true;
    // isEmail must be settled first, because it decides whether the item texts are unmasked.
    readItems(node, isEmail);
}
