#include "app/item_editor.h"

#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/updating_controls.h"
#include "elements/item_element.h"
#include "platform/widgets/ok_cancel_row.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The first line equal to text, letter case aside; an invalid block when there is none.
QTextBlock findLine(const QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().compare(text, Qt::CaseInsensitive) == 0)
            return block;
    }
    return {};
}

// Adds the entries that are not there yet as new last lines.
void addGroup(QTextCursor& cursor, const QStringList& entries) {
    for (const QString& entry : entries) {
        if (findLine(*cursor.document(), entry).isValid())
            continue;
        cursor.movePosition(QTextCursor::End);
        // A last line that the user left without a line break is not joined onto.
        if (cursor.block().text().isEmpty())
            cursor.insertText(entry + QLatin1Char('\n'));
        else
            cursor.insertText(QLatin1Char('\n') + entry);
    }
}

// Deletes the first line equal to each entry, with its line break.
void removeGroup(QTextCursor& cursor, const QStringList& entries) {
    for (const QString& entry : entries) {
        const QTextBlock line = findLine(*cursor.document(), entry);
        if (!line.isValid())
            continue;
        cursor.setPosition(line.position());
        const QTextBlock next = line.next();
        cursor.setPosition(next.isValid() ? next.position() : line.position() + line.length() - 1,
                           QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

} // namespace

TItemEditor::TItemEditor(ItemEditorLook look, QWidget* parent)
    : QDialog(parent), choices_(std::move(look.choices)) {
    setWindowTitle(look.caption);

    auto* explanation = new QLabel(look.explanation);
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setWordWrap(true);

    text_ = new QPlainTextEdit;
    text_->setObjectName(QStringLiteral("items"));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setMinimumSize(280, 220);

    presets_ = new QComboBox;
    presets_->setObjectName(QStringLiteral("presets"));
    for (const PresetChoice& choice : choices_)
        presets_->addItem(choice.caption);
    connect(presets_, &QComboBox::activated, this, &TItemEditor::choosePreset);

    auto* group = new QGroupBox(look.groupTitle);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(explanation);
    groupLayout->addWidget(text_);
    groupLayout->addWidget(presets_);

    const OkCancelRow buttons = makeOkCancelRow();
    connect(buttons.ok, &QPushButton::clicked, this, &TItemEditor::ok);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TItemEditor::editItems(const ItemElement& element) {
    QString text;
    for (const QString& item : element.items())
        text += item + QLatin1String("\r\n");
    text_->setPlainText(text);
    // Typing starts a new item.
    text_->moveCursor(QTextCursor::End);
    presets_->setCurrentIndex(-1);
    text_->setFocus();
    return exec() == Accepted;
}

void TItemEditor::choosePreset(int index) {
    const PresetChoice& choice = choices_[static_cast<std::size_t>(index)];
    // A group of hundreds of lines is drawn once, when it is complete.
    text_->setUpdatesEnabled(false);
    QTextCursor cursor(text_->document());
    cursor.beginEditBlock();
    for (const PresetStep& step : choice.steps) {
        if (step.add)
            addGroup(cursor, presetEntries(step.preset));
        else
            removeGroup(cursor, presetEntries(step.preset));
    }
    cursor.endEditBlock();
    text_->setUpdatesEnabled(true);
    if (choice.returnsToText) {
        text_->setFocus();
        text_->moveCursor(QTextCursor::End);
    }
}

void TItemEditor::ok() {
    if (updatingControls || !currentForm)
        return;
    auto* element = dynamic_cast<ItemElement*>(currentForm->currentElement());
    if (!element)
        return;
    // The text box has turned CR LF and lone CRs into LFs already.
    QStringList lines = text_->toPlainText().split(QLatin1Char('\n'));
    // A final line break ends the last item rather than starting an empty one.
    if (lines.last().isEmpty())
        lines.removeLast();
    element->clearItems();
    for (const QString& line : lines)
        element->AddItem(line);
    element->FitWidthToItems();
    // New items are a change like any other: closing the form must offer to save them.
    currentForm->setModified(true);
    accept();
}
