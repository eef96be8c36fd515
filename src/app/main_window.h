#pragma once

#include "app/recent_files.h"
#include "app/window_settings.h"
#include "document/document_host.h"
#include "elements/base_component.h"

#include <QMainWindow>
#include <memory>

class FileDialogs;
class FtpClient;
class FormSurface;
class PropertyPane;
class PictureImport;
struct PublishOptions;
struct PublishOptions;
class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QTabWidget;
class Registry;
class TaddDropItemWindow;
class TaddListItemWindow;
class TEmailSettings;
class TForm1;
class TForm2;
class TserversWindow;
class TwFTP;
class TwindowProxy;
class TpreviewWindow;
class TwinAbout;
class TwTabOrder;
class ZXFlashForm;

// The designer's main window: the tool bar, the menus, the design area with the open form, the
// side panel with the inspector, and the status bar. Every command on the form starts here.
class Tmain : public QMainWindow, public DocumentHost {
    Q_OBJECT

public:
    struct Services {
        Prompts& prompts;
        FileDialogs& fileDialogs;
        Registry& registry;
    };
    explicit Tmain(Services services, QWidget* parent = nullptr);
    ~Tmain() override;

    ZXFlashForm* form() const { return form_.get(); }
    FormSurface* surface() const { return surface_; }
    QAction* action(const QString& objectName) const;

    // DocumentHost.
    Prompts& prompts() override { return services_.prompts; }
    bool ctrlHeld() const override;
    void showCoordinates(int left, int top) override;
    void clearCoordinates() override;
    void showPropertyPanel(ZXFormBaseComponent& element) override;
    void hidePropertyPanels() override;
    void fillSettingsPanel(const ZXFlashForm& form) override;
    void fitToForm(int formWidth, int formHeight) override;
    bool save() override;

    // The commands.
    void newForm();
    void openForm();
    void openFromTemplate();
    void openTemplate(const QString& path);
    bool saveForm();
    void saveAsTemplate();
    void upload();
    void preview();
    bool closeForm();
    void addElement(ElementKind kind);
    void addButton();
    void undo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void toggleGrid(bool on);
    void tabOrder();
    void toggleTips();
    void setTipsSwitch(bool on);
    void centreForm();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildSidePanel();
    void buildStatusBar();
    void restoreSettings();
    void rebuildTemplateMenu();
    void showContextMenu(QPoint globalPosition);
    void connectPropertyPane();
    void clearBackgroundPicture();
    // After an edit that changed what the surface shows.
    void refreshSurface();
    void updateFormCommands();

    // Releases the open form (asking to save it); false when the user kept it.
    bool releaseForm();
    // Makes a fresh form the open one and shows it.
    ZXFlashForm& installForm();
    // Opens a description file into a fresh form; false when the old form was kept.
    bool loadForm(const QString& path);
    // False after telling the user why the form could not be published.
    bool publishInto(const QString& folder, const PublishOptions& options);
    void showServerProfiles();
    bool focusInSidePanel() const;

    Services services_;
    std::unique_ptr<ZXFlashForm> form_;
    FormSurface* surface_ = nullptr;
    QScrollArea* designArea_ = nullptr;
    QWidget* canvas_ = nullptr;
    QTabWidget* sideTabs_ = nullptr;
    PropertyPane* propertyPane_ = nullptr;
    std::unique_ptr<PictureImport> pictureImport_;
    QLabel* leftPanel_ = nullptr;
    QLabel* topPanel_ = nullptr;
    QMenu* templateMenu_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* gridActions_[2] = {};
    TEmailSettings* settingsDialog_ = nullptr;
    TForm1* emailPrompt_ = nullptr;
    TpreviewWindow* previewWindow_ = nullptr;
    TwinAbout* aboutWindow_ = nullptr;
    TaddListItemWindow* listItemsWindow_ = nullptr;
    TaddDropItemWindow* dropItemsWindow_ = nullptr;
    TwTabOrder* tabOrderWindow_ = nullptr;
    TForm2* filesWindow_ = nullptr;
    // Made on the first Upload and kept for the rest of the run.
    std::unique_ptr<FtpClient> ftpClient_;
    TwFTP* uploadWindow_ = nullptr;
    TwindowProxy* proxyWindow_ = nullptr;
    TserversWindow* serversWindow_ = nullptr;
    RecentFiles recentFiles_;
    WindowSettings settings_;
    bool includeResults_ = false; // carried from one form to the next
    int formsMade_ = 0;
    bool saveProposed_ = false; // the save dialog has proposed a name in this run
};
