/*
 * Holds what every form element shares: a run-wide handle, its bounds, its name, its font style
 * and its colours. Every change of geometry passes through a limit of plus or minus 2^24. A size
 * change compares against the bounds saved by the last hit test and, when they differ, hands a
 * resize record to the owner. A finished drag snaps to a four-pixel grid unless Ctrl was held, and
 * records the move. Renames and selection go through the owning ElementOwner. Reading a record
 * sets the bounds, name and focus, and the font helpers fill in style attributes.
 */
#include "elements/base_component.h"

#include "core/attributes.h"
#include "core/text_helpers.h"
#include "elements/record_text.h"
#include "elements/style_copy.h"
#include "elements/undo_records.h"

#include <QHash>
#include <QPainter>

namespace {

// The counter is shared by all elements, and the first handle handed out is 1.
quint32 nextHandle() {
    static quint32 counter = 0;
    return ++counter;
}

// Buttons and images never take their style from an earlier element.
bool copiesStyle(ElementKind kind) {
    return kind != ElementKind::Button && kind != ElementKind::Image;
}

// Records may carry any 32-bit number; keeping geometry well inside that range means no sum of
// positions and sizes can overflow.
constexpr int kGeometryLimit = 1 << 24;

// For example, 20000000 becomes 16777216 and -20000000 becomes -16777216.
int limited(int value) {
    return std::clamp(value, -kGeometryLimit, kGeometryLimit);
}

QRect limitedRect(int left, int top, int width, int height) {
    return QRect(limited(left), limited(top), limited(width), limited(height));
}

// Rounds to the nearest multiple of 4, ties upward: 5 gives 4, 6 and 7 give 8. Division truncates
// toward zero, so negative values end at the multiple nearer zero: -3 gives 0 and -6 gives -4.
int snapped(int value) {
    int q = value / 4 * 4;
    if (value - q >= 2)
        q += 4;
    return q;
}

} // namespace

std::optional<ElementKind> elementKindForTag(const QString& tag) {
    static const QHash<QString, ElementKind> kinds{
        {QStringLiteral("textinput"), ElementKind::TextInput},
        {QStringLiteral("textarea"), ElementKind::TextArea},
        {QStringLiteral("checkbox"), ElementKind::CheckBox},
        {QStringLiteral("radiobutton"), ElementKind::RadioButton},
        {QStringLiteral("label"), ElementKind::Label},
        {QStringLiteral("combobox"), ElementKind::DropDown},
        {QStringLiteral("list"), ElementKind::List},
        {QStringLiteral("submitbutton"), ElementKind::Button},
        {QStringLiteral("browsebutton"), ElementKind::Button},
        {QStringLiteral("image"), ElementKind::Image}};
    // Tags are matched in lower case, so "CheckBox" and "checkbox" find the same kind.
    const auto found = kinds.constFind(tag.toLower());
    if (found == kinds.constEnd())
        return std::nullopt;
    return *found;
}

int pixelsForPoints(int points) {
    // Sizes that only a record can bring stay within what a screen can draw.
    const int drawable = std::clamp(points, 1, 1000);
    // Converts at 96/72 and rounds half up: 12 points gives 1188 / 72 = 16 pixels, and 8 points
    // gives 804 / 72 = 11.
    return (drawable * 96 + 36) / 72;
}

ZXFormBaseComponent::ZXFormBaseComponent(ElementOwner& owner, ElementKind kind, bool resizable)
    : resizable(resizable), owner_(owner), kind_(kind), handle_(nextHandle()) {
    // CopyStyleFromLast sets the fields directly, so no styleChanged override runs while the
    // object is still being built.
    if (copyStyleOnCreate)
        CopyStyleFromLast();
}

ZXFormBaseComponent::~ZXFormBaseComponent() = default;

void ZXFormBaseComponent::ReadRecord(const QDomElement& node) {
    readCommonAttributes(node);
}

RecordText ZXFormBaseComponent::startRecord(QLatin1String tag, int writtenHeight) const {
    RecordText record(tag);
    record.attr(QLatin1String("name"), EscapeXml(StripMarkupChars(name_)))
        .attr(QLatin1String("x"), left())
        .attr(QLatin1String("y"), top())
        .attr(QLatin1String("w"), width())
        .attr(QLatin1String("h"), writtenHeight);
    return record;
}

void ZXFormBaseComponent::readCommonAttributes(const QDomElement& node, int defaultHeight) {
    // Width defaults to 100 and height to defaultHeight; setBounds notes a resize only when the
    // size differs from the current one.
    setBounds(getIntAttr(node, QStringLiteral("x"), 0), getIntAttr(node, QStringLiteral("y"), 0),
              getIntAttr(node, QStringLiteral("w"), 100),
              getIntAttr(node, QStringLiteral("h"), defaultHeight));
    setName(getTextAttr(node, QStringLiteral("name")));
    // The element is focused only when the attribute reads "true".
    focused = attrEquals(node, QStringLiteral("focused"), QLatin1String("true"));
}

void ZXFormBaseComponent::readFontStyle(const QDomElement& node) {
    if (attrEquals(node, QStringLiteral("fontbold"), QLatin1String("bold")))
        setFontBold(true);
    if (attrEquals(node, QStringLiteral("fontitalic"), QLatin1String("italic")))
        setFontItalic(true);
}

void ZXFormBaseComponent::readFontFaceAndColor(const QDomElement& node) {
    setFontName(getTextAttr(node, QStringLiteral("fontname")));
    readColorAttr(node, QStringLiteral("fontcolor"), fontColor);
}

HitZone ZXFormBaseComponent::HitTest(QPoint point) {
    // Saved on every hit test, even for elements that cannot be resized, so NoteResize compares
    // against the bounds at the press that began the drag.
    boundsBefore = bounds_;
    if (!resizable)
        return HitZone::Client;
    const int x = point.x(), y = point.y(), w = width(), h = height();
    // Corners are tested before edges: with width 100 and height 20, the point (98, 2) lies within
    // 4 of both the right and top edges and gives TopRight, not Right or Top.
    if (x <= 4 && y <= 4)
        return HitZone::TopLeft;
    if (x >= w - 4 && y <= 4)
        return HitZone::TopRight;
    if (x >= w - 4 && y >= h - 4)
        return HitZone::BottomRight;
    if (x <= 4 && y >= h - 4)
        return HitZone::BottomLeft;
    if (x <= 4)
        return HitZone::Left;
    if (y <= 4)
        return HitZone::Top;
    if (x >= w - 4)
        return HitZone::Right;
    if (y >= h - 4)
        return HitZone::Bottom;
    return HitZone::Client;
}

void ZXFormBaseComponent::Select() {
    owner_.selectElement(*this);
}

void ZXFormBaseComponent::SnapToGrid() {
    moveTo(snapped(left()), snapped(top()));
}

void ZXFormBaseComponent::finishMove(QPoint from, bool ctrlHeld) {
    // Snapping comes before the owner is told, so it learns the final position.
    if (!ctrlHeld)
        SnapToGrid();
    owner_.noteMoved(*this);
    // No record is made when the drag ended where it began; the record holds the start point so
    // undo can put the element back there.
    if (bounds_.topLeft() != from)
        owner_.recordUndo(moveRecord(handle_, from.x(), from.y()));
}

void ZXFormBaseComponent::NoteResize() {
    // A boundsBefore of zero width or height means no hit test has happened yet, so sizes set
    // while the element is being built or read record nothing.
    if (bounds_ != boundsBefore && boundsBefore.width() != 0 && boundsBefore.height() != 0)
        owner_.recordUndo(resizeRecord(handle_, boundsBefore));
}

void ZXFormBaseComponent::PaintSelectionMark(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // A cosmetic pen on drawRect covers one pixel past the rectangle's width and height, so one is
    // taken off to stay inside the element.
    const QRect frame(0, 0, width() - 1, height() - 1);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(frame);
    // Red dashes of one pixel over a solid white frame leave alternate pixels white and red, so
    // the mark shows on dark and light backgrounds alike.
    QPen dotted(QColor(255, 0, 0), 0);
    dotted.setDashPattern({1, 1});
    painter.setPen(dotted);
    painter.drawRect(frame);
    painter.restore();
}

void ZXFormBaseComponent::CopyStyleFromLast() {
    if (!copiesStyle(kind_))
        return;
    const ZXFormBaseComponent* last = owner_.lastElementOfKind(kind_);
    if (!last)
        return;
    // The fields are assigned directly, so styleChanged is not called for the copied style.
    fontSize_ = last->fontSize_;
    fontName_ = last->fontName_;
    fontColor = last->fontColor;
    fontBold_ = last->fontBold_;
    fontItalic_ = last->fontItalic_;
    bkColor = last->bkColor;
}

void ZXFormBaseComponent::moveTo(int left, int top) {
    // Only the position is limited and nothing is recorded; undo of a move depends on finishMove.
    bounds_.moveTo(limited(left), limited(top));
}

void ZXFormBaseComponent::restoreBounds(int left, int top, int width, int height) {
    bounds_ = limitedRect(left, top, width, height);
}

void ZXFormBaseComponent::resize(int width, int height) {
    setBounds(left(), top(), width, height);
}

void ZXFormBaseComponent::setBounds(int left, int top, int width, int height) {
    const QRect bounds = limitedRect(left, top, width, height);
    // A pure move keeps the size and so records nothing here.
    const bool sizeChanged = bounds.size() != bounds_.size();
    bounds_ = bounds;
    if (sizeChanged)
        NoteResize();
}

void ZXFormBaseComponent::setName(const QString& name) {
    // Setting the same name again sends the owner no notice.
    if (name == name_)
        return;
    const QString old = name_;
    name_ = name;
    // The owner is told the old name after the new one is in place.
    owner_.noteRename(*this, old);
}

void ZXFormBaseComponent::setFontName(const QString& fontName) {
    fontName_ = fontName;
    styleChanged();
}

void ZXFormBaseComponent::setFontSize(int fontSize) {
    fontSize_ = fontSize;
    styleChanged();
}

void ZXFormBaseComponent::setFontBold(bool bold) {
    fontBold_ = bold;
    styleChanged();
}

void ZXFormBaseComponent::setFontItalic(bool italic) {
    fontItalic_ = italic;
    styleChanged();
}

QFont ZXFormBaseComponent::drawingFont(int pointSize) const {
    QFont font(fontName_);
    font.setPixelSize(pixelsForPoints(pointSize));
    font.setBold(fontBold_);
    font.setItalic(fontItalic_);
    return font;
}

void ZXFormBaseComponent::paintSurfaceUnder(QPainter& painter) const {
    const QImage& surface = owner_.surfacePicture();
    // The part of the surface under the element's bounds is drawn at the painter's origin; a null
    // surface leaves the area unpainted.
    if (!surface.isNull())
        painter.drawImage(QPoint(0, 0), surface, bounds_);
}
