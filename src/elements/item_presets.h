#pragma once

#include <QStringList>

// The ready-made item groups that the item editors add and take out again.
enum class ItemPreset { States, Countries, Days, Months, Years, Departments };

// The entries of a group, in the order they are added.
const QStringList& presetEntries(ItemPreset preset);
