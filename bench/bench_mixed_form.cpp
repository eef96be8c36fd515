/*
 * Builds benchmark forms that hold every element kind in turn, each filled with values like a
 * user's and given its own grid position. fillMixedForm adds the elements to any form and then
 * sizes the form to cover them. writeMixedForm does the same on a new form that also carries mail
 * settings and five hidden fields, derives its output names, and writes its description into the
 * folder. The index alone decides each element's kind, position, colours and flags, so a given
 * count always gives the same form.
 */
#include "bench_mixed_form.h"

#include "bench_host.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "elements/check_box.h"
#include "elements/combo_box.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/radio_button.h"
#include "elements/text_area.h"
#include "elements/text_field.h"

namespace {

// Grid of 40 columns set 190 pixels apart, with rows 30 pixels apart.
constexpr int kColumns = 40;
constexpr int kColumnWidth = 190;
constexpr int kRowHeight = 30;

const Color kPalette[] = {rgbColor(0, 0, 0), rgbColor(0x33, 0x66, 0x99), rgbColor(0xCC, 0, 0),
                          rgbColor(0xF0, 0xF0, 0xE8), rgbColor(0xFF, 0xFF, 0xFF)};
// Picks a palette colour by index, wrapping every five.
Color colorFor(int i) {
    return kPalette[i % std::size(kPalette)];
}

// One element of the kind the index picks, filled as a user would fill it. Elements sit on a
// grid of rows and columns, so that no two share a position.
void addElement(ZXFlashForm& form, int i) {
    // For i = 85: column 5 and row 2, giving x 958 and y 68.
    const int x = 8 + (i % kColumns) * kColumnWidth;
    const int y = 8 + (i / kColumns) * kRowHeight;
    const QString n = QString::number(i);
    ZXFormBaseComponent* added = nullptr;
    // The nine kinds' enumerator values are taken to be 0 to 8. Any other value matches no case
    // and leaves added null.
    switch (static_cast<ElementKind>(i % 9)) {
    case ElementKind::TextInput: {
        auto& e = static_cast<ZXFormTextField&>(
            form.addElement(ElementKind::TextInput, Placement::FromRecord));
        e.initValue = QStringLiteral("Your name ") + n;
        e.maxChars = 40;
        e.required = i % 2 == 0;
        // A mail box only for indices divisible by 90.
        e.emailBox = i % 90 == 0;
        added = &e;
        break;
    }
    case ElementKind::TextArea: {
        auto& e = static_cast<ZXFormTextArea&>(
            form.addElement(ElementKind::TextArea, Placement::FromRecord));
        // The value holds an ampersand and a CRLF line break, which the written file must carry
        // through.
        e.initValue = QStringLiteral("Comments & questions, line one\r\nline two");
        e.bkColor = colorFor(i + 3);
        e.setFontSize(12);
        added = &e;
        break;
    }
    case ElementKind::CheckBox: {
        auto& e = static_cast<ZXFormCheckBox&>(
            form.addElement(ElementKind::CheckBox, Placement::FromRecord));
        e.setLabel(QStringLiteral("Send me the newsletter ") + n);
        e.checked = i % 3 == 0;
        e.setFontSize(12);
        added = &e;
        break;
    }
    case ElementKind::RadioButton: {
        auto& e = static_cast<ZXFormRadioButton&>(
            form.addElement(ElementKind::RadioButton, Placement::FromRecord));
        e.setLabel(QStringLiteral("Option ") + n);
        // Radio buttons fall into groups of 36 consecutive indices: 0 to 35 are in Group 1, 36 to
        // 71 in Group 2.
        e.groupName = QStringLiteral("Group ") + QString::number(i / 36 + 1);
        e.value = QStringLiteral("radiobutton") + n;
        e.setFontSize(16);
        added = &e;
        break;
    }
    case ElementKind::Label: {
        auto& e =
            static_cast<ZXFormLabel&>(form.addElement(ElementKind::Label, Placement::FromRecord));
        // The text holds angle brackets that XML must escape.
        e.setText(QStringLiteral("Question ") + n + QStringLiteral(": <required>"));
        e.setFontBold(i % 2 == 0);
        e.setFontName(QStringLiteral("Verdana"));
        added = &e;
        break;
    }
    case ElementKind::DropDown: {
        auto& e = static_cast<ZXFormComboBox&>(
            form.addElement(ElementKind::DropDown, Placement::FromRecord));
        e.isEmail = i % 4 == 0;
        if (e.isEmail) {
            e.AddItem(QStringLiteral("Sales:sales@example.com"));
            e.AddItem(QStringLiteral("Support:help@example.org"));
        } else {
            for (const char* item : {"Small", "Medium", "Large", "Extra large"})
                e.AddItem(QLatin1String(item));
        }
        added = &e;
        break;
    }
    case ElementKind::List: {
        auto& e =
            static_cast<ZXFormList&>(form.addElement(ElementKind::List, Placement::FromRecord));
        for (const char* item : {"Red", "Green", "Blue"})
            e.AddItem(QLatin1String(item));
        e.resize(120, 60);
        added = &e;
        break;
    }
    case ElementKind::Button: {
        auto& e =
            static_cast<ZXFormButton&>(form.addElement(ElementKind::Button, Placement::FromRecord));
        e.isBrowse = i % 2 == 0;
        e.label = e.isBrowse ? QStringLiteral("Browse...") : QStringLiteral("Send");
        e.setFontSize(12);
        added = &e;
        break;
    }
    case ElementKind::Image: {
        // No such file: the reader tries it, finds nothing and keeps the record's size.
        auto& e =
            static_cast<ZXFormBkImage&>(form.addElement(ElementKind::Image, Placement::FromRecord));
        e.image = QStringLiteral("missing_picture_") + n + QStringLiteral(".jpg");
        // One index in 900 makes a background image, for example 8 and 908.
        e.isBackground = i % 900 == 8;
        added = &e;
        break;
    }
    }
    // The position is set last, after the kind-specific setup.
    added->moveTo(x, y);
    added->fontColor = colorFor(i % 3); // dark text on the light backgrounds
}

} // namespace

void fillMixedForm(ZXFlashForm& form, int count) {
    for (int i = 0; i < count; ++i)
        addElement(form, i);
    // For 10,000 elements the width is 7608 and the height is 8 + 251 × 30 = 7538. The extra row
    // holds a partial last row, or stays empty when count is a multiple of 40.
    form.width = 8 + kColumns * kColumnWidth;
    form.height = 8 + (count / kColumns + 1) * kRowHeight;
}

QString writeMixedForm(const QString& folder, int count) {
    ZXFlashForm form(benchHost, FormSettings::forNewForm(false));
    form.fileName = QStringLiteral("bench_%1.xml").arg(count);
    // Runs after fileName is set, so the derived names follow it.
    form.deriveOutputNames();
    form.settings.mailTo = QStringLiteral("orders@example.com");
    form.settings.subject = QStringLiteral("New order");
    // Five hidden fields, each with a value holding an ampersand.
    for (int i = 0; i < 5; ++i) {
        form.settings.hiddenNames.append(QStringLiteral("source") + QString::number(i));
        form.settings.hiddenValues.append(QStringLiteral("web & mail"));
    }
    fillMixedForm(form, count);
    writeDescription(form, folder);
    return form.fileName;
}
