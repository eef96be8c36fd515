/*
 * Builds the panel shared by the drop-down and the list element: name, an items button, background
 * and font colour, and for the drop-down an e-mail row. Name and e-mail edits go through beginEdit
 * and end in elementChanged; the items button emits itemsEditorRequested with the current element.
 * load sets the controls from an element of the panel's kind.
 */
#include "app/property_item_panels.h"

#include "document/current_form.h"
#include "document/flash_form.h"
#include "elements/combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

ItemsPanel::ItemsPanel(ElementKind kind, Prompts& prompts, QWidget* parent)
    : ElementPanel(kind, kind == ElementKind::DropDown ? "dropPanel" : "listPanel", 220, prompts,
                   parent) {
    const bool dropDown = kind == ElementKind::DropDown;
    name_ = addNameRow();
    auto* items = new QPushButton(QStringLiteral("Add or Edit..."));
    items->setObjectName(QStringLiteral("items"));
    addRow(dropDown ? QStringLiteral("Menu Items:") : QStringLiteral("List Items:"), items);
    // Only the drop-down gets the e-mail row; the list panel leaves it out.
    if (dropDown)
        isEmail_ = addPickRow(QStringLiteral("E-Mail Contact Box:"),
                              {QStringLiteral("Yes"), QStringLiteral("No")}, "isEmail");
    addBackgroundRow();
    addFontColorRow();

    connect(name_, &QLineEdit::textChanged, this, [this] {
        if (ZXFormBaseComponent* element = beginEdit(name_)) {
            // Any element beginEdit hands over gets the name; no kind is checked here.
            element->setName(name_->text());
            emit elementChanged();
        }
    });
    if (isEmail_)
        connect(isEmail_, &QComboBox::currentIndexChanged, this, [this](int position) {
            // The cast fails for lists and other kinds, so only a drop-down is changed.
            auto* dropDown = dynamic_cast<ZXFormComboBox*>(beginEdit());
            if (!dropDown || position < 0)
                return;
            // "Yes" at position 0 makes it an e-mail contact box.
            dropDown->isEmail = position == 0;
            emit elementChanged();
        });
    connect(items, &QPushButton::clicked, this, [this] {
        // Reads the current element from the open form, not through beginEdit; the kind check
        // guards the cast to ItemElement.
        ZXFormBaseComponent* element = currentForm ? currentForm->currentElement() : nullptr;
        if (element && element->kind() == this->kind())
            emit itemsEditorRequested(static_cast<ItemElement&>(*element));
    });
}

void ItemsPanel::load(ZXFormBaseComponent& element) {
    name_->setText(element.name());
    if (isEmail_)
        isEmail_->setCurrentIndex(static_cast<ZXFormComboBox&>(element).isEmail ? 0 : 1);
}
