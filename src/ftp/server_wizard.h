#pragma once

#include <QDialog>

class Prompts;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class ServerProfileStore;
class TwindowProxy;

// What the wizard's "Finish" hands to the profiles window.
struct WizardProfile {
    QString name;
    QString hostName;
    QString userName;
    QString password;
    QString hostDirName;
    bool anonymous = false;
    bool savePassword = true;
};

// Leads through five steps to a new server profile; a fresh wizard serves each "Add".
class TForm4 : public QDialog {
    Q_OBJECT

public:
    TForm4(const ServerProfileStore& store, Prompts& prompts, TwindowProxy& proxy,
           QWidget* parent = nullptr);

    // The anonymous user's password in the wizard: a product word and an at sign.
    static QString anonymousPassword();

    // The step shown, from 1 to 5.
    int step() const;

signals:
    void profileFinished(const WizardProfile& profile);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildNamePage();
    void buildLoginPage();
    void buildHostPage();
    void buildProxyPage();
    void buildFinishPage();
    // Adds the page for the step: its header, the content and the buttons at the bottom right.
    void addPage(const QString& subtitle, QWidget* content, const QList<QPushButton*>& buttons);
    QPushButton* button(const QString& caption, void (TForm4::*action)());
    void nextOnEnter(QWidget* control);

    void goTo(int step);
    void next();
    void back();
    void anonymousToggled(bool on);
    void showProxy();
    void finish();

    const ServerProfileStore& store_;
    Prompts& prompts_;
    TwindowProxy& proxy_;
    QStackedWidget* pages_;
    QLineEdit* eNickname_;
    QLineEdit* eUser_;
    QLineEdit* ePass_;
    QCheckBox* cAnon_;
    QCheckBox* cSavePass_;
    QLineEdit* eHost_;
    QLineEdit* eRemotePath_;
    QPushButton* nameNextButton_;
    QPushButton* hostNextButton_;
};
