// The designer: prepares the application folder and opens the main window.

#include "app/main_window.h"
#include "app/startup.h"
#include "info/tips_window.h"
#include "platform/registry.h"
#include "platform/widgets/message_box_prompts.h"
#include "platform/widgets/qt_file_dialogs.h"

#include <QAction>
#include <QApplication>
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
    try {
        setAppFolders(prepareApplicationFolders(QCoreApplication::applicationDirPath()));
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
