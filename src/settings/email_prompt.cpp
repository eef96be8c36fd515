/*
 * A small modal dialog that asks for the open form's results address. The constructor builds a
 * white header, the address row and the shared Ok and Cancel row. promptFor fills in a proposed
 * address, disables Ok until the user edits, and runs the dialog. ok checks the address, asking
 * through Prompts whether to change one that looks wrong, and only then stores it in the current
 * form's mailTo and accepts.
 */
#include "settings/email_prompt.h"

#include "core/text_helpers.h"
#include "document/current_form.h"
#include "document/flash_form.h"
#include "platform/prompts.h"
#include "platform/widgets/ok_cancel_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm1::TForm1(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("Email Address"));

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("header"));
    header->setAutoFillBackground(true);
    // The header gets its own palette, black text on white. autoFillBackground is what makes its
    // Window colour actually get painted.
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(white);
    auto* title = new QLabel(QStringLiteral("Email Address:"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* explanation = new QLabel(
        QStringLiteral("This form needs and email address to work. Please enter the email "
                       "address you want the form to send it's results to."));
    explanation->setWordWrap(true);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->addWidget(title);
    headerLayout->addWidget(explanation);

    address_ = new QLineEdit;
    address_->setObjectName(QStringLiteral("address"));
    auto* addressLabel = new QLabel(QStringLiteral("Email Address:"));
    addressLabel->setBuddy(address_);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(addressLabel);
    addressRow->addWidget(address_, 1);

    const OkCancelRow buttons = makeOkCancelRow();
    okButton_ = buttons.ok;
    QPushButton* cancelButton = buttons.cancel;

    auto* body = new QVBoxLayout;
    // The outer layout has no margins so that the header reaches the dialog's edges; the body puts
    // the margins back.
    body->setContentsMargins(11, 11, 11, 11);
    body->addLayout(addressRow);
    body->addLayout(buttons.layout);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addLayout(body);

    // Only the user's own edits count: the proposed address alone does not enable "Ok".
    connect(address_, &QLineEdit::textEdited, this,
            [this](const QString& text) { okButton_->setEnabled(!text.isEmpty()); });
    connect(okButton_, &QPushButton::clicked, this, &TForm1::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm1::promptFor(const QString& proposed) {
    address_->setText(proposed);
    // Set after setText because an edit during an earlier run may have left Ok enabled.
    okButton_->setEnabled(false);
    address_->setFocus();
    // The result is not used: ok() writes mailTo itself before accepting.
    exec();
}

void TForm1::ok() {
    // With no open form, Ok does nothing and the dialog stays open.
    if (!currentForm)
        return;
    const QString address = address_->text();
    // A valid address skips the question. For an invalid one, Yes returns to the dialog for
    // editing, and No stores the address as it is.
    if (!IsValidEmail(address) &&
        prompts_.askYesNo(address + QStringLiteral(" does not appear to be a valid email address, "
                                                   "would you like to change it?")))
        return;
    currentForm->settings.mailTo = address;
    accept();
}
