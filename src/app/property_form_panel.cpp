/*
 * Lays out the form's settings panel by hand on fixed rows and writes each edit straight into the
 * open form. fill sets every control from a form with UpdatingControls on, so the edit handlers,
 * which check updatingControls, ignore those writes. Colour and size edits mark the form modified
 * and emit formChanged; the highlight colour only marks it modified, and the transition does
 * neither. The email, background and clear buttons only pass their clicks on as signals for the
 * owner to act on.
 */
#include "app/property_form_panel.h"

#include "app/property_fields.h"
#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/updating_controls.h"
#include "platform/widgets/color_picker.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

namespace {

// Row r starts at y = r * 28; controls are 22 high, leaving a 6-pixel gap between rows.
constexpr int kRowPitch = 28;
constexpr int kRowHeight = 22;
constexpr int kPanelWidth = 185;
constexpr int kColorWidth = 34;

// A caption as wide as its text, at left on the row; answers where the next control may start.
int caption(const QString& text, QWidget* parent, int left, int row) {
    auto* label = new QLabel(text, parent);
    // Text 80 pixels wide at left 0 gives a label 82 wide, and the next control may start at 84.
    const int width = label->fontMetrics().horizontalAdvance(text) + 2;
    label->setGeometry(left, row * kRowPitch, width, kRowHeight);
    return left + width + 2;
}

// A caption that ends just before the control at right.
void captionBefore(const QString& text, QWidget* parent, int right, int row) {
    // The label's right edge falls 2 pixels before right: right 151 and text 40 wide give a label
    // 42 wide at left 107, ending at 149.
    caption(text, parent, right - 2 - (parent->fontMetrics().horizontalAdvance(text) + 2), row);
}

QToolButton* pictureButton(QStyle::StandardPixmap icon, const char* objectName, QWidget* parent,
                           QRect geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setGeometry(geometry);
    return button;
}

ColorPicker* colorField(const char* objectName, QWidget* parent, QRect geometry) {
    auto* picker = new ColorPicker(parent);
    picker->setObjectName(QLatin1String(objectName));
    picker->setGeometry(geometry);
    return picker;
}

// Wide enough for its largest number and its up and down buttons.
QSpinBox* sizeField(const char* objectName, int maximum, QWidget* parent, int left, int top) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(QLatin1String(objectName));
    field->setRange(0, maximum);
    // 400 lies inside both fields' ranges; fill replaces it with the form's size.
    field->setValue(400);
    // At least 52 pixels wide.
    field->setGeometry(left, top, std::max(52, field->minimumSizeHint().width()), kRowHeight);
    return field;
}

} // namespace

FormSettingsPanel::FormSettingsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("formSettingsPanel"));
    // Room for six rows: the last starts at 140 and ends at 162.
    resize(kPanelWidth, 169);

    caption(QStringLiteral("Form Email Settings:"), this, 0, 0);
    QToolButton* emailSettings = pictureButton(QStyle::SP_FileDialogInfoView, "emailSettings", this,
                                               QRect(kPanelWidth - 24, 0, 24, kRowHeight));
    caption(QStringLiteral("Form Background Image:"), this, 0, 1);
    QToolButton* background = pictureButton(QStyle::SP_DirOpenIcon, "backgroundPicture", this,
                                            QRect(kPanelWidth - 40, kRowPitch, 22, kRowHeight));
    // The 16-pixel clear button sits at the right edge, 3 pixels down to centre it in the row; the
    // picture button ends 2 pixels before it.
    QToolButton* clear = pictureButton(QStyle::SP_DialogResetButton, "clearImage", this,
                                       QRect(kPanelWidth - 16, kRowPitch + 3, 16, 16));
    clear->setToolTip(QStringLiteral("Clear Image"));
    caption(QStringLiteral("Form Highlight Color:"), this, 0, 2);
    themeColor_ =
        colorField("themeColor", this, QRect(kPanelWidth - 60, 2 * kRowPitch, 60, kRowHeight));
    // The second field of a row keeps to the right edge, its caption just before it.
    int left = caption(QStringLiteral("Background:"), this, 0, 3);
    bkColor_ = colorField("bkColor", this, QRect(left, 3 * kRowPitch, kColorWidth, kRowHeight));
    // 185 - 34 = 151, so the border colour ends at the panel's right edge.
    const int borderLeft = kPanelWidth - kColorWidth;
    captionBefore(QStringLiteral("Border:"), this, borderLeft, 3);
    outlineColor_ =
        colorField("outlineColor", this, QRect(borderLeft, 3 * kRowPitch, kColorWidth, kRowHeight));
    left = caption(QStringLiteral("Width:"), this, 0, 4);
    width_ = sizeField("width", 1000, this, left, 4 * kRowPitch);
    // The height field is first made at x 0 so its width is known, then moved to the right edge,
    // and its caption placed before it.
    height_ = sizeField("height", 5000, this, 0, 4 * kRowPitch);
    height_->move(kPanelWidth - height_->width(), height_->y());
    captionBefore(QStringLiteral("Height:"), this, height_->x(), 4);
    left = caption(QStringLiteral("Transition:"), this, 0, 5);
    transition_ =
        makePickList({QStringLiteral("None"), QStringLiteral("Top"), QStringLiteral("Right"),
                      QStringLiteral("Bottom"), QStringLiteral("Left")},
                     "transition", this);
    // The list fills the rest of the row after its caption.
    transition_->setGeometry(left, 5 * kRowPitch, kPanelWidth - left, kRowHeight);

    connect(emailSettings, &QToolButton::clicked, this, &FormSettingsPanel::emailSettingsRequested);
    connect(background, &QToolButton::clicked, this,
            &FormSettingsPanel::backgroundPictureRequested);
    connect(clear, &QToolButton::clicked, this, &FormSettingsPanel::clearBackgroundRequested);
    connect(themeColor_, &ColorPicker::colorChanged, this, &FormSettingsPanel::highlightEdited);
    // Both colours share one handler, which writes the two together.
    for (ColorPicker* picker : {bkColor_, outlineColor_})
        connect(picker, &ColorPicker::colorChanged, this, &FormSettingsPanel::coloursEdited);
    // The member pointer chooses which side sizeEdited writes.
    connect(width_, &QSpinBox::valueChanged, this,
            [this](int value) { sizeEdited(&ZXFlashForm::width, value); });
    connect(height_, &QSpinBox::valueChanged, this,
            [this](int value) { sizeEdited(&ZXFlashForm::height, value); });
    connect(transition_, &QComboBox::currentIndexChanged, this,
            &FormSettingsPanel::transitionChosen);
}

void FormSettingsPanel::fill(const ZXFlashForm& form) {
    const UpdatingControls updating;
    // The stored transition is the list position: 0 None, 1 Top, 2 Right, 3 Bottom, 4 Left.
    transition_->setCurrentIndex(form.settings.transition);
    themeColor_->setColor(form.settings.themeColor);
    bkColor_->setColor(form.settings.bkColor);
    outlineColor_->setColor(form.settings.outlineColor);
    height_->setValue(form.height);
    width_->setValue(form.width);
}

void FormSettingsPanel::coloursEdited() {
    // Skips writes made while fill runs and edits with no form open.
    if (updatingControls || !currentForm)
        return;
    currentForm->settings.bkColor = bkColor_->color();
    currentForm->settings.outlineColor = outlineColor_->color();
    currentForm->setModified(true);
    emit formChanged();
}

void FormSettingsPanel::highlightEdited(Color color) {
    if (updatingControls || !currentForm)
        return;
    // Stored and marked modified, but formChanged is not emitted.
    currentForm->settings.themeColor = color;
    currentForm->setModified(true);
}

// Width set to 500 calls sizeEdited(&ZXFlashForm::width, 500), which stores 500 in the form's
// width.
void FormSettingsPanel::sizeEdited(int ZXFlashForm::*side, int value) {
    if (updatingControls || !currentForm)
        return;
    // On while the surface follows the new size, so the size fields it refills stay quiet.
    const UpdatingControls updating;
    currentForm->*side = value;
    currentForm->setModified(true);
    emit formChanged();
}

// Not guarded by updatingControls, and a transition alone does not count as a change to save.
void FormSettingsPanel::transitionChosen(int position) {
    // Position -1, a cleared selection, is ignored.
    if (currentForm && position >= 0)
        currentForm->settings.transition = position;
}
