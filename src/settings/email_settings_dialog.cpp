/*
 * Edits the open form's submission settings across three tabs. Most controls write into the
 * current form as they change, through connectInPlaceEdits. The filling_ flag lets showSettings
 * and switchMode fill controls without those writes. The required message and the auto-response
 * are written only by Ok. exec refreshes the controls from the form and takes a snapshot, and
 * Cancel feeds that snapshot back through the controls. Each write looks up currentForm again and
 * does nothing when no form is open.
 */
#include "settings/email_settings_dialog.h"

#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/publishing.h"
#include "platform/widgets/color_picker.h"
#include "platform/widgets/ok_cancel_row.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Null when no form is open; every caller checks before writing.
FormSettings* openSettings() {
    return currentForm ? &currentForm->settings : nullptr;
}

QLineEdit* lineEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QCheckBox* checkBox(const QString& caption, const char* name) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* wrappedLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

TEmailSettings::TEmailSettings(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Form Settings"));

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("pages"));
    // The tab order fixes the indices: Basic Settings is 0, the tab exec selects.
    pages_->addTab(buildBasicPage(), QStringLiteral("Basic Settings"));
    pages_->addTab(buildAdvancedPage(), QStringLiteral("Advanced"));
    pages_->addTab(buildResultsPage(), QStringLiteral("Results"));

    const OkCancelRow buttons = makeOkCancelRow();
    connect(buttons.ok, &QPushButton::clicked, this, &TEmailSettings::ok);
    connect(buttons.cancel, &QPushButton::clicked, this, &TEmailSettings::cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons.layout);

    // The signals are connected before the first fill below; the guard in showSettings keeps that
    // fill from writing into any form.
    connectInPlaceEdits();
    // Before the first form reaches the dialog it shows the settings a form starts with.
    showSettings(FormSettings{});
    // showSettings leaves the required message alone, so its default is set here; autoResponse_
    // starts empty.
    reqMessage_->setText(FormSettings{}.reqMessage);
}

QWidget* TEmailSettings::buildBasicPage() {
    mailTo_ = lineEdit("mailTo");
    subject_ = lineEdit("subject");
    auto* emailGroup = new QGroupBox(QStringLiteral("Email Settings"));
    auto* emailLayout = new QFormLayout(emailGroup);
    // WrapAllRows puts each label above its field.
    emailLayout->setRowWrapPolicy(QFormLayout::WrapAllRows);
    emailLayout->addRow(QStringLiteral("Email To Send Results To:"), mailTo_);
    emailLayout->addRow(QStringLiteral("Subject Line of Form Email:"), subject_);

    auto* heading = new QLabel(QStringLiteral("After my form is submited:"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    goToUrl_ = new QRadioButton(QStringLiteral("Go to a Custom URL"));
    goToUrl_->setObjectName(QStringLiteral("goToUrl"));
    showMessage_ = new QRadioButton(QStringLiteral("Show a Custom Message"));
    showMessage_->setObjectName(QStringLiteral("showMessage"));
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(goToUrl_);
    modeRow->addWidget(showMessage_);
    modeRow->addStretch();

    thankYouPage_ = lineEdit("thankYouPage");
    thankYouPageLabel_ = new QLabel(QStringLiteral("Thank You Page URL:"));
    thankYouPageLabel_->setObjectName(QStringLiteral("thankYouPageLabel"));
    thankYouPageLabel_->setBuddy(thankYouPage_);
    thankYouMessage_ = new QPlainTextEdit;
    thankYouMessage_->setObjectName(QStringLiteral("thankYouMessage"));
    // Lines are never wrapped, and both scroll bars are always shown.
    thankYouMessage_->setLineWrapMode(QPlainTextEdit::NoWrap);
    thankYouMessage_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    thankYouMessage_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    bkColor2_ = new ColorPicker;
    bkColor2_->setObjectName(QStringLiteral("bkColor2"));
    fontColor2_ = new ColorPicker;
    fontColor2_->setObjectName(QStringLiteral("fontColor2"));
    includeResults_ =
        checkBox(QStringLiteral("Include Form Results in Web Page"), "includeResults");
    // Holds the two colours and the results option so that showMode can hide them together with
    // the message.
    messageLook_ = new QWidget;
    messageLook_->setObjectName(QStringLiteral("messageLook"));
    auto* lookLayout = new QHBoxLayout(messageLook_);
    lookLayout->setContentsMargins(0, 0, 0, 0);
    lookLayout->addWidget(new QLabel(QStringLiteral("Background:")));
    lookLayout->addWidget(bkColor2_);
    lookLayout->addWidget(new QLabel(QStringLiteral("Font:")));
    lookLayout->addWidget(fontColor2_);
    lookLayout->addWidget(includeResults_);
    lookLayout->addStretch();

    auto* submissionGroup = new QGroupBox(QStringLiteral("Form Submission"));
    auto* submissionLayout = new QVBoxLayout(submissionGroup);
    submissionLayout->addWidget(heading);
    submissionLayout->addLayout(modeRow);
    // The URL widgets and the message widgets both sit in the group; showMode keeps one set
    // visible.
    submissionLayout->addWidget(thankYouPageLabel_);
    submissionLayout->addWidget(thankYouPage_);
    submissionLayout->addWidget(thankYouMessage_);
    submissionLayout->addWidget(messageLook_);
    submissionLayout->addStretch();

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("basicSettings"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(emailGroup);
    // Stretch factor 1 gives the submission group all spare height.
    layout->addWidget(submissionGroup, 1);
    return page;
}

QWidget* TEmailSettings::buildAdvancedPage() {
    saveResults_ =
        checkBox(QStringLiteral("Save my Form Results to a Text File on my Site"), "saveResults");
    resultsFileName_ = lineEdit("resultsFileName");
    // Characters that would break the handler cannot be typed.
    resultsFileName_->setValidator(
        new QRegularExpressionValidator(resultsFileNamePattern(), resultsFileName_));
    auto* fileRow = new QFormLayout;
    fileRow->addRow(QStringLiteral("File Name:"), resultsFileName_);

    auto* loggingGroup = new QGroupBox(QStringLiteral("Logging"));
    auto* loggingLayout = new QVBoxLayout(loggingGroup);
    loggingLayout->addWidget(saveResults_);
    loggingLayout->addLayout(fileRow);
    loggingLayout->addWidget(wrappedLabel(
        QStringLiteral("We recommend that you use numbers and letters in the filename so others "
                       "can not access your information. Example: kajsutl888A.txt\n\n"
                       "To read the saved results, open your site's address followed by the file "
                       "name in a web browser, or download the file with any FTP program. It is "
                       "also a handy way to collect the e-mail addresses of your visitors.\n\n"
                       "DO NOT USE THIS TO STORE CREDIT CARD INFORMATION!")));

    // No in-place connection is made for this field; only ok() writes it to the form.
    reqMessage_ = lineEdit("reqMessage");
    auto* requiredGroup = new QGroupBox(QStringLiteral("Required Message"));
    auto* requiredLayout = new QVBoxLayout(requiredGroup);
    requiredLayout->addWidget(wrappedLabel(
        QStringLiteral("This is the message that users will see if they do not fill in a "
                       "required field:")));
    requiredLayout->addWidget(reqMessage_);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("advanced"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(loggingGroup);
    layout->addWidget(requiredGroup);
    layout->addStretch();
    return page;
}

QWidget* TEmailSettings::buildResultsPage() {
    emailUser_ =
        checkBox(QStringLiteral("E-mail a copy of the Form Results to the User"), "emailUser");
    // Like the required message, this is written to the form only by ok().
    autoResponse_ = lineEdit("autoResponse");
    auto* emailGroup = new QGroupBox(QStringLiteral("E-mail"));
    auto* emailLayout = new QVBoxLayout(emailGroup);
    emailLayout->addWidget(emailUser_);
    emailLayout->addWidget(wrappedLabel(
        QStringLiteral("You can add a custom message that will be added to the end of this email. "
                       "If you want to do this enter your message below.")));
    emailLayout->addWidget(autoResponse_);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("results"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(emailGroup);
    layout->addStretch();
    return page;
}

void TEmailSettings::connectInPlaceEdits() {
    // Each edit goes straight into the open form, unless the dialog is filling its controls.
    const auto inPlace = [this](auto write) {
        return [this, write](const auto& value) {
            if (FormSettings* settings = openSettings(); settings && !filling_)
                write(*settings, value);
        };
    };
    connect(mailTo_, &QLineEdit::textChanged, this,
            inPlace([](FormSettings& s, const QString& text) { s.mailTo = text; }));
    connect(subject_, &QLineEdit::textChanged, this,
            inPlace([](FormSettings& s, const QString& text) { s.subject = text; }));
    connect(thankYouPage_, &QLineEdit::textChanged, this,
            inPlace([](FormSettings& s, const QString& text) { s.thankYouPage = text; }));
    // QPlainTextEdit::textChanged carries no text, so the slot reads it from the control.
    connect(thankYouMessage_, &QPlainTextEdit::textChanged, this, [this] {
        if (FormSettings* settings = openSettings(); settings && !filling_)
            settings->thankYouMessage = thankYouMessage_->toPlainText();
    });
    connect(bkColor2_, &ColorPicker::colorChanged, this,
            inPlace([](FormSettings& s, Color color) { s.bkColor2 = color; }));
    connect(fontColor2_, &ColorPicker::colorChanged, this,
            inPlace([](FormSettings& s, Color color) { s.fontColor2 = color; }));
    connect(includeResults_, &QCheckBox::toggled, this,
            inPlace([](FormSettings& s, bool on) { s.includeResults = on; }));
    connect(saveResults_, &QCheckBox::toggled, this,
            inPlace([](FormSettings& s, bool on) { s.saveResults = on; }));
    connect(resultsFileName_, &QLineEdit::textChanged, this,
            inPlace([](FormSettings& s, const QString& text) { s.resultsFileName = text; }));
    connect(emailUser_, &QCheckBox::toggled, this,
            inPlace([](FormSettings& s, bool on) { s.emailUser = on; }));
    // The pair emits once per change of selection, so choosing the selected option does nothing.
    connect(showMessage_, &QRadioButton::toggled, this, &TEmailSettings::switchMode);
}

// Shows the first tab with the controls refreshed from the form, and records the snapshot that
// Cancel puts back. With no open form, the controls keep what they last showed.
int TEmailSettings::exec() {
    // Another window may have changed the form since the last opening, e.g. the address prompt.
    if (const FormSettings* settings = openSettings())
        showSettings(*settings);
    pages_->setCurrentIndex(0);
    // Taken after the refresh, so it holds the form's values as they were at opening. The
    // thank-you URL, the colours, the check boxes and the results file name are not part of it, so
    // their edits stay after Cancel.
    snapshot_ = {mailTo_->text(),     subject_->text(),      thankYouMessage_->toPlainText(),
                 reqMessage_->text(), autoResponse_->text(), showMessage_->isChecked()};
    mailTo_->setFocus();
    return QDialog::exec();
}

// Unlike the refresh in exec, this also loads the required message and the auto-response, which
// showSettings leaves alone. Does nothing when no form is open.
void TEmailSettings::loadFromForm() {
    const FormSettings* settings = openSettings();
    if (!settings)
        return;
    showSettings(*settings);
    reqMessage_->setText(settings->reqMessage);
    autoResponse_->setText(settings->autoResponse);
}

void TEmailSettings::showSettings(const FormSettings& settings) {
    // filling_ stays true until the method returns and then goes back to its previous value.
    // Signals from the setters below still reach the in-place slots, but those slots write
    // nothing.
    const QScopedValueRollback guard(filling_, true);
    mailTo_->setText(settings.mailTo);
    subject_->setText(settings.subject);
    (settings.showThankYouMessage ? showMessage_ : goToUrl_)->setChecked(true);
    thankYouPage_->setText(settings.thankYouPage);
    thankYouMessage_->setPlainText(settings.thankYouMessage);
    // setColor emits nothing, so the colours would need no guard.
    bkColor2_->setColor(settings.bkColor2);
    fontColor2_->setColor(settings.fontColor2);
    includeResults_->setChecked(settings.includeResults);
    saveResults_->setChecked(settings.saveResults);
    resultsFileName_->setText(settings.resultsFileName);
    emailUser_->setChecked(settings.emailUser);
    // Called directly because checking an option that is already selected emits no toggled, and
    // switchMode then never runs.
    showMode(settings.showThankYouMessage);
}

// The URL label and field belong to the URL mode; the message and its look belong to the message
// mode. Exactly one of the two sets is visible.
void TEmailSettings::showMode(bool showMessage) {
    thankYouPageLabel_->setVisible(!showMessage);
    thankYouPage_->setVisible(!showMessage);
    thankYouMessage_->setVisible(showMessage);
    messageLook_->setVisible(showMessage);
}

// Reads the button's state rather than the toggled argument. While filling, only the visible
// widgets change. Otherwise the form switches mode, and then the URL and message fields are
// refilled from the form.
void TEmailSettings::switchMode() {
    const bool showMessage = showMessage_->isChecked();
    if (FormSettings* settings = openSettings(); settings && !filling_) {
        settings->switchThankYouMode(showMessage);
        // Without this guard, the refill would go through the in-place slots and be written
        // straight back into the form.
        const QScopedValueRollback guard(filling_, true);
        thankYouPage_->setText(settings->thankYouPage);
        thankYouMessage_->setPlainText(settings->thankYouMessage);
    }
    showMode(showMessage);
}

// Writes the two fields that have no in-place slot and marks the form modified even when nothing
// changed. The dialog closes whether or not a form is open.
void TEmailSettings::ok() {
    if (currentForm) {
        currentForm->settings.reqMessage = reqMessage_->text();
        currentForm->settings.autoResponse = autoResponse_->text();
        currentForm->setModified(true);
    }
    accept();
}

// Runs reject first, then restores the controls while filling_ is false, so the in-place slots
// write the snapshot into the form. Putting the mode back through setChecked runs switchMode only
// when the selection differs.
void TEmailSettings::cancel() {
    // reject() alone is the close box, which keeps every edit; only "Cancel" puts things back.
    reject();
    // Through the controls, so the restored texts reach the form like any edit.
    mailTo_->setText(snapshot_.mailTo);
    subject_->setText(snapshot_.subject);
    thankYouMessage_->setPlainText(snapshot_.thankYouMessage);
    // These two fields have no in-place slot, so this only resets the controls; the form keeps
    // what Ok last wrote.
    reqMessage_->setText(snapshot_.reqMessage);
    autoResponse_->setText(snapshot_.autoResponse);
    (snapshot_.showThankYouMessage ? showMessage_ : goToUrl_)->setChecked(true);
}
