#pragma once

#include "elements/item_presets.h"

#include <QDialog>
#include <QString>
#include <vector>

class ItemElement;
class QComboBox;
class QPlainTextEdit;

// One step of a preset choice: a group goes in, or comes out again.
struct PresetStep {
    bool add;
    ItemPreset preset;
};

// An entry of the preset chooser and its steps, in order.
struct PresetChoice {
    QString caption;
    std::vector<PresetStep> steps;
    // "None" hands the text box back to the user afterwards.
    bool returnsToText = false;
};

// What sets the drop-down's and the list's item editors apart.
struct ItemEditorLook {
    QString caption;
    QString groupTitle;
    QString explanation;
    std::vector<PresetChoice> choices;
};

// Edits the items of a drop-down or a list as the lines of a text box, one item a line, with
// ready-made groups to add; choosing a group takes the other groups out.
class TItemEditor : public QDialog {
    Q_OBJECT

public:
    // Runs modally with the element's items. True when "Ok" replaced the current element's items.
    bool editItems(const ItemElement& element);

protected:
    TItemEditor(ItemEditorLook look, QWidget* parent);

private:
    void choosePreset(int index);
    void ok();

    std::vector<PresetChoice> choices_;
    QPlainTextEdit* text_;
    QComboBox* presets_;
};
