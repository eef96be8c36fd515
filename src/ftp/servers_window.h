#pragma once

#include "ftp/server_wizard.h"
#include "upload/server_profiles.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class Prompts;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Registry;
class TwFTP;
class TwindowProxy;

// "My Sites": the server profiles, the selected one's fields, and the way to the upload window.
// Created once on the first Upload (which loads the profiles) and shown modally each time.
class TserversWindow : public QDialog {
    Q_OBJECT

public:
    // How "Connect" hands the chosen profile to the upload window.
    using HandOver = std::function<void(const ServerProfileData& profile)>;
    // The folder browser of "Browse": the folder picked, or empty when the user cancelled.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& startFolder)>;

    // Connects through the upload window, which it shows (not modally) first.
    TserversWindow(Registry& registry, Prompts& prompts, TwFTP& upload, TwindowProxy& proxy,
                   QWidget* parent = nullptr);
    TserversWindow(Registry& registry, Prompts& prompts, HandOver handOver, TwindowProxy& proxy,
                   QWidget* parent = nullptr);
    ~TserversWindow() override;

    void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }

    const ServerProfileStore& store() const { return store_; }
    // The selected profile's position, or -1.
    int currentIndex() const { return currentIndex_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSitesColumn();
    QWidget* buildGeneralPage();
    QLineEdit* textField(const char* name, QString ServerProfileData::*field);
    QLineEdit* numberField(const char* name, const QString& initial, int ServerProfileData::*field);
    QCheckBox* flagField(const char* name, const QString& caption, bool ServerProfileData::*field);
    // True when an edit may go into the selected profile.
    bool editable() const { return !filling_ && currentIndex_ >= 0; }

    void showProfile();
    void anonymousToggled(bool on);
    void protocolChosen(int index);
    void browse();
    void add();
    void addPendingProfile();
    void renamed(int row, const QString& name);
    void editLabelAgain();
    void deleteProfile();
    void connectProfile(bool save);
    bool passwordAtHand();
    void closeAndSave();

    Registry& registry_;
    Prompts& prompts_;
    TwindowProxy& proxy_;
    HandOver handOver_;
    FolderChooser chooseFolder_;
    ServerProfileStore store_;
    int currentIndex_ = -1;
    bool filling_ = false;
    WizardProfile pending_;
    QTimer addTimer_;
    QTimer editAgainTimer_;

    QTreeWidget* tree_;
    QPushButton* deleteButton_;
    QWidget* fields_;
    QLineEdit* txtHostName_;
    QLineEdit* txtUsername_;
    QLineEdit* txtPassword_;
    QCheckBox* chkAnonymous_;
    QCheckBox* chkPassiveMode_;
    QCheckBox* chkSavePassword_;
    QCheckBox* noop_;
    QLineEdit* txtPort_;
    QLineEdit* txtTimeout_;
    QComboBox* protocolDrop_;
    QLineEdit* txtHostDirName_;
    QLineEdit* txtLocalDirName_;
    QLineEdit* txtComment_;
    QPushButton* connectButton_;
};
