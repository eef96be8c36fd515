// formelion-cli: reads and writes form description files without the designer's window.

#include "cli/console_host.h"
#include "cli/form_report.h"
#include "document/app_switches.h"
#include "document/description_file.h"
#include "document/file_writing.h"
#include "document/flash_form.h"
#include "document/form_error.h"
#include "elements/file_helpers.h"
#include "platform/app_folders.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

constexpr int kFailure = 2;

const char* const kUsage = "usage:\n"
                           "  formelion-cli info FORM.xml            print the form's settings and elements\n"
                           "  formelion-cli normalize FORM.xml OUT.xml  write the form's description file\n";

// Reads the form as the designer's Open does; false when it cannot.
bool openForm(ZXFlashForm& form, const QString& path) {
    const QFileInfo file(path);
    return loadFromFile(form, WithTrailingSlash(file.absolutePath()), file.fileName());
}

int info(ZXFlashForm& form, const QString& path) {
    if (!openForm(form, path))
        return kFailure;
    std::fputs(formReport(form).toUtf8().constData(), stdout);
    return 0;
}

int normalize(ZXFlashForm& form, const QString& path, const QString& outPath) {
    if (!openForm(form, path))
        return kFailure;
    form.fileName = QFileInfo(outPath).fileName();
    form.deriveOutputNames();
    saveFileAtomically(outPath, buildDescription(form).toUtf8());
    return 0;
}

// The tool's output is its interface: the toolkit's own diagnostics stay out of it.
void dropToolkitChatter(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // text is measured, nothing is shown
    qInstallMessageHandler(dropToolkitChatter);
    QGuiApplication app(argc, argv);
    setAppFolders(AppFolders::under(QCoreApplication::applicationDirPath()));
    copyStyleOnCreate = true;

    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (!((command == u"info" && args.size() == 2) || (command == u"normalize" && args.size() == 3))) {
        std::fputs(kUsage, stderr);
        return kFailure;
    }
    ConsoleHost host;
    ZXFlashForm form(host, FormSettings::forNewForm(false));
    try {
        return command == u"info" ? info(form, args[1]) : normalize(form, args[1], args[2]);
    } catch (const FormError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return kFailure;
    }
}
