/*
 * Builds the five-step server profile wizard as stacked pages: name, login, host, proxy and
 * finish. Each page has a white header with its step number and a row of buttons wired to next,
 * back, reject, showProxy or finish. Enter in the page controls also calls next, through the event
 * filter. next checks the name against the profile store and requires a host before leaving step
 * 3. finish emits the entered values as one profile and closes.
 */
#include "ftp/server_wizard.h"

#include "ftp/proxy_window.h"
#include "platform/prompts.h"
#include "platform/widgets/dialog_owner.h"
#include "upload/server_profiles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The trailing stretch keeps the widgets at the top of the page.
QWidget* column(const QList<QWidget*>& widgets) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return content;
}

QLineEdit* box(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// step fills the "Step n of 5" in the title.
QWidget* header(int step, const QString& subtitle) {
    auto* header = new QWidget;
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(white);
    auto* title = new QLabel(QStringLiteral("Server Profile Wizard (Step %1 of 5)").arg(step));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* below = new QLabel(subtitle);
    below->setWordWrap(true);
    auto* layout = new QVBoxLayout(header);
    layout->addWidget(title);
    layout->addWidget(below);
    return header;
}

} // namespace

TForm4::TForm4(const ServerProfileStore& store, Prompts& prompts, TwindowProxy& proxy,
               QWidget* parent)
    : QDialog(parent), store_(store), prompts_(prompts), proxy_(proxy) {
    setWindowTitle(QStringLiteral("Server Profile Wizard"));
    pages_ = new QStackedWidget;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    buildNamePage();
    buildLoginPage();
    buildHostPage();
    buildProxyPage();
    buildFinishPage();
    goTo(1);
}

QString TForm4::anonymousPassword() {
    // The fixed password filled in when Anonymous is ticked.
    return QStringLiteral("formelionftp@");
}

int TForm4::step() const {
    // Steps count from 1, so page index 0 is step 1.
    return pages_->currentIndex() + 1;
}

QPushButton* TForm4::button(const QString& caption, void (TForm4::*action)()) {
    auto* pushButton = new QPushButton(caption);
    // Enter is the text boxes' own key here, not a default button's.
    pushButton->setAutoDefault(false);
    connect(pushButton, &QPushButton::clicked, this, action);
    return pushButton;
}

void TForm4::addPage(const QString& subtitle, QWidget* content,
                     const QList<QPushButton*>& buttons) {
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QPushButton* pushButton : buttons)
        buttonRow->addWidget(pushButton);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 11);
    // The step shown is the page count plus one, so each page is numbered by the order in which it
    // is added.
    layout->addWidget(header(pages_->count() + 1, subtitle));
    layout->addWidget(content, 1);
    auto* margins = new QVBoxLayout;
    margins->setContentsMargins(11, 0, 11, 0);
    margins->addLayout(buttonRow);
    layout->addLayout(margins);
    pages_->addWidget(page);
}

void TForm4::nextOnEnter(QWidget* control) {
    // Every control passed here sends Enter to next through eventFilter.
    control->installEventFilter(this);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Return and keypad Enter count. The key is consumed, so the control does not act on
        // it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            next();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm4::buildNamePage() {
    eNickname_ = box("eNickname");
    nextOnEnter(eNickname_);
    nameNextButton_ = button(QStringLiteral("Next >>"), &TForm4::next);
    // Disabled until the name box has text; the textChanged handler keeps the button in step with
    // the box.
    nameNextButton_->setEnabled(false);
    connect(eNickname_, &QLineEdit::textChanged, this,
            [this](const QString& text) { nameNextButton_->setEnabled(!text.isEmpty()); });
    auto* content =
        column({new QLabel(QStringLiteral("What would you like to name this server profile?")),
                new QLabel(QStringLiteral("Profile Name: (example: My Home Site)")), eNickname_});
    addPage(QStringLiteral("Server Profile Name"), content,
            {nameNextButton_, button(QStringLiteral("Cancel"), &TForm4::reject)});
}

void TForm4::buildLoginPage() {
    eUser_ = box("eUser");
    ePass_ = box("ePass");
    ePass_->setEchoMode(QLineEdit::Password);
    ePass_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    cAnon_ = new QCheckBox(QStringLiteral("Anonymous"));
    cAnon_->setObjectName(QStringLiteral("cAnon"));
    cSavePass_ = new QCheckBox(QStringLiteral("Save Password"));
    cSavePass_->setObjectName(QStringLiteral("cSavePass"));
    cSavePass_->setChecked(true);
    // The check boxes take Enter too, so Enter anywhere on the page moves on.
    for (QWidget* control : std::initializer_list<QWidget*>{eUser_, ePass_, cAnon_, cSavePass_})
        nextOnEnter(control);
    // Ticking fills in the anonymous user and password. Unticking clears both boxes, including
    // anything typed before.
    connect(cAnon_, &QCheckBox::toggled, this, &TForm4::anonymousToggled);
    auto* content =
        column({new QLabel(QStringLiteral(
                    "What is your username and password used to connect to this server?")),
                new QLabel(QStringLiteral("Username:")), eUser_,
                new QLabel(QStringLiteral("Password:")), ePass_, cAnon_, cSavePass_});
    addPage(QStringLiteral("Username and Password"), content,
            {button(QStringLiteral("<< Back"), &TForm4::back),
             button(QStringLiteral("Next >>"), &TForm4::next),
             button(QStringLiteral("Cancel"), &TForm4::reject)});
}

void TForm4::buildHostPage() {
    eHost_ = box("eHost");
    eRemotePath_ = box("eRemotePath");
    nextOnEnter(eHost_);
    nextOnEnter(eRemotePath_);
    hostNextButton_ = button(QStringLiteral("Next >>"), &TForm4::next);
    hostNextButton_->setEnabled(false);
    connect(eHost_, &QLineEdit::textChanged, this,
            [this](const QString& text) { hostNextButton_->setEnabled(!text.isEmpty()); });
    auto* content =
        column({new QLabel(QStringLiteral("What is the default Hostname for this server?")),
                new QLabel(QStringLiteral("Hostname: (ftp.example.com)")), eHost_,
                new QLabel(QStringLiteral("Default folder on host: (optional)")), eRemotePath_});
    addPage(QStringLiteral("Hostname"), content,
            {button(QStringLiteral("<< Back"), &TForm4::back), hostNextButton_,
             button(QStringLiteral("Cancel"), &TForm4::reject)});
}

void TForm4::buildProxyPage() {
    auto* content = column(
        {new QLabel(QStringLiteral("Do you use a proxy or socks server to access the internet?")),
         button(QStringLiteral("No, I don't even  know what that is."), &TForm4::next),
         button(QStringLiteral("Yes, I use a proxy or socks server."), &TForm4::showProxy)});
    addPage(QStringLiteral("Advanced Settings"), content,
            {button(QStringLiteral("<< Back"), &TForm4::back),
             button(QStringLiteral("Next >>"), &TForm4::next),
             button(QStringLiteral("Cancel"), &TForm4::reject)});
}

void TForm4::buildFinishPage() {
    // The last page has no content, only the message in its header.
    auto* content = column({});
    addPage(QStringLiteral("Congratulations, you have sucessfully completed the server setup."),
            content,
            {button(QStringLiteral("<< Back"), &TForm4::back),
             button(QStringLiteral("Finish"), &TForm4::finish)});
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the name box only when the wizard opens on step 1.
    if (step() == 1)
        eNickname_->setFocus();
}

void TForm4::goTo(int step) {
    // Steps run from 1 to 5, so step n is page index n - 1.
    pages_->setCurrentIndex(step - 1);
}

void TForm4::next() {
    switch (step()) {
    case 1: {
        const QString name = eNickname_->text();
        // Enter reaches next even while the button is disabled, so an empty name is checked again
        // here.
        if (name.isEmpty())
            return;
        // A name already in the store keeps the wizard on step 1 and shows a message.
        if (store_.nameExists(name)) {
            prompts_.notify(
                QStringLiteral("A site with that name already exists, please choose another one."));
            return;
        }
        goTo(2);
        return;
    }
    case 3:
        // The same guard applies to Enter on the host page: step 3 needs a host to go on.
        if (!eHost_->text().isEmpty())
            goTo(4);
        return;
    default:
        // Steps 2 and 4 move on without any checks.
        goTo(step() + 1);
    }
}

void TForm4::back() {
    goTo(step() - 1);
}

void TForm4::anonymousToggled(bool on) {
    eUser_->setText(on ? QStringLiteral("anonymous") : QString());
    ePass_->setText(on ? anonymousPassword() : QString());
}

void TForm4::showProxy() {
    // The proxy dialog belongs to the main window, below My Sites, which stays on top.
    execAbove(proxy_, this);
}

void TForm4::finish() {
    // The values go out in this order: name, host, user, password, remote path, Anonymous, then
    // Save Password.
    emit profileFinished({eNickname_->text(), eHost_->text(), eUser_->text(), ePass_->text(),
                          eRemotePath_->text(), cAnon_->isChecked(), cSavePass_->isChecked()});
    accept();
}
