/*
 * Implements the command-line tool's form commands. Each command runs through withForm, which
 * builds a fresh form tied to a console host. withForm turns any FormError thrown inside into a
 * message on standard error and the status kBadArguments. Commands that take a form read it first
 * with openForm, and a false result there also gives kBadArguments. Publishing goes through
 * publishInto, which checks the output folder, reads the handler template and prints each file
 * written.
 */
#include "cli/form_commands.h"

#include "cli/form_report.h"
#include "core/file_helpers.h"
#include "core/file_writing.h"
#include "core/form_error.h"
#include "document/console_host.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "document/publishing.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// The --runtime option; the designer's default when it is not given.
PublishOptions publishOptions(const CommandArguments& arguments) {
    const QString name =
        arguments.option(QStringLiteral("--runtime"), runtimeName(PublishOptions{}.runtime));
    // An unknown name throws a FormError, which withForm turns into a message and kBadArguments.
    const auto runtime = runtimeNamed(name);
    if (!runtime)
        throw FormError(
            QStringLiteral("Unknown runtime \"%1\": use native, emulator or flash.").arg(name));
    return {*runtime};
}

// Publishes as Save does, with the movie and handler template of the application folder.
int publishInto(ZXFlashForm& form, const QString& outDir, const PublishOptions& options) {
    if (!QFileInfo(outDir).isDir())
        throw FormError(QStringLiteral("The folder %1 does not exist.").arg(outDir));
    try {
        // A missing or unreadable template only prints its message; publishing goes on.
        readHandlerTemplate();
    } catch (const FormError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message())); // handlers are then plain copies
    }
    // The folder is made absolute and given a trailing slash, and it is stored on the form before
    // publish runs.
    const QString folder = WithTrailingSlash(QFileInfo(outDir).absoluteFilePath());
    form.folder = folder;
    for (const QString& file : publish(form, folder, options))
        std::printf("%s\n", qPrintable(file));
    return 0;
}

} // namespace

bool openForm(ZXFlashForm& form, const QString& path) {
    const QFileInfo file(path);
    // The path is split into its absolute folder, with a trailing slash, and its bare file name.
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
        // positional[0] always exists here, because parseArguments already required it.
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
        // The form takes the output file's name before deriveOutputNames, so the derived names
        // follow the new file rather than the one that was read.
        form.fileName = QFileInfo(outPath).fileName();
        form.deriveOutputNames();
        saveFileAtomically(outPath, buildDescription(form).toUtf8());
        return 0;
    });
}

int publishCommand(const CommandArguments& arguments) {
    return withForm([&](ZXFlashForm& form) {
        // The runtime is checked before the form is read, so a bad --runtime fails without opening
        // the form file.
        const PublishOptions options = publishOptions(arguments);
        return openForm(form, arguments.positional[0])
                   ? publishInto(form, arguments.positional[1], options)
                   : kBadArguments;
    });
}

int newCommand(const CommandArguments& arguments) {
    return withForm([&](ZXFlashForm& form) {
        // No file is opened: the fresh form from withForm is published as it is.
        return publishInto(form, arguments.positional[0], publishOptions(arguments));
    });
}

int renderCommand(const CommandArguments& arguments) {
    return withForm([&](ZXFlashForm& form) {
        if (!openForm(form, arguments.positional[0]))
            return kBadArguments;
        // Beyond this a picture is no use to anyone, and memory would run out first.
        constexpr int kLargestSide = 16384;
        // Example: a form 20000 pixels wide is refused with a FormError, and so is a form of zero
        // height.
        if (form.width < 1 || form.height < 1 || form.width > kLargestSide ||
            form.height > kLargestSide)
            throw FormError(QStringLiteral("The form is %1 x %2 pixels: it cannot be rendered.")
                                .arg(form.width)
                                .arg(form.height));
        QImage picture(form.width, form.height, QImage::Format_RGB32);
        QPainter painter(&picture);
        form.paintSurface(painter, picture.rect());
        painter.end();
        // The PNG is encoded into memory first and only then written to the output path, in a
        // single call.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        saveFileAtomically(arguments.positional[1], png);
        return 0;
    });
}
