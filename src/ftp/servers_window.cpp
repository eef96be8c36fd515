/*
 * Shows the saved server profiles in a tree beside an editor for the selected profile's fields,
 * and lets the user add, rename, delete and connect to profiles. The ServerProfileStore holds the
 * profiles, and tree row n stands for store position n. currentIndex_ follows the tree selection
 * and is set only in showProfile. Each field writes straight into the selected profile unless
 * filling_ shows that showProfile is loading the fields. Added profiles wait in pending_ until a
 * timer fires, and renames pass through a delegate so that a refused name never reaches the node.
 * Connect, Close and Escape all save the store and end the modal run, and every hide writes the
 * window position to the registry.
 */
#include "ftp/servers_window.h"

#include "ftp/servers_window_up_down.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "upload/profile_connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Registry key that holds the window's last Left and Top values; the constructor reads them and
// hideEvent writes them.
const QString kPositionKey = QStringLiteral("Software\\Zentorix Software\\Internet\\My Sites");
// Shown when a rename hits an existing name, just before the label editor opens again.
const QString kNameTaken =
    QStringLiteral("A site with that name already exists, please choose another one.");

// Hands the text of a finished label edit to the window instead of the node: the node changes
// only when the rename is accepted.
class LabelEditDelegate : public QStyledItemDelegate {
public:
    // The callback gets the edited row and the editor's text.
    LabelEditDelegate(std::function<void(int row, const QString& text)> edited, QObject* parent)
        : QStyledItemDelegate(parent), edited_(std::move(edited)) {}

    // Overriding the model write keeps the node's text as it was; renamed sets the text itself
    // once the name is accepted. The default editor for a text item is a QLineEdit, and this cast
    // relies on that.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        edited_(index.row(), static_cast<QLineEdit*>(editor)->text());
    }

private:
    std::function<void(int row, const QString& text)> edited_;
};

// Only releases count, and auto-repeat releases are skipped, so holding a key down runs its action
// once.
bool isKeyRelease(QEvent* event, std::initializer_list<int> keys) {
    if (event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return !key->isAutoRepeat() && std::find(keys.begin(), keys.end(), key->key()) != keys.end();
}

// The button is created without a parent; the layout it joins gives it one.
QPushButton* pushButton(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    // Enter belongs to the fields, which connect with it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Profiles are loaded only at the end, after every widget exists, because showProfile and the
// field handlers touch the tree, the fields and the buttons. The store is built on the same
// registry and prompts as the window.
TserversWindow::TserversWindow(Registry& registry, Prompts& prompts, HandOver handOver,
                               TwindowProxy& proxy, QWidget* parent)
    : QDialog(parent), registry_(registry), prompts_(prompts), proxy_(proxy),
      handOver_(std::move(handOver)), chooseFolder_([](QWidget* owner, const QString& startFolder) {
          // A cancelled dialog returns an empty string, and browse treats that as no change.
          return QFileDialog::getExistingDirectory(owner, {}, startFolder);
      }),
      store_(registry, prompts) {
    setWindowTitle(QStringLiteral("My Sites"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* tabs = new QTabWidget;
    tabs->addTab(buildGeneralPage(), QStringLiteral("General"));
    auto* columns = new QHBoxLayout;
    columns->addWidget(buildSitesColumn());
    // Stretch 1 gives the tabs all the extra width, while the sites column keeps its size hint.
    columns->addWidget(tabs, 1);

    connectButton_ = pushButton(QStringLiteral("Connect"), "connect");
    // Connect is bold because it is the main action; Enter in the fields reaches it through
    // eventFilter, not as a default button.
    QFont bold = connectButton_->font();
    bold.setBold(true);
    connectButton_->setFont(bold);
    auto* closeButton = pushButton(QStringLiteral("Close"), "close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(connectButton_);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // The button saves the store as it connects, while a double-click on a node connects without
    // saving.
    connect(connectButton_, &QPushButton::clicked, this, [this] { connectProfile(true); });
    connect(closeButton, &QPushButton::clicked, this, &TserversWindow::closeAndSave);

    // Both wait until the wizard or the label editor that started them has gone.
    addTimer_.setSingleShot(true);
    addTimer_.setInterval(100);
    // addPendingProfile reads pending_, which the wizard's signal filled just before it started
    // this timer.
    connect(&addTimer_, &QTimer::timeout, this, &TserversWindow::addPendingProfile);
    editAgainTimer_.setSingleShot(true);
    editAgainTimer_.setInterval(100);
    connect(&editAgainTimer_, &QTimer::timeout, this, &TserversWindow::editLabelAgain);

    // The position is that of the window's inside, which every window manager puts back where
    // it was; a position with the frame crept by the frame's height where the manager placed the
    // inside there instead.
    if (registry_.contains(kPositionKey, QStringLiteral("Left")))
        setGeometry(QRect(QPoint(registry_.value(kPositionKey, QStringLiteral("Left")).toInt(),
                                 registry_.value(kPositionKey, QStringLiteral("Top")).toInt()),
                          sizeHint()));

    // Nodes are created in store order, so every later lookup of the store by a tree row or by
    // currentIndex_ relies on this loop.
    store_.loadProfiles();
    for (const ServerProfileData& profile : store_.profiles()) {
        // Editable nodes let a click on the selected node open the label editor.
        auto* node = new QTreeWidgetItem(tree_, {profile.itemName});
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    }
    // Nothing is selected yet, so this sets currentIndex_ to -1 and disables the fields and the
    // Delete and Connect buttons.
    showProfile();
}

TserversWindow::~TserversWindow() {
    // A label editor still open would otherwise hand its text to a window half torn down.
    tree_->itemDelegate()->disconnect(tree_);
}

// The tree's selection drives showProfile, and its key events reach eventFilter for F2 and Delete.
QWidget* TserversWindow::buildSitesColumn() {
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("tree"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    // Editing starts only by clicking a node that is already selected, or by F2 through
    // eventFilter, because a double-click connects.
    tree_->setEditTriggers(QAbstractItemView::SelectedClicked);
    tree_->setItemDelegate(
        new LabelEditDelegate([this](int row, const QString& text) { renamed(row, text); }, tree_));
    tree_->installEventFilter(this);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &TserversWindow::showProfile);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { connectProfile(false); });

    auto* addButton = pushButton(QStringLiteral("Add"), "add");
    deleteButton_ = pushButton(QStringLiteral("Delete"), "delete");
    connect(addButton, &QPushButton::clicked, this, &TserversWindow::add);
    connect(deleteButton_, &QPushButton::clicked, this, &TserversWindow::deleteProfile);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton_);

    auto* group = new QGroupBox(QStringLiteral("My Sites"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(tree_);
    layout->addLayout(buttons);
    return group;
}

// Everything is built inside fields_, which showProfile enables or disables as a whole. Text,
// number and flag fields each bind to one ServerProfileData member. The anonymous box and the
// protocol list have their own handlers because they also change other fields.
QWidget* TserversWindow::buildGeneralPage() {
    fields_ = new QWidget;
    txtHostName_ = textField("txtHostName", &ServerProfileData::hostName);
    txtUsername_ = textField("txtUsername", &ServerProfileData::userName);
    txtPassword_ = textField("txtPassword", &ServerProfileData::password);
    txtPassword_->setEchoMode(QLineEdit::Password);
    txtPassword_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    chkAnonymous_ = new QCheckBox(QStringLiteral("Anonymous"));
    chkAnonymous_->setObjectName(QStringLiteral("chkAnonymous"));
    connect(chkAnonymous_, &QCheckBox::toggled, this, &TserversWindow::anonymousToggled);
    chkPassiveMode_ = flagField("chkPassiveMode", QStringLiteral("Passive Mode"),
                                &ServerProfileData::passiveMode);
    chkSavePassword_ = flagField("chkSavePassword", QStringLiteral("Save Password"),
                                 &ServerProfileData::savePassword);
    noop_ = flagField("noop", QStringLiteral("Stay Connected"), &ServerProfileData::useNoop);
    // These starting texts are replaced by the profile's values as soon as one is shown.
    txtPort_ = numberField("txtPort", QStringLiteral("21"), &ServerProfileData::port);
    txtTimeout_ = numberField("txtTimeout", QStringLiteral("60"), &ServerProfileData::timeout);
    // Three digits cover the arrows' range of 5 to 120.
    txtTimeout_->setMaxLength(3);
    protocolDrop_ = new QComboBox;
    protocolDrop_->setObjectName(QStringLiteral("protocolDrop"));
    protocolDrop_->addItems({QStringLiteral("FTP"), QStringLiteral("SFTP"),
                             QStringLiteral("FTP + SSL"), QStringLiteral("FTP + SSL + Data"),
                             QStringLiteral("FTP + SSL Implicit")});
    // activated fires only when the user makes a choice, not when showProfile sets the index, so
    // loading a profile never resets its port.
    connect(protocolDrop_, &QComboBox::activated, this, &TserversWindow::protocolChosen);
    txtHostDirName_ = textField("txtHostDirName", &ServerProfileData::hostDirName);
    txtLocalDirName_ = textField("txtLocalDirName", &ServerProfileData::localDirName);
    txtComment_ = textField("txtComment", &ServerProfileData::comment);
    auto* browseButton = pushButton(QStringLiteral("Browse"), "browse");
    connect(browseButton, &QPushButton::clicked, this, &TserversWindow::browse);
    // These three boxes share the text fields' filter, so releasing Enter on them connects.
    for (QWidget* control :
         std::initializer_list<QWidget*>{chkAnonymous_, chkPassiveMode_, chkSavePassword_})
        control->installEventFilter(this);

    auto* grid = new QGridLayout(fields_);
    int row = 0;
    // Puts a caption and its field on the current row; a field with nothing beside it spans both
    // remaining columns.
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* beside = nullptr) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, beside ? 1 : 2);
        if (beside)
            grid->addWidget(beside, row, 2);
        ++row;
    };
    addRow(QStringLiteral("Host Name"), txtHostName_);
    addRow(QStringLiteral("Username"), txtUsername_);
    addRow(QStringLiteral("Password"), txtPassword_);
    auto* flags = new QGridLayout;
    flags->addWidget(chkAnonymous_, 0, 0);
    flags->addWidget(chkPassiveMode_, 0, 1);
    flags->addWidget(chkSavePassword_, 1, 0);
    flags->addWidget(noop_, 1, 1);
    // The four flags share one uncaptioned row that spans the field columns.
    grid->addLayout(flags, row++, 1, 1, 2);
    addRow(QStringLiteral("Port"), txtPort_);
    auto* timeout = new QHBoxLayout;
    timeout->setSpacing(0);
    timeout->addWidget(txtTimeout_);
    // The arrows start at 60 and keep the timeout between 5 and 120.
    timeout->addWidget(new UpDown(*txtTimeout_, 60, 5, 120));
    timeout->addStretch();
    auto* timeoutLabel = new QLabel(QStringLiteral("Timeout (secs)"));
    timeoutLabel->setBuddy(txtTimeout_);
    grid->addWidget(timeoutLabel, row, 0);
    grid->addLayout(timeout, row++, 1, 1, 2);
    addRow(QStringLiteral("Connection Type:"), protocolDrop_);
    addRow(QStringLiteral("Initial Host Folder"), txtHostDirName_);
    addRow(QStringLiteral("Initial Local Folder"), txtLocalDirName_, browseButton);
    addRow(QStringLiteral("Comment"), txtComment_);
    // The stretch row after the last field keeps the rows packed at the top.
    grid->setRowStretch(row, 1);
    return fields_;
}

// Each edit writes into the selected profile through the member pointer, for example
// &ServerProfileData::hostName. While showProfile fills the fields, editable() is false and
// nothing is written back.
QLineEdit* TserversWindow::textField(const char* name, QString ServerProfileData::*field) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
        if (editable())
            store_.profile(currentIndex_).*field = text;
    });
    return edit;
}

// Text that is not a base-10 integer, such as empty or "6a", leaves the stored number unchanged,
// so a half-typed value is never stored as 0.
QLineEdit* TserversWindow::numberField(const char* name, const QString& initial,
                                       int ServerProfileData::*field) {
    auto* edit = new QLineEdit(initial);
    edit->setObjectName(QLatin1String(name));
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
        bool ok = false;
        const int number = text.toInt(&ok, 10);
        if (ok && editable())
            store_.profile(currentIndex_).*field = number;
    });
    return edit;
}

QCheckBox* TserversWindow::flagField(const char* name, const QString& caption,
                                     bool ServerProfileData::*field) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        if (editable())
            store_.profile(currentIndex_).*field = on;
    });
    return box;
}

// When there are no profiles, the wizard opens with a zero delay, so the window is up first and
// the wizard's modal run does not start inside showEvent.
void TserversWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (store_.profiles().isEmpty())
        QTimer::singleShot(0, this, &TserversWindow::add);
}

// This runs on every hide, whether by Connect, Close or Escape, and then flushes the registry.
void TserversWindow::hideEvent(QHideEvent* event) {
    registry_.setValue(kPositionKey, QStringLiteral("Left"), QString::number(geometry().x()));
    registry_.setValue(kPositionKey, QStringLiteral("Top"), QString::number(geometry().y()));
    registry_.flush();
    QDialog::hideEvent(event);
}

// Escape saves before closing, like Close does, instead of QDialog's plain reject.
void TserversWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        closeAndSave();
    else
        QDialog::keyPressEvent(event);
}

// Releasing Enter on any filtered field or check box connects with saving and is consumed. In the
// tree, F2 and Delete act only while the tree has focus and a profile is selected and not being
// filled.
bool TserversWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_) {
        // Keys that end in the tree from its label editor are the editor's.
        if (tree_->hasFocus() && editable()) {
            if (isKeyRelease(event, {Qt::Key_F2}))
                tree_->editItem(tree_->topLevelItem(currentIndex_));
            else if (isKeyRelease(event, {Qt::Key_Delete}))
                deleteProfile();
        }
    } else if (isKeyRelease(event, {Qt::Key_Return, Qt::Key_Enter})) {
        connectProfile(true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// currentIndex_ comes from the tree selection; for example, selecting the third node gives 2.
// filling_ stays set while the fields load, so their change handlers and anonymousToggled do not
// write the values back or fill in the anonymous login.
void TserversWindow::showProfile() {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    currentIndex_ = selected.isEmpty() ? -1 : tree_->indexOfTopLevelItem(selected.first());
    const bool on = currentIndex_ >= 0;
    fields_->setEnabled(on);
    deleteButton_->setEnabled(on);
    connectButton_->setEnabled(on);
    if (!on)
        return;

    filling_ = true;
    const ServerProfileData& profile = store_.profiles()[currentIndex_];
    txtHostName_->setText(profile.hostName);
    txtUsername_->setText(profile.userName);
    txtPassword_->setText(profile.password);
    txtPort_->setText(QString::number(profile.port));
    txtTimeout_->setText(QString::number(profile.timeout));
    txtHostDirName_->setText(profile.hostDirName);
    txtLocalDirName_->setText(profile.localDirName);
    txtComment_->setText(profile.comment);
    noop_->setChecked(profile.useNoop);
    chkAnonymous_->setChecked(profile.anonymous);
    chkPassiveMode_->setChecked(profile.passiveMode);
    chkSavePassword_->setChecked(profile.savePassword);
    // A secure profile shows the second entry, SFTP, whatever its protocol number; otherwise the
    // protocol number is used as the list position.
    protocolDrop_->setCurrentIndex(profile.secure ? 1 : profile.protocol);
    filling_ = false;
}

// Ticking the box fills in the anonymous user and password, and their textChanged handlers then
// store both in the profile. Unticking only clears the flag and leaves the fields as they are.
void TserversWindow::anonymousToggled(bool on) {
    if (!editable())
        return;
    store_.profile(currentIndex_).anonymous = on;
    if (!on)
        return;
    txtUsername_->setText(QStringLiteral("anonymous"));
    txtPassword_->setText(anonymousAddress());
}

// The list position is stored as the protocol and secure is cleared. The port text then changes to
// 22 for SFTP and to 21 for the others, and numberField's handler stores it.
void TserversWindow::protocolChosen(int index) {
    if (!editable())
        return;
    ServerProfileData& profile = store_.profile(currentIndex_);
    profile.protocol = index;
    profile.secure = false;
    txtPort_->setText(index == 1 ? QStringLiteral("22") : QStringLiteral("21"));
}

// The dialog starts at the current local folder text, and an empty result leaves the field
// unchanged.
void TserversWindow::browse() {
    const QString folder = chooseFolder_(this, txtLocalDirName_->text());
    if (!folder.isEmpty())
        txtLocalDirName_->setText(folder);
}

// The wizard lives on the stack for its modal run. Its result is copied into pending_ because the
// wizard no longer exists when the timer fires.
void TserversWindow::add() {
    TForm4 wizard(store_, prompts_, proxy_, this);
    connect(&wizard, &TForm4::profileFinished, this, [this](const WizardProfile& profile) {
        pending_ = profile;
        addTimer_.start();
    });
    wizard.exec();
}

// Fields the wizard does not ask for keep their ServerProfileData defaults, except the 120 second
// timeout and passive mode. Making the new node current fires itemSelectionChanged, so showProfile
// shows the new profile.
void TserversWindow::addPendingProfile() {
    ServerProfileData profile;
    profile.itemName = pending_.name;
    profile.hostName = pending_.hostName;
    profile.userName = pending_.userName;
    profile.password = pending_.password;
    profile.hostDirName = pending_.hostDirName;
    profile.anonymous = pending_.anonymous;
    profile.savePassword = pending_.savePassword;
    profile.timeout = 120;
    profile.passiveMode = true;
    store_.addProfile(profile);
    auto* node = new QTreeWidgetItem(tree_, {profile.itemName});
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    tree_->setCurrentItem(node);
}

// The row comes from the delegate. The profile's old registry key is erased before its name
// changes, and the whole store is saved afterwards. A taken name shows the notice and reopens the
// editor after the timer.
void TserversWindow::renamed(int row, const QString& name) {
    if (filling_ || currentIndex_ < 0)
        return;
    // The profile itself counts, so keeping the old name is refused as well.
    if (store_.nameExists(name)) {
        prompts_.notify(kNameTaken);
        editAgainTimer_.start();
        return;
    }
    store_.eraseProfileKey(row);
    store_.profile(row).itemName = name;
    tree_->topLevelItem(row)->setText(0, name);
    store_.saveProfiles();
}

// If nothing is selected by the time the timer fires, no editor opens.
void TserversWindow::editLabelAgain() {
    if (currentIndex_ >= 0)
        tree_->editItem(tree_->topLevelItem(currentIndex_));
}

// Nothing happens without a selection or a yes. Otherwise the profile's key, its store entry and
// its node are removed, and the same row is selected again, or the last row if the end went. For
// example, with three nodes, deleting row 2 leaves two, and qMin(2, 1) selects row 1.
void TserversWindow::deleteProfile() {
    if (currentIndex_ < 0)
        return;
    const int index = currentIndex_;
    if (!prompts_.askYesNo(QStringLiteral("Are you sure you want to delete the site profile ") +
                           store_.profiles()[index].itemName + u'?'))
        return;
    store_.eraseProfileKey(index);
    store_.removeProfile(index);
    {
        // While the node goes, the tree selects a neighbour by the rows it had: showing that one
        // now would read the store by a row it no longer has.
        const QSignalBlocker quiet(tree_);
        delete tree_->takeTopLevelItem(index);
        if (tree_->topLevelItemCount() > 0)
            tree_->setCurrentItem(tree_->topLevelItem(qMin(index, tree_->topLevelItemCount() - 1)));
    }
    // Signals were blocked, so this refreshes currentIndex_ and the fields by hand, or disables
    // them when the list is now empty.
    showProfile();
}

// The hand-over happens only with a selected row and a password at hand. With save set, the store
// is saved whether or not the hand-over happened.
void TserversWindow::connectProfile(bool save) {
    // The modal run ends once this handler is done.
    done(QDialog::Accepted);
    if (currentIndex_ >= 0 && passwordAtHand())
        handOver_(store_.profiles()[currentIndex_]);
    if (save)
        store_.saveProfiles();
}

// A profile without its password asks for it. The answer stays with the profile for this run;
// the registry keeps it only when "Save Password" is ticked.
bool TserversWindow::passwordAtHand() {
    ServerProfileData& profile = store_.profile(currentIndex_);
    if (!needsPassword(profile))
        return true;
    const std::optional<QString> password = prompts_.askPassword(
        QStringLiteral("Password for %1 on %2:").arg(profile.userName, profile.hostName));
    // A cancelled prompt gives no value, so nothing is handed over, although the modal run has
    // already ended.
    if (!password)
        return false;
    profile.password = *password;
    return true;
}

// Every profile is saved before the modal run ends as rejected.
void TserversWindow::closeAndSave() {
    store_.saveProfiles();
    done(QDialog::Rejected);
}
