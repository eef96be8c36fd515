/*
 * Builds the main window. The actions come first, and the menus, tool bar and surface context menu
 * then pick them up by object name. Then come the side panel with its property pane and the status
 * bar's coordinate labels, and the constructor opens an empty form. Tmain is also the host the
 * form reports back to: coordinates, property panels, settings and size changes arrive through it.
 * One event filter, installed on the application, the canvas and the design area's viewport,
 * recentres the form and settles which command keys text fields and the surface may keep. Window
 * bounds, state and remembered folders are read from the registry at start and written back on
 * close.
 */
#include "app/main_window.h"

#include "app/item_editor_windows.h"
#include "app/picture_import.h"
#include "app/preview_window.h"
#include "app/property_pane.h"
#include "app/surface_widget.h"
#include "app/tab_order_dialog.h"
#include "app/toolbar_icons.h"
#include "core/file_helpers.h"
#include "core/form_error.h"
#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/publish_options.h"
#include "document/publishing.h"
#include "elements/bk_image.h"
#include "elements/item_element.h"
#include "elements/style_copy.h"
#include "ftp/files_window.h"
#include "info/about_window.h"
#include "info/tips_file.h"
#include "platform/app_folders.h"
#include "platform/ftp_client.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "settings/email_prompt.h"
#include "settings/email_settings_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

const QString kTitle = QStringLiteral("Zentorix Flash Formelion");
const char kOnlineHelp[] = "https://www.zentorix.example/formelion/help";
const char kContactPage[] = "https://www.zentorix.example/contact";

// One tool-bar entry. A null caption marks a separator, and width is the button's fixed width in
// pixels.
struct ToolButton {
    const char* caption;
    const char* hint;
    const char* action;
    ToolbarIcon icon;
    int width;
};

} // namespace

// appFolders() must already be set, as main does before making the window; the recent-files list
// lives in the application folder.
Tmain::Tmain(Services services, QWidget* parent)
    : QMainWindow(parent), services_(services),
      recentFiles_(appFolders().appFolder + QStringLiteral("mri.txt")) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Zentorix Flash Formacle"));
    // Where the classic face is missing, a narrow one of its size keeps the side panel's rows
    // whole.
    QFont classic(QStringLiteral("MS Sans Serif"), 8);
    classic.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                         QStringLiteral("Arial")});
    setFont(classic);
    // The registry's settings and their fallback folders are in place before the picture import,
    // which is handed settings_, is created.
    restoreSettings();
    pictureImport_ =
        std::make_unique<PictureImport>(services_.prompts, services_.fileDialogs, settings_, this);

    settingsDialog_ = new TEmailSettings(this);
    emailPrompt_ = new TForm1(services_.prompts, this);
    aboutWindow_ = new TwinAbout(this);
    listItemsWindow_ = new TaddListItemWindow(this);
    dropItemsWindow_ = new TaddDropItemWindow(this);
    tabOrderWindow_ = new TwTabOrder(this);
    filesWindow_ = new TForm2(services_.registry, this);
    // "Upload now" in the files window runs the same Upload command as the tool bar.
    connect(filesWindow_, &TForm2::uploadNowRequested, this, &Tmain::upload);
    // A new runtime choice republishes a form that has been saved, using the options just stored.
    connect(filesWindow_, &TForm2::runtimeChosen, this, [this] {
        if (form_ && !form_->folder.isEmpty())
            publishInto(form_->folder, storedPublishOptions(services_.registry));
    });

    designArea_ = new QScrollArea(this);
    designArea_->setObjectName(QStringLiteral("designArea"));
    // The canvas is not resized by the scroll area; centreForm sizes it by hand.
    designArea_->setWidgetResizable(false);
    canvas_ = new QWidget;
    // The canvas filter catches Ctrl+click, and the viewport filter catches resizes.
    canvas_->installEventFilter(this);
    designArea_->setWidget(canvas_);
    designArea_->viewport()->installEventFilter(this);
    qApp->installEventFilter(this); // for the command keys that text fields would take

    // The order matters. Menus, tool bar and context menu look up actions by name, so buildActions
    // runs first. buildSidePanel places designArea_, which is created above.
    buildActions();
    buildMenus();
    buildToolBar();
    buildSidePanel();
    buildStatusBar();

    copyStyleOnCreate = true;
    resize(900, 580);
    setMinimumSize(925, 480);
    setWindowState(settings_.state); // after the sizes, which would drop a maximised state
    setWindowTitle(kTitle);
    // newForm needs the actions and the property pane, because updateFormCommands reaches both.
    // The window therefore opens with an empty 350 × 350 form.
    newForm();
    // The check mark follows whether a tips file is found.
    setTipsSwitch(!findTipsFile().isEmpty());
    // A handler template that fails to read is reported, but the window still opens.
    try {
        readHandlerTemplate();
    } catch (const FormError& error) {
        services_.prompts.notify(error.message());
    }
}

Tmain::~Tmain() {
    // The global is cleared so nothing reaches the form as the window's members go.
    currentForm = nullptr;
}

QAction* Tmain::action(const QString& objectName) const {
    // Finds an action by object name. Callers use the result directly, so each name asked for must
    // match one given in buildActions.
    return findChild<QAction*>(objectName);
}

void Tmain::restoreSettings() {
    settings_ = WindowSettings::load(services_.registry);
    const AppFolders& folders = appFolders();
    const QString desktop = DesktopFolder();
    // Each remembered folder that is empty gets its default: the desktop for Open and Save, and
    // the data folders for pictures.
    for (auto [field, fallback] :
         {std::pair{&WindowSettings::openFolder, desktop},
          std::pair{&WindowSettings::saveFolder, desktop},
          std::pair{&WindowSettings::backgroundFolder,
                    folders.startFolder(QStringLiteral("Backgrounds/"))},
          std::pair{&WindowSettings::jpegFolder, folders.backgroundsFolder},
          std::pair{&WindowSettings::buttonFolder, folders.startFolder(QStringLiteral("Buttons/"))},
          std::pair{&WindowSettings::imageFolder, folders.startFolder(QStringLiteral("Images"))}})
        if ((settings_.*field).isEmpty())
            settings_.*field = fallback;
    // Without saved bounds, the window is centred for a 925 × 580 size. On a 1920 × 1040 work area
    // at the origin, the top-left goes to (960 − 462, 520 − 290) = (498, 230).
    if (settings_.bounds.isValid())
        setGeometry(settings_.bounds);
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(925 / 2, 580 / 2));
}

// One action per command, with the command's own key. Menus show the same actions.
void Tmain::buildActions() {
    // Each action is a child of the window and is added to it, so its key works throughout the
    // window and action() can find it by name.
    const auto make = [this](const char* name, const QString& text, QKeySequence key,
                             auto handler) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        // The handler is a member function or a lambda. Handlers that take a bool, such as
        // toggleGrid, receive the action's checked state.
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
        return action;
    };
    make("NewAction", QStringLiteral("New"), QKeySequence(QStringLiteral("Ctrl+N")),
         &Tmain::newForm);
    make("OpenAction", QStringLiteral("Open..."), QKeySequence(QStringLiteral("Ctrl+O")),
         &Tmain::openForm);
    make("OpenFromTemplate1", QStringLiteral("Open From Template..."), {},
         &Tmain::openFromTemplate);
    make("SaveAction", QStringLiteral("Save..."), QKeySequence(QStringLiteral("Ctrl+S")),
         &Tmain::saveForm);
    make("SaveAsTemplate1", QStringLiteral("Save As Template..."), {}, &Tmain::saveAsTemplate);
    make("CloseAction", QStringLiteral("Close"), {}, &Tmain::closeForm);
    make("ExitAction", QStringLiteral("E&xit"), {}, &QWidget::close);
    make("UndoAction", QStringLiteral("Undo"), QKeySequence(QStringLiteral("Ctrl+Z")),
         &Tmain::undo);
    make("CutAction", QStringLiteral("Cut"), QKeySequence(QStringLiteral("Ctrl+X")), &Tmain::cut);
    make("CopyAction", QStringLiteral("Copy"), QKeySequence(QStringLiteral("Ctrl+C")),
         &Tmain::copy);
    make("PasteAction", QStringLiteral("Paste"), QKeySequence(QStringLiteral("Ctrl+V")),
         &Tmain::paste);
    make("deleteAction", QStringLiteral("Delete"), {}, &Tmain::deleteSelection);
    // From the design surface Ctrl+T adds a label instead: see eventFilter.
    make("TabOrderAction", QStringLiteral("Tab Order"), QKeySequence(QStringLiteral("Ctrl+T")),
         &Tmain::tabOrder);
    // Ctrl+A only opens the tab order while the design surface has the focus.
    make("TabOrderFromSurface", QStringLiteral("Tab Order"), QKeySequence(QStringLiteral("Ctrl+A")),
         [this] {
             if (surface_ && surface_->hasFocus())
                 tabOrder();
         });
    // There are two grid actions: the Edit menu's, which holds Ctrl+G, and the surface menu's.
    // Both are checkable.
    for (int i = 0; i < 2; ++i) {
        gridActions_[i] = make(i == 0 ? "ShowGrid1" : "ShowGrid2", QStringLiteral("Show Grid"),
                               i == 0 ? QKeySequence(QStringLiteral("Ctrl+G")) : QKeySequence(),
                               &Tmain::toggleGrid);
        gridActions_[i]->setCheckable(true);
    }
    // The local help page opens from the data folders in the desktop's browser.
    make("HelpAction", QStringLiteral("Formelion Help "), QKeySequence(Qt::Key_F1), [] {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(appFolders().dataPath(QStringLiteral("help/index.html"))));
    });
    make("OnlineHelpAction", QStringLiteral("Online Help"), {},
         [] { QDesktopServices::openUrl(QUrl(QLatin1String(kOnlineHelp))); });
    make("ContactAction", QStringLiteral("Contact Us"), {},
         [] { QDesktopServices::openUrl(QUrl(QLatin1String(kContactPage))); });
    make("TipsAction", QStringLiteral("Show Tips on Startup"), {}, &Tmain::toggleTips)
        ->setCheckable(true);
    make("AboutAction", QStringLiteral("About"), {}, [this] { aboutWindow_->exec(); });
    make("testFlash", QStringLiteral("Preview"), {}, &Tmain::preview);
    make("ftpAction", QStringLiteral("Upload"), {}, &Tmain::upload);

    // The add-element commands have no text of their own. They are reached through the tool bar,
    // the surface menu and their keys.
    const struct {
        const char* name;
        ElementKind kind;
        const char* key;
    } adds[] = {{"newtextbox", ElementKind::TextInput, "Ctrl+P"},
                {"newCheckBox", ElementKind::CheckBox, "Ctrl+B"},
                {"newradiobutton", ElementKind::RadioButton, "Ctrl+R"},
                {"newLabel", ElementKind::Label, ""}, // Ctrl+T only from the surface
                {"newDropDown", ElementKind::DropDown, "Ctrl+D"},
                {"newList", ElementKind::List, "Ctrl+L"},
                {"newtextfield", ElementKind::TextArea, "Ctrl+E"},
                {"newImage", ElementKind::Image, "Ctrl+I"}};
    for (const auto& add : adds)
        make(add.name, QString(), QKeySequence(QLatin1String(add.key)),
             [this, kind = add.kind] { addElement(kind); });
    make("newButton", QString(), QKeySequence(QStringLiteral("Ctrl+U")), &Tmain::addButton);

    // The align commands call the form through member pointers and then redraw.
    const struct {
        const char* name;
        const char* text;
        void (ZXFlashForm::*align)();
    } alignments[] = {{"AlignLeft", "Align to Left", &ZXFlashForm::alignLeft},
                      {"AlignRight", "Align to Right", &ZXFlashForm::alignRight},
                      {"AlignTop", "Align to Top", &ZXFlashForm::alignTop},
                      {"AlignBottom", "Align to Bottom", &ZXFlashForm::alignBottom}};
    for (const auto& alignment : alignments)
        make(alignment.name, QLatin1String(alignment.text), {}, [this, align = alignment.align] {
            if (!form_)
                return;
            (form_.get()->*align)();
            surface_->update();
        });
}

void Tmain::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(action(QStringLiteral("NewAction")));
    file->addAction(action(QStringLiteral("OpenAction")));
    // The submenu is made now, but the File entry gets it only in rebuildTemplateMenu. Until then
    // the entry opens the file dialog.
    templateMenu_ = new QMenu(QStringLiteral("Open From Template..."), this);
    file->addAction(action(QStringLiteral("OpenFromTemplate1")));
    file->addAction(action(QStringLiteral("SaveAction")));
    file->addAction(action(QStringLiteral("SaveAsTemplate1")));
    file->addAction(action(QStringLiteral("CloseAction")));
    file->addSeparator();
    file->addAction(action(QStringLiteral("ExitAction")));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->addAction(action(QStringLiteral("UndoAction")));
    edit->addSeparator();
    for (const char* name : {"CutAction", "CopyAction", "PasteAction"})
        edit->addAction(action(QLatin1String(name)));
    edit->addSeparator();
    edit->addAction(action(QStringLiteral("deleteAction")));
    edit->addSeparator();
    edit->addAction(action(QStringLiteral("TabOrderAction")));
    edit->addAction(gridActions_[0]);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    for (const char* name : {"HelpAction", "OnlineHelpAction", "ContactAction"})
        help->addAction(action(QLatin1String(name)));
    help->addSeparator();
    help->addAction(action(QStringLiteral("TipsAction")));
    help->addSeparator();
    help->addAction(action(QStringLiteral("AboutAction")));

    // The surface's own menu shows the keys that work while the surface has the focus.
    contextMenu_ = new QMenu(this);
    // Each surface-menu entry is its own action, which forwards its trigger to the named command
    // so the command's checks and handler run.
    const auto entry = [this](const QString& text, const char* key, const char* command) {
        QAction* shown = contextMenu_->addAction(text);
        shown->setShortcut(QKeySequence(QLatin1String(key)));
        shown->setShortcutVisibleInContextMenu(true);
        connect(shown, &QAction::triggered, action(QLatin1String(command)), &QAction::trigger);
        return shown;
    };
    entry(QStringLiteral("Undo"), "Ctrl+Z", "UndoAction");
    contextMenu_->addSeparator();
    entry(QStringLiteral("Save"), "Ctrl+S", "SaveAction");
    contextMenu_->addSeparator();
    entry(QStringLiteral("Cut"), "Ctrl+X", "CutAction");
    entry(QStringLiteral("Copy"), "Ctrl+C", "CopyAction");
    entry(QStringLiteral("Paste"), "Ctrl+V", "PasteAction");
    entry(QStringLiteral("Delete"), "Del", "deleteAction");
    contextMenu_->addSeparator();
    QMenu* alignment = contextMenu_->addMenu(QStringLiteral("Alignment"));
    for (const char* name : {"AlignLeft", "AlignRight", "AlignTop", "AlignBottom"})
        alignment->addAction(action(QLatin1String(name)));
    // Unlike the Ctrl+A action, this entry calls tabOrder directly, so it works wherever the focus
    // is.
    QAction* tabs = contextMenu_->addAction(QStringLiteral("Tab Order"));
    tabs->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    tabs->setShortcutVisibleInContextMenu(true);
    connect(tabs, &QAction::triggered, this, &Tmain::tabOrder);
    gridActions_[1]->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    gridActions_[1]->setShortcutContext(
        Qt::WidgetShortcut); // shown only: the first one has the key
    contextMenu_->addAction(gridActions_[1]);
    contextMenu_->addSeparator();
    entry(QStringLiteral("Add Text Box"), "Ctrl+P", "newtextbox");
    entry(QStringLiteral("Add Label"), "Ctrl+T", "newLabel");
    entry(QStringLiteral("Add Check Box"), "Ctrl+B", "newCheckBox");
    entry(QStringLiteral("Add Radio Button"), "Ctrl+R", "newradiobutton");
    entry(QStringLiteral("Add Drop Down"), "Ctrl+D", "newDropDown");
    entry(QStringLiteral("Add Text Field"), "Ctrl+E", "newtextfield");
    entry(QStringLiteral("Add Image"), "Ctrl+I", "newImage");
}

void Tmain::buildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    // The bar is 55 pixels high to hold the 53-pixel buttons.
    bar->setFixedHeight(55);
    bar->setIconSize(QSize(28, 28));
    const ToolButton buttons[] = {
        {"New", "Create a New Form", "NewAction", ToolbarIcon::New, 58},
        {"Open", "Open a Form", "OpenAction", ToolbarIcon::Open, 58},
        {"Save", "Save Your Form", "SaveAction", ToolbarIcon::Save, 58},
        {nullptr, nullptr, nullptr, ToolbarIcon::New, 0},
        {"Text", "Add a Text Label to your Form", "newLabel", ToolbarIcon::Text, 58},
        {"Input Box", "Add a Input Box to your Form", "newtextbox", ToolbarIcon::InputBox, 58},
        {"Text Field", "Add a Large Text Area to your Form", "newtextfield", ToolbarIcon::TextField,
         58},
        {"Check Box", "Add a Check Box to your Form", "newCheckBox", ToolbarIcon::CheckBox, 60},
        {"Drop Down", "Add a Drop Down List to your Form", "newDropDown", ToolbarIcon::DropDown,
         67},
        {"Radio", "Add a Radio Button to your Form", "newradiobutton", ToolbarIcon::Radio, 58},
        {"List", "Add a List to your Form", "newList", ToolbarIcon::List, 58},
        {"Image", "Add an Image to your Form", "newImage", ToolbarIcon::Image, 58},
        {"Button", "Add a Button to your Form", "newButton", ToolbarIcon::Button, 58},
        {nullptr, nullptr, nullptr, ToolbarIcon::New, 0},
        {"Preview", "Preview form in browser", "testFlash", ToolbarIcon::Preview, 58},
        {"Upload", "Upload your form to the web", "ftpAction", ToolbarIcon::Upload, 58}};
    for (const ToolButton& tool : buttons) {
        if (!tool.caption) {
            bar->addSeparator();
            continue;
        }
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("tool ") + QLatin1String(tool.caption));
        button->setText(QLatin1String(tool.caption));
        button->setToolTip(QLatin1String(tool.hint));
        button->setIcon(toolbarIcon(tool.icon));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedSize(tool.width, 53);
        // Tool buttons stay enabled, also while their menu entry is not: each command checks for
        // an open form itself.
        QAction* command = action(QLatin1String(tool.action));
        // The click emits triggered itself instead of calling trigger(), which does nothing on a
        // disabled action. This is what keeps the tool buttons usable.
        connect(button, &QToolButton::clicked, command, [command] { emit command->triggered(); });
        bar->addWidget(button);
    }
}

void Tmain::buildSidePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("sidePanel"));
    // The panel's width and the tab page's sizes are fixed; only the design area grows with the
    // window.
    panel->setFixedWidth(210);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 4, 4);
    sideTabs_ = new QTabWidget(panel);
    sideTabs_->setFixedSize(200, 448);
    auto* page = new QWidget(sideTabs_); // measured in the window's font from the start
    page->setObjectName(QStringLiteral("formSettingsPage"));
    auto* picture = new QLabel(page);
    picture->setObjectName(QStringLiteral("productPicture"));
    picture->setGeometry(21, 192, 150, 200);
    picture->setPixmap(QPixmap(appFolders().dataPath(QStringLiteral("product.png"))));
    picture->setCursor(Qt::PointingHandCursor);
    // A click on the product picture is handled in eventFilter.
    picture->installEventFilter(this);
    propertyPane_ = new PropertyPane(services_.prompts, page);
    propertyPane_->setGeometry(0, 0, 200, 420);
    connectPropertyPane();
    sideTabs_->addTab(page, QStringLiteral("Form Settings"));
    layout->addWidget(sideTabs_);
    layout->addStretch();

    auto* dock = new QWidget(this);
    auto* row = new QHBoxLayout(dock);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The design area takes all the spare width.
    row->addWidget(designArea_, 1);
    row->addWidget(panel);
    setCentralWidget(dock);
}

void Tmain::buildStatusBar() {
    leftPanel_ = new QLabel(this);
    topPanel_ = new QLabel(this);
    // The third label has no name and only reserves 50 pixels.
    auto* spare = new QLabel(this);
    for (auto [label, width] :
         {std::pair{leftPanel_, 75}, std::pair{topPanel_, 75}, std::pair{spare, 50}}) {
        label->setFixedWidth(width);
        statusBar()->addWidget(label);
    }
    leftPanel_->setObjectName(QStringLiteral("leftPanel"));
    topPanel_->setObjectName(QStringLiteral("topPanel"));
}

// From the first Save As Template on, "Open From Template..." lists the templates itself: the
// user's own first, then the installation's that the user has none of the same name of.
void Tmain::rebuildTemplateMenu() {
    // Attaching the menu turns the File entry into a submenu. clear() drops the entries of the
    // previous build.
    action(QStringLiteral("OpenFromTemplate1"))->setMenu(templateMenu_);
    templateMenu_->clear();
    QStringList templates;
    // A file name is listed once, from the first folder that has it. Within each folder, names are
    // in name order.
    for (const QString& folder : appFolders().dataFolders(QStringLiteral("Templates/")))
        for (const QString& name :
             QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
            if (!templates.contains(name))
                templates << name;
    for (const QString& name : templates) {
        // The entry shows the name up to the first dot. When chosen, its text, stripped of any &
        // marks in it, gets .xml back and is resolved through dataPath.
        QAction* entry = templateMenu_->addAction(CutAtFirstDot(name));
        connect(entry, &QAction::triggered, this, [this, entry] {
            openTemplate(appFolders().dataPath(QStringLiteral("Templates/") +
                                               RemoveChar(entry->text(), u'&') +
                                               QStringLiteral(".xml")));
        });
    }
}

// DocumentHost.

bool Tmain::ctrlHeld() const {
    // Read at the time of the call, not taken from an event.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void Tmain::showCoordinates(int left, int top) {
    leftPanel_->setText(QStringLiteral("Left = %1").arg(left));
    topPanel_->setText(QStringLiteral("Top = %1").arg(top));
}

void Tmain::clearCoordinates() {
    leftPanel_->clear();
    topPanel_->clear();
}

void Tmain::showPropertyPanel(ZXFormBaseComponent& element) {
    propertyPane_->showPanelFor(element);
}

void Tmain::hidePropertyPanels() {
    propertyPane_->hidePanels();
}

void Tmain::fillSettingsPanel(const ZXFlashForm& form) {
    // The surface takes the form's size first; then the panel and the e-mail settings dialog
    // reload from the form.
    if (surface_)
        surface_->syncSize();
    propertyPane_->fillFormSettings(form);
    settingsDialog_->loadFromForm();
}

void Tmain::connectPropertyPane() {
    connect(propertyPane_, &PropertyPane::formChanged, this, &Tmain::refreshSurface);
    connect(propertyPane_, &PropertyPane::emailSettingsRequested, this, [this] {
        if (form_)
            settingsDialog_->exec();
    });
    connect(propertyPane_, &PropertyPane::clearBackgroundRequested, this,
            &Tmain::clearBackgroundPicture);
    connect(propertyPane_, &PropertyPane::itemsEditorRequested, this, [this](ItemElement& element) {
        // The editor follows the element's kind: the drop-down's editor offers the departments.
        // The surface is redrawn only after Ok.
        const bool edited = element.kind() == ElementKind::DropDown
                                ? dropItemsWindow_->editItems(element)
                                : listItemsWindow_->editItems(element);
        if (edited)
            refreshSurface();
    });
    connect(propertyPane_, &PropertyPane::backgroundPictureRequested, this, [this] {
        if (pictureImport_->setBackgroundPicture())
            refreshSurface();
    });
    connect(propertyPane_, &PropertyPane::buttonPictureRequested, this, [this] {
        if (pictureImport_->setButtonPicture())
            refreshSurface();
    });
}

void Tmain::refreshSurface() {
    if (!surface_)
        return;
    surface_->syncSize();
    centreForm();
    surface_->update();
}

// "Clear Image": the form's background picture goes, with an undo entry like any deletion.
void Tmain::clearBackgroundPicture() {
    if (!form_)
        return;
    // Only the first background image is cleared. Returning right after deleting keeps the loop
    // off the changed element list.
    for (const auto& element : form_->elements()) {
        if (element->kind() == ElementKind::Image &&
            static_cast<const ZXFormBkImage&>(*element).isBackground) {
            form_->deleteElement(*element);
            refreshSurface();
            return;
        }
    }
}

// The window grows by what the viewport lacks, plus 20 pixels. A 700-wide form in a 600-wide
// viewport of a 900-wide window asks for 1020.
void Tmain::fitToForm(int formWidth, int formHeight) {
    const QSize area = designArea_->viewport()->size();
    QSize window = size();
    if (area.width() < formWidth)
        window.rwidth() += formWidth - area.width() + 20;
    if (area.height() < formHeight)
        window.rheight() += formHeight - area.height() + 20;
    // Never beyond the screen's work area: the design area scrolls instead.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame's extra size is taken off the work area, so the framed window fits, and the window
    // is then centred on it.
    const QSize frame = frameGeometry().size() - size();
    resize(window.boundedTo(screen.size() - frame));
    move(screen.left() + (screen.width() - frameGeometry().width()) / 2,
         screen.top() + (screen.height() - frameGeometry().height()) / 2);
}

bool Tmain::save() {
    // The host's save runs the same checks and dialogs as the Save command.
    return saveForm();
}

// The form in the middle of the design area, never left of or above its origin.
void Tmain::centreForm() {
    if (!surface_)
        return;
    const QSize area = designArea_->viewport()->size();
    // With a 640 × 500 viewport and a 350 × 350 surface, left is 145, top is 75, and the canvas
    // stays 640 × 500. A 700-wide surface gets left 0 and a 700-wide canvas, which scrolls.
    const int left = std::max(0, (area.width() - surface_->width()) / 2);
    const int top = std::max(0, (area.height() - surface_->height()) / 2);
    canvas_->resize(std::max(area.width(), left + surface_->width()),
                    std::max(area.height(), top + surface_->height()));
    surface_->move(left, top);
    surface_->lower();
}

namespace {

// The keys of the add-element commands, which work everywhere in the main window.
bool isAddElementKey(const QKeyEvent& key) {
    // Only Ctrl on its own counts: Ctrl+Shift+P is not an add key. T is left out, because Tab
    // Order holds it.
    if (key.modifiers() != Qt::ControlModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_P:
    case Qt::Key_B:
    case Qt::Key_R:
    case Qt::Key_D:
    case Qt::Key_L:
    case Qt::Key_E:
    case Qt::Key_I:
    case Qt::Key_U:
        return true;
    default:
        return false;
    }
}

bool isCtrlT(const QKeyEvent& key) {
    return key.modifiers() == Qt::ControlModifier && key.key() == Qt::Key_T;
}

} // namespace

bool Tmain::eventFilter(QObject* watched, QEvent* event) {
    // A resize recentres the form but is not consumed.
    if (watched == designArea_->viewport() && event->type() == QEvent::Resize)
        centreForm();
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        // Only widgets in the main window are handled; dialogs keep their keys.
        if (!widget || widget->window() != this)
            return false;
        // Text fields would take these keys for their own editing; the commands come first.
        if (isAddElementKey(*key))
            return true;
        // The surface's own menu gives Ctrl+T to "Add Label", ahead of the main menu's Tab Order.
        if (watched == surface_ && isCtrlT(*key)) {
            event->accept();
            return true;
        }
    }
    if (watched == surface_ && event->type() == QEvent::KeyPress &&
        isCtrlT(*static_cast<QKeyEvent*>(event))) {
        addElement(ElementKind::Label);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // A Ctrl+click on the canvas outside the form opens that file from the temporary folder.
        if (watched == canvas_ && form_ && press->modifiers().testFlag(Qt::ControlModifier)) {
            // The description file the last Preview wrote, for a look at what the movie reads.
            QDesktopServices::openUrl(
                QUrl::fromLocalFile(appFolders().tempFolder + form_->fileName));
            return true;
        }
        if (watched->objectName() == u"productPicture") {
            QDesktopServices::openUrl(QUrl(QLatin1String(productPageUrl)));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tmain::showContextMenu(QPoint globalPosition) {
    contextMenu_->popup(globalPosition);
}

bool Tmain::focusInSidePanel() const {
    const QWidget* focus = QApplication::focusWidget();
    // True when the focused widget lies inside the side panel's tabs.
    return focus && sideTabs_->isAncestorOf(focus);
}

void Tmain::updateFormCommands() {
    const bool open = form_ != nullptr;
    // These commands need an open form. The others stay enabled and check for a form themselves.
    for (const char* name : {"SaveAction", "deleteAction", "testFlash", "ftpAction", "newtextbox",
                             "newCheckBox", "newradiobutton", "newLabel", "newDropDown", "newList",
                             "newtextfield", "newImage", "newButton"})
        action(QLatin1String(name))->setEnabled(open);
    propertyPane_->setFormOpen(open);
}

void Tmain::closeEvent(QCloseEvent* event) {
    // If the form refuses release, the window stays open.
    if (form_ && !releaseForm()) {
        event->ignore();
        return;
    }
    form_.reset();
    currentForm = nullptr;
    // normalGeometry keeps the restored bounds even when the window is maximised. The constructor
    // sets the state only after the sizes, so the maximised state comes back too.
    settings_.bounds = normalGeometry();
    settings_.state = windowState();
    settings_.save(services_.registry);
    event->accept();
}
