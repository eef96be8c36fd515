#pragma once

#include <QScopedValueRollback>

// On while the form pushes its values into the window, whose change handlers then write nothing.
inline bool updatingControls = false;

// Keeps updatingControls on while it lives and then puts back what it was, so a fill nested in
// another leaves the switch on until the outer one ends.
class UpdatingControls {
private:
    QScopedValueRollback<bool> rollback_{updatingControls, true};
};
