#include "cli/form_commands.h"

#include "cli/form_report.h"
#include "document/console_host.h"
#include "document/description_file.h"
#include "document/file_writing.h"
#include "document/flash_form.h"
#include "document/form_error.h"
#include "document/publishing.h"
#include "elements/file_helpers.h"

#include <QFileInfo>
#include <cstdio>

namespace {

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

bool openForm(ZXFlashForm& form, const QString& path) {
    const QFileInfo file(path);
    return loadFromFile(form, WithTrailingSlash(file.absolutePath()), file.fileName());
}

int withForm(const std::function<int(ZXFlashForm&)>& command) {
    ConsoleHost host;
    ZXFlashForm form(host, FormSettings::forNewForm(false));
    try {
        return command(form);
    } catch (const FormError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return kBadArguments;
    }
}

int infoCommand(const CommandArguments& arguments) {
    return withForm([&](ZXFlashForm& form) {
        if (!openForm(form, arguments.positional[0]))
            return kBadArguments;
        std::fputs(formReport(form).toUtf8().constData(), stdout);
        return 0;
    });
}

int normalizeCommand(const CommandArguments& arguments) {
    return withForm([&](ZXFlashForm& form) {
        if (!openForm(form, arguments.positional[0]))
            return kBadArguments;
        const QString outPath = arguments.positional[1];
        form.fileName = QFileInfo(outPath).fileName();
        form.deriveOutputNames();
        saveFileAtomically(outPath, buildDescription(form).toUtf8());
        return 0;
    });
}

int publishCommand(const CommandArguments& arguments) {
    return withForm([&](ZXFlashForm& form) {
        return openForm(form, arguments.positional[0]) ? publishInto(form, arguments.positional[1])
                                                       : kBadArguments;
    });
}

int newCommand(const CommandArguments& arguments) {
    return withForm([&](ZXFlashForm& form) { return publishInto(form, arguments.positional[0]); });
}
