// The designer: prepares the application folder and opens the main window.

#include "app/startup.h"
#include "document/app_switches.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString title = QStringLiteral("Zentorix Flash Formelion");
    QApplication::setApplicationDisplayName(title);
    try {
        setAppFolders(prepareApplicationFolders(QCoreApplication::applicationDirPath()));
    } catch (const StartupError& error) {
        QMessageBox::critical(nullptr, title, QString::fromStdString(error.what()));
        return 1;
    }
    copyStyleOnCreate = true;

    QMainWindow window;
    window.setWindowTitle(title);
    window.setCentralWidget(new QLabel(QStringLiteral("The design surface opens here."), &window));
    window.resize(925, 580);
    window.show();
    return app.exec();
}
