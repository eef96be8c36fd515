#pragma once

#include <QDialog>

class ColorPicker;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QWidget;
struct FormSettings;

// Where the open form's results go and what the visitor sees after submitting. Every field is
// edited in the form at once, except the required-field message and the closing text of the
// visitor's copy, which stay in the dialog until "Ok".
class TEmailSettings : public QDialog {
    Q_OBJECT

public:
    explicit TEmailSettings(QWidget* parent = nullptr);

    // Opens modally on "Basic Settings" with the focus on the address, remembering what "Cancel"
    // puts back.
    int exec() override;

    // After a form was made or read: the dialog shows the open form's settings and takes both of
    // its own texts from it.
    void loadFromForm();

private:
    struct Snapshot {
        QString mailTo;
        QString subject;
        QString thankYouMessage;
        QString reqMessage;
        QString autoResponse;
        bool showThankYouMessage = false;
    };

    QWidget* buildBasicPage();
    QWidget* buildAdvancedPage();
    QWidget* buildResultsPage();
    void connectInPlaceEdits();

    void showSettings(const FormSettings& settings);
    void showMode(bool showMessage);
    void switchMode();
    void ok();
    void cancel();

    // On while the controls are filled from the form, so that filling writes nothing back.
    bool filling_ = false;
    Snapshot snapshot_;

    QTabWidget* pages_;
    QLineEdit* mailTo_;
    QLineEdit* subject_;
    QRadioButton* goToUrl_;
    QRadioButton* showMessage_;
    QLabel* thankYouPageLabel_;
    QLineEdit* thankYouPage_;
    QPlainTextEdit* thankYouMessage_;
    QWidget* messageLook_;
    ColorPicker* bkColor2_;
    ColorPicker* fontColor2_;
    QCheckBox* includeResults_;
    QCheckBox* saveResults_;
    QLineEdit* resultsFileName_;
    QLineEdit* reqMessage_;
    QCheckBox* emailUser_;
    QLineEdit* autoResponse_;
};
