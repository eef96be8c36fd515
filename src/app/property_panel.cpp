/*
 * Lays out an element panel's rows from the top down and connects the font, colour, style and size
 * fields that every kind may share to the current element. Each add*Row helper creates a field
 * without a parent. addRow then parents it to the panel, adds an optional word-wrapped caption and
 * lets placeRow position the row. fill sets the shared fields that exist while an UpdatingControls
 * guard is held, then calls the kind's load. beginEdit returns null while updatingControls is set,
 * so the change signals raised by filling write nothing back. Each edit that beginEdit accepts
 * marks currentForm modified before the handler writes the value and emits elementChanged.
 */
#include "app/property_panel.h"

#include "app/property_fields.h"
#include "app/property_filters.h"
#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/updating_controls.h"
#include "platform/widgets/color_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Captions take x 0 to 69 and fields x 72 to 183, with a 2-pixel gap between them, so a panel is
// 184 pixels wide.
constexpr int kFieldLeft = 72;
constexpr int kFieldWidth = 112;
constexpr int kCaptionWidth = kFieldLeft - 2;
// A row with one-line widgets is 21 high plus a 3-pixel gap, so such rows start every 24 pixels.
constexpr int kRowHeight = 21;
constexpr int kRowGap = 3;

} // namespace

ElementPanel::ElementPanel(ElementKind kind, const char* objectName, int height, Prompts& prompts,
                           QWidget* parent)
    : QWidget(parent), prompts_(prompts), kind_(kind) {
    setObjectName(QLatin1String(objectName));
    resize(kFieldLeft + kFieldWidth, height);
    // The product picture lies behind the panels: they paint the page's background over it.
    setAutoFillBackground(true);
    // Panels start hidden; the pane shows at most one of them at a time.
    hide();
}

void ElementPanel::fill(ZXFormBaseComponent& element) {
    // The guard lives until the end of fill, so it also covers the kind's load.
    const UpdatingControls updating;
    // Each shared field stays null unless its add*Row ran in the kind's constructor, so a kind
    // fills only the rows it has.
    if (fontFace_)
        fontFace_->setCurrentFont(QFont(element.fontName()));
    if (fontColor_)
        fontColor_->setColor(element.fontColor);
    if (bkColor_)
        bkColor_->setColor(element.bkColor);
    if (style_)
        style_->setCurrentIndex(stylePosition(element));
    // A size the list does not offer leaves it showing what it showed before.
    if (size_ && sizePosition(element.fontSize()) >= 0)
        size_->setCurrentIndex(sizePosition(element.fontSize()));
    load(element);
}

// Worked example: a caption that wraps to 32 pixels beside a one-line field of 21 gives a row 32
// high. The field is placed (32 - 21) / 2 = 5 pixels down, so it is centred on the caption, and
// the next row starts 35 lower.
void ElementPanel::placeRow(QWidget* label, QWidget* field) {
    int fieldHeight = kRowHeight;
    // Widgets that grow with their width, such as a row holding a wrapping label, get the height
    // they need at the 112-pixel field width.
    if (field->hasHeightForWidth())
        fieldHeight = std::max(fieldHeight, field->heightForWidth(kFieldWidth));
    int rowHeight = fieldHeight;
    if (label) {
        rowHeight = std::max(rowHeight, label->heightForWidth(kCaptionWidth));
        label->setGeometry(0, nextTop_, kCaptionWidth, rowHeight);
    }
    field->setGeometry(kFieldLeft, nextTop_ + (rowHeight - fieldHeight) / 2, kFieldWidth,
                       fieldHeight);
    nextTop_ += rowHeight + kRowGap;
}

void ElementPanel::addRow(const QString& caption, QWidget* field) {
    // Fields come from the helpers without a parent and become the panel's children here, so the
    // panel owns them.
    field->setParent(this);
    QLabel* label = nullptr;
    if (!caption.isEmpty()) {
        label = new QLabel(caption, this);
        label->setWordWrap(true);
        label->setBuddy(field);
    }
    placeRow(label, field);
}

QLineEdit* ElementPanel::addNameRow() {
    // The name field is remembered so that beginEdit can tell its edits apart and run the name
    // filter on them.
    nameField_ = new NameEdit(prompts_);
    nameField_->setObjectName(QStringLiteral("name"));
    addRow(QStringLiteral("Name:"), nameField_);
    return nameField_;
}

QLineEdit* ElementPanel::addTextRow(const QString& caption, const char* objectName,
                                    TextFilter filter) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(objectName));
    addRow(caption, edit);
    // Only rows created with Markup are listed, and beginEdit runs the text filter only on those.
    if (filter == TextFilter::Markup)
        markupFiltered_.append(edit);
    return edit;
}

QCheckBox* ElementPanel::addCheckRow(const QString& caption, const char* objectName) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(objectName));
    // A check box carries its own caption text, so the row gets no label.
    addRow(QString(), box);
    return box;
}

QComboBox* ElementPanel::addPickRow(const QString& caption, const QStringList& entries,
                                    const char* objectName) {
    QComboBox* list = makePickList(entries, objectName, nullptr);
    addRow(caption, list);
    return list;
}

void ElementPanel::addFontFaceRow(const QString& caption) {
    fontFace_ = makeFontList("fontName", nullptr);
    addRow(caption, fontFace_);
    connect(fontFace_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        // beginEdit is called without a source, so no text filter runs for font, colour, style or
        // size edits.
        if (ZXFormBaseComponent* element = beginEdit()) {
            element->setFontName(font.family());
            emit elementChanged();
        }
    });
}

void ElementPanel::addFontColorRow() {
    fontColor_ = new ColorPicker;
    fontColor_->setObjectName(QStringLiteral("fontColor"));
    addRow(QStringLiteral("Font Color:"), fontColor_);
    connect(fontColor_, &ColorPicker::colorChanged, this, [this](Color color) {
        if (ZXFormBaseComponent* element = beginEdit()) {
            element->fontColor = color;
            emit elementChanged();
        }
    });
}

void ElementPanel::addBackgroundRow() {
    bkColor_ = new ColorPicker;
    bkColor_->setObjectName(QStringLiteral("bkColor"));
    addRow(QStringLiteral("Background:"), bkColor_);
    connect(bkColor_, &ColorPicker::colorChanged, this, [this](Color color) {
        if (ZXFormBaseComponent* element = beginEdit()) {
            element->bkColor = color;
            emit elementChanged();
        }
    });
}

void ElementPanel::addStyleRow(const QString& caption) {
    style_ = makeStyleList(nullptr);
    addRow(caption, style_);
    connect(style_, &QComboBox::currentIndexChanged, this, [this](int position) {
        ZXFormBaseComponent* element = beginEdit();
        // A position of -1 is skipped: a combo box reports it when its list has no current entry.
        if (element && position >= 0) {
            applyStylePosition(*element, position);
            emit elementChanged();
        }
    });
}

void ElementPanel::addSizeRow() {
    size_ = makeSizeList(nullptr);
    addRow(QStringLiteral("Font Size:"), size_);
    connect(size_, &QComboBox::currentIndexChanged, this, [this](int position) {
        ZXFormBaseComponent* element = beginEdit();
        if (element && position >= 0) {
            element->setFontSize(sizeAtPosition(position));
            emit elementChanged();
        }
    });
}

ZXFormBaseComponent* ElementPanel::beginEdit(QObject* source) {
    // All three refusals leave the form unmodified, and so does an edit while fields are being
    // filled.
    if (updatingControls || !currentForm || !currentForm->currentElement())
        return nullptr;
    // The name field is matched by pointer first. Any other source counts only if it is a line
    // edit registered as markup-filtered, and qobject_cast turns a null source into null.
    if (source && source == nameField_)
        FilterNameEdit(*nameField_);
    else if (auto* edit = qobject_cast<QLineEdit*>(source); edit && markupFiltered_.contains(edit))
        FilterTextEdit(*edit);
    // The form is marked modified here, before the caller writes anything. So it is marked even if
    // the caller then finds the element is of another type and writes nothing.
    currentForm->setModified(true);
    return currentForm->currentElement();
}
