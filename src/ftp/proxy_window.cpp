/*
 * Builds the proxy dialog: four line edits and a type list in a form, with an Ok and Cancel row.
 * The constructor reads the settings once and reports a failed read. exec copies the settings into
 * the boxes on every opening. Ok copies the boxes back, writes them and closes, even when the
 * write fails.
 */
#include "ftp/proxy_window.h"

#include "ftp/servers_window_up_down.h"
#include "platform/prompts.h"
#include "platform/widgets/ok_cancel_row.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TwindowProxy::TwindowProxy(Registry& registry, Prompts& prompts, QWidget* parent)
    : QDialog(parent), registry_(registry), prompts_(prompts) {
    setWindowTitle(QStringLiteral("Proxy Server"));

    auto box = [](const char* name) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    hostName_ = box("proxyHostName");
    login_ = box("proxyLogin");
    password_ = box("proxyPassword");
    password_->setEchoMode(QLineEdit::Password);
    password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    port_ = box("proxyPort");
    type_ = new QComboBox;
    type_->setObjectName(QStringLiteral("proxyType"));
    type_->addItems({QStringLiteral("Socks4"), QStringLiteral("Socks5"),
                     QStringLiteral("Web Standard"), QStringLiteral("Relay"),
                     QStringLiteral("Socks4a")});
    // No type is selected at first, so settings that name no type still show none, and Ok keeps
    // them empty.
    type_->setCurrentIndex(-1);

    auto* portRow = new QHBoxLayout;
    portRow->setSpacing(0);
    portRow->addWidget(port_);
    portRow->addWidget(new UpDown(*port_, 0));
    portRow->addStretch();

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Proxy Hostname:"), hostName_);
    fields->addRow(QStringLiteral("Proxy Login:"), login_);
    fields->addRow(QStringLiteral("Proxy Password:"), password_);
    fields->addRow(QStringLiteral("Port:"), portRow);
    fields->addRow(QStringLiteral("Type:"), type_);

    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    const OkCancelRow buttons = makeOkCancelRow();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(rule);
    layout->addLayout(buttons.layout);

    connect(buttons.ok, &QPushButton::clicked, this, &TwindowProxy::ok);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    // On failure settings_ stay empty, because read clears them first, so the boxes open blank.
    if (!settings_.read(registry_))
        prompts_.notify(QStringLiteral("Error 4: Could not open the proxy data."));
}

int TwindowProxy::exec() {
    hostName_->setFocus();
    hostName_->setText(settings_.hostName);
    login_->setText(settings_.login);
    password_->setText(settings_.password);
    port_->setText(settings_.port);
    // An exact, case-sensitive match. A stored type that is not one of the five names leaves the
    // list as it was.
    const int type = type_->findText(settings_.type, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (type >= 0)
        type_->setCurrentIndex(type);
    return QDialog::exec();
}

void TwindowProxy::ok() {
    settings_.hostName = hostName_->text();
    settings_.login = login_->text();
    settings_.password = password_->text();
    settings_.port = port_->text();
    // Index -1 means nothing was chosen, which is stored as an empty type.
    settings_.type = type_->currentIndex() >= 0 ? type_->currentText() : QString();
    if (!settings_.write(registry_))
        prompts_.notify(QStringLiteral("Error 2: Could not save the proxy data."));
    // The message for a failed write is shown first, and the dialog still closes.
    accept();
}
