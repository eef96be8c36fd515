#pragma once

class QHBoxLayout;
class QPushButton;

// The "Ok" (the default button, so Enter takes it) and "Cancel" buttons at the right of a
// dialog's bottom row, named "ok" and "cancel".
struct OkCancelRow {
    QHBoxLayout* layout;
    QPushButton* ok;
    QPushButton* cancel;
};

OkCancelRow makeOkCancelRow();
