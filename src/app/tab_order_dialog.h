#pragma once

#include <QDialog>

class QListWidget;

// The order in which the visitor's tab key moves through the open form's fields, which is the
// order of the form's elements. Labels and pictures take no part; "Ok" puts them last.
class TwTabOrder : public QDialog {
    Q_OBJECT

public:
    explicit TwTabOrder(QWidget* parent = nullptr);

protected:
    // Lists the open form's fields afresh each time the dialog is shown.
    void showEvent(QShowEvent* event) override;

private:
    void fillFromForm();
    // step is -1 for "Move Up" and 1 for "Move Down".
    void moveSelected(int step);
    void ok();

    QListWidget* list_;
};
