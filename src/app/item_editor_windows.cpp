/*
 * Builds the looks of the two item editors. Each preset choice is a list of add and remove steps,
 * and TItemEditor::choosePreset runs them in order against the text box, so choosing one group
 * brings in its lines and takes out the lines of every other group. The drop-down's look also
 * offers the department entries and uses the first of them as the e-mail format example in its
 * explanation. The list's look has no department choice. The two window classes only hand their
 * look to TItemEditor's constructor.
 */
#include "app/item_editor_windows.h"

namespace {

// Short step makers keep each choice's steps on one or two lines. An add step appends the group's
// entries that are missing, and a remove step deletes the first line equal to each entry, letter
// case aside.
constexpr PresetStep add(ItemPreset preset) {
    return {true, preset};
}

constexpr PresetStep remove(ItemPreset preset) {
    return {false, preset};
}

// Plain names for the presets, so the step tables below read as lists.
constexpr ItemPreset States = ItemPreset::States;
constexpr ItemPreset Countries = ItemPreset::Countries;
constexpr ItemPreset Days = ItemPreset::Days;
constexpr ItemPreset Months = ItemPreset::Months;
constexpr ItemPreset Years = ItemPreset::Years;
constexpr ItemPreset Departments = ItemPreset::Departments;

// The order of the steps matters: Georgia is a state and a country, so a removal after the
// addition takes the added line out again ("Add Countries" leaves no Georgia).
ItemEditorLook dropDownLook() {
    // The example is taken from the preset itself, so it is the same as a line that "Add
    // Departments" inserts.
    const QString example = presetEntries(Departments).first();
    // The fields are caption, group title, explanation and choices, in that order. The "None"
    // entries set returnsToText, which puts the focus back in the text box with the cursor at the
    // end.
    return {
        QStringLiteral("Add Items"),
        QStringLiteral("Add Items"),
        QStringLiteral("Add all the items you want in your drop down list here. If you want to use "
                       "the drop down list for for e-mail addresses, use the following format:\n") +
            example + QStringLiteral(" and place each address on it's own line."),
        {
            {QStringLiteral("None"),
             {remove(Countries), remove(Days), remove(Months), remove(States), remove(Departments),
              remove(Years)},
             true},
            {QStringLiteral("Add US States"),
             {remove(Countries), remove(Days), remove(Departments), remove(Months), add(States),
              remove(Years)}},
            {QStringLiteral("Add Countries"),
             {add(Countries), remove(Days), remove(Departments), remove(Months), remove(States),
              remove(Years)}},
            {QStringLiteral("Add Days "),
             {remove(Countries), add(Days), remove(Months), remove(States), remove(Years),
              remove(Departments)}},
            {QStringLiteral("Add Months"),
             {remove(Countries), remove(Days), add(Months), remove(States), remove(Years),
              remove(Departments)}},
            {QStringLiteral("Add Years"),
             {remove(Countries), remove(Days), remove(Months), remove(States), add(Years),
              remove(Departments)}},
            {QStringLiteral("Add Departments"),
             {remove(Countries), remove(Days), remove(Months), remove(States), remove(Years),
              add(Departments)}},
        },
    };
}

// Without a department group, each of the list's choices has five steps instead of six.
ItemEditorLook listLook() {
    return {
        QStringLiteral("List Items"),
        QStringLiteral("List Items"),
        QStringLiteral("Add all of the items you want in your list here:"),
        {
            {QStringLiteral("None"),
             {remove(Countries), remove(Days), remove(Months), remove(States), remove(Years)},
             true},
            {QStringLiteral("Add US States"),
             {remove(Countries), remove(Days), remove(Months), add(States), remove(Years)}},
            {QStringLiteral("Add Countries"),
             {add(Countries), remove(Days), remove(Months), remove(States), remove(Years)}},
            {QStringLiteral("Add Days "),
             {remove(Countries), add(Days), remove(Months), remove(States), remove(Years)}},
            {QStringLiteral("Add Months"),
             {remove(Countries), remove(Days), add(Months), remove(States), remove(Years)}},
            {QStringLiteral("Add Years"),
             {remove(Countries), remove(Days), remove(Months), remove(States), add(Years)}},
        },
    };
}

} // namespace

// TItemEditor moves the choices into its own vector and fills the combo box in the same order, so
// a choice's position in these tables is its combo index.
TaddDropItemWindow::TaddDropItemWindow(QWidget* parent) : TItemEditor(dropDownLook(), parent) {}

TaddListItemWindow::TaddListItemWindow(QWidget* parent) : TItemEditor(listLook(), parent) {}
