#pragma once

#include "core/color.h"
#include "elements/element_owner.h"

#include <QDomElement>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;
class RecordText;

enum class ElementKind {
    TextInput,
    TextArea,
    CheckBox,
    RadioButton,
    Label,
    DropDown,
    List,
    Button,
    Image
};

// The kind a record tag, compared in lower case, stands for ("submitbutton" and "browsebutton"
// are both buttons); nullopt for any other tag.
std::optional<ElementKind> elementKindForTag(const QString& tag);

// Where a point over an element falls: the edges and corners resize, the client area drags.
enum class HitZone { Client, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// Every item the user places on a form. The form owns its elements; they paint themselves with
// QPainter, answer hit tests and write and read their record of the description file.
class ZXFormBaseComponent {
public:
    virtual ~ZXFormBaseComponent();
    ZXFormBaseComponent(const ZXFormBaseComponent&) = delete;
    ZXFormBaseComponent& operator=(const ZXFormBaseComponent&) = delete;

    ElementKind kind() const { return kind_; }
    // Draws the element with the painter's origin at the element's top-left corner.
    virtual void Paint(QPainter& painter) = 0;
    virtual QString WriteRecord() const = 0;
    virtual void ReadRecord(const QDomElement& node);
    // The record as undo entries and the clipboard keep it: what a form file cannot say but
    // bringing the element back needs, such as where its picture came from, rides along.
    virtual QString heldRecord() const { return WriteRecord(); }
    virtual void readHeldRecord(const QDomElement& node) { ReadRecord(node); }
    // point is in element coordinates. Remembers the bounds a following resize is recorded against.
    virtual HitZone HitTest(QPoint point);

    void Select();
    void SnapToGrid();
    void NoteResize();
    void PaintSelectionMark(QPainter& painter) const;
    void CopyStyleFromLast();
    // The end of a drag that began at from: snap unless Ctrl was held, and record the move.
    void finishMove(QPoint from, bool ctrlHeld);

    // Names the element in undo records; distinct for every element made during the run.
    quint32 handle() const { return handle_; }
    bool selected() const { return selected_; }

    int left() const { return bounds_.left(); }
    int top() const { return bounds_.top(); }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    QRect bounds() const { return bounds_; }
    void moveTo(int left, int top);
    void resize(int width, int height);
    void setBounds(int left, int top, int width, int height);
    // Puts bounds back without recording anything: undo uses it.
    void restoreBounds(int left, int top, int width, int height);

    const QString& name() const { return name_; }
    void setName(const QString& name);

    const QString& fontName() const { return fontName_; }
    void setFontName(const QString& fontName);
    int fontSize() const { return fontSize_; }
    void setFontSize(int fontSize);
    bool fontBold() const { return fontBold_; }
    void setFontBold(bool bold);
    bool fontItalic() const { return fontItalic_; }
    void setFontItalic(bool italic);

    Color fontColor = kBlack;
    Color bkColor = kWhite;
    bool focused = false;
    bool resizable;
    QRect boundsBefore{0, 0, 0, 0};

protected:
    ZXFormBaseComponent(ElementOwner& owner, ElementKind kind, bool resizable);

    ElementOwner& owner() const { return owner_; }

    // "<tag" and the name, x, y, w and h lines that most records start with.
    RecordText startRecord(QLatin1String tag, int writtenHeight) const;
    // x, y, w, h, name and focused, common to every record.
    void readCommonAttributes(const QDomElement& node, int defaultHeight = 20);
    // fontbold="bold" and fontitalic="italic" add to the style; their absence removes nothing.
    void readFontStyle(const QDomElement& node);
    // The face from "fontname" and the colour from "fontcolor" when that is not empty.
    void readFontFaceAndColor(const QDomElement& node);
    // The element's font with the face, style and a size in points as the element draws it.
    QFont drawingFont(int pointSize) const;
    // Paints the form's surface picture under the element, so it looks transparent.
    void paintSurfaceUnder(QPainter& painter) const;
    // Kinds that size themselves to their caption refit here.
    virtual void styleChanged() {}

    // The point size the element last drew its text with; the surface's 8 points at first.
    int drawingPointSize = 8;

private:
    friend class ElementOwner;

    ElementOwner& owner_;
    const ElementKind kind_;
    const quint32 handle_;
    QRect bounds_{0, 0, 0, 0};
    QString name_;
    QString fontName_ = QStringLiteral("Arial");
    int fontSize_ = 12;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    bool selected_ = false;
    quint64 listOrder_ = 0;
};

// Font sizes are given in points of a 96 dots-per-inch screen, whatever the display reports.
int pixelsForPoints(int points);

inline void ElementOwner::markSelected(ZXFormBaseComponent& element, bool selected) {
    element.selected_ = selected;
}
inline quint64 ElementOwner::listOrder(const ZXFormBaseComponent& element) {
    return element.listOrder_;
}
inline void ElementOwner::setListOrder(ZXFormBaseComponent& element, quint64 order) {
    element.listOrder_ = order;
}
