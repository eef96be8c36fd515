// The designer: prepares the application folder and opens the main window.

#include "app/main_window.h"
#include "info/tips_window.h"
#include "platform/app_location.h"
#include "platform/registry.h"
#include "platform/widgets/message_box_prompts.h"
#include "platform/widgets/qt_file_dialogs.h"
#include "platform/working_folders.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QMessageBox>
#include <unistd.h>

int main(int argc, char* argv[]) {
    // The preview's browser engine refuses to run as root inside its sandbox.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // No application display name: the window system would append it to every caption.
    const QString title = QStringLiteral("Zentorix Flash Formelion");
    // Every window and dialog carries the icon; desktops match the windows to the desktop entry.
    QIcon icon;
    for (QDirIterator it(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        icon.addFile(it.next());
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("example.zentorix.Formelion"));
    try {
        const AppFolders located = locateAppFolders(QCoreApplication::applicationDirPath());
        setAppFolders(prepareApplicationFolders(located.appFolder, located.installedDataFolder));
    } catch (const StartupError& error) {
        QMessageBox::critical(nullptr, title, QString::fromStdString(error.what()));
        return 1;
    }

    MessageBoxPrompts prompts(title);
    QtFileDialogs fileDialogs;
    Registry registry;
    Tmain window({prompts, fileDialogs, registry});
    prompts.setParent(&window);
    window.show();

    TwTips tips(&window);
    QObject::connect(&tips, &TwTips::tipsSwitchChanged, &window, &Tmain::setTipsSwitch);
    if (tips.hasTips())
        tips.show();
    return app.exec();
}
