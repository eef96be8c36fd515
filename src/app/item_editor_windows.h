#pragma once

#include "app/item_editor.h"

// The items editor of the drop-down, which also offers the department contact entries.
class TaddDropItemWindow : public TItemEditor {
    Q_OBJECT

public:
    explicit TaddDropItemWindow(QWidget* parent = nullptr);
};

// The items editor of the list.
class TaddListItemWindow : public TItemEditor {
    Q_OBJECT

public:
    explicit TaddListItemWindow(QWidget* parent = nullptr);
};
