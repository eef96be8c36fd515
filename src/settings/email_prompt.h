#pragma once

#include <QDialog>

class Prompts;
class QLineEdit;
class QPushButton;

// Asks for the open form's results address alone.
class TForm1 : public QDialog {
    Q_OBJECT

public:
    explicit TForm1(Prompts& prompts, QWidget* parent = nullptr);

    // Shows the prompt modally with the proposed address; the open form's mailTo holds the
    // address taken with "Ok" and is left alone by "Cancel" or the close box.
    void promptFor(const QString& proposed);

private:
    void ok();

    Prompts& prompts_;
    QLineEdit* address_;
    QPushButton* okButton_;
};
