// formelion-cli: reads and writes form description files without the designer's window.

#include "document/console_host.h"
#include "cli/form_report.h"
#include "document/app_switches.h"
#include "document/description_file.h"
#include "document/file_writing.h"
#include "document/flash_form.h"
#include "document/form_error.h"
#include "document/publishing.h"
#include "elements/file_helpers.h"
#include "platform/app_folders.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

constexpr int kFailure = 2;

const char* const kUsage =
    "usage:\n"
    "  formelion-cli info FORM.xml               print the form's settings and elements\n"
    "  formelion-cli normalize FORM.xml OUT.xml  write the form's description file\n"
    "  formelion-cli publish FORM.xml OUTDIR     write every file of the published form\n"
    "  formelion-cli new OUTDIR                  publish a new empty form\n";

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

// Publishes as Save does, with the movie and handler template of the application folder.
int publishInto(ZXFlashForm& form, const QString& outDir) {
    if (!QFileInfo(outDir).isDir())
        throw FormError(QStringLiteral("The folder %1 does not exist.").arg(outDir));
    try {
        readHandlerTemplate();
    } catch (const FormError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message())); // handlers are then plain copies
    }
    const QString folder = WithTrailingSlash(QFileInfo(outDir).absoluteFilePath());
    form.folder = folder;
    for (const QString& file : publish(form, folder))
        std::printf("%s\n", qPrintable(file));
    return 0;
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
    const QHash<QString, qsizetype> argumentCounts{{QStringLiteral("info"), 2},
                                                   {QStringLiteral("normalize"), 3},
                                                   {QStringLiteral("publish"), 3},
                                                   {QStringLiteral("new"), 2}};
    if (argumentCounts.value(command) != args.size()) {
        std::fputs(kUsage, stderr);
        return kFailure;
    }
    ConsoleHost host;
    ZXFlashForm form(host, FormSettings::forNewForm(false));
    try {
        if (command == u"info")
            return info(form, args[1]);
        if (command == u"normalize")
            return normalize(form, args[1], args[2]);
        if (command == u"publish")
            return openForm(form, args[1]) ? publishInto(form, args[2]) : kFailure;
        return publishInto(form, args[1]);
    } catch (const FormError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return kFailure;
    }
}
