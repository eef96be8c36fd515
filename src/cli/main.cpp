// formelion-cli: reads and writes form description files without the designer's window.

#include "cli/command_arguments.h"
#include "cli/form_commands.h"
#include "cli/upload_command.h"
#include "elements/style_copy.h"
#include "platform/app_location.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

// One row of the command table: its name, help text, accepted arguments and the function that runs
// it.
struct Command {
    const char* name;
    const char* summary;
    CommandSyntax syntax;
    int (*run)(const CommandArguments&);
};

// This table drives both dispatch in run and the help text, so a command added here appears in
// both.
const Command kCommands[] = {
    {"info", "print the form's settings and elements", {{"FORM.xml"}, {}, {}}, infoCommand},
    {"normalize",
     "write the form's description file as saving writes it",
     {{"FORM.xml", "OUT.xml"}, {}, {}},
     normalizeCommand},
    {"publish",
     "write every file of the published form; KIND is how visitors see it: native (the "
     "default), emulator or flash",
     {{"FORM.xml", "OUTDIR"}, {"--runtime KIND"}, {}},
     publishCommand},
    {"new", "publish a new empty form", {{"OUTDIR"}, {"--runtime KIND"}, {}}, newCommand},
    {"render",
     "paint the form into a PNG picture as the designer shows it",
     {{"FORM.xml", "OUT.png"}, {}, {}},
     renderCommand},
    {"upload",
     "send the form's published files to a stored site (--site) or to an address: "
     "ftp://USER@HOST[:PORT]/FOLDER, ftpes://, ftps:// or sftp://",
     {{"FORM.xml", "[URL]"},
      {"--site NAME", "--trust SHA256-FINGERPRINT"},
      {"--accept-new-host-key"}},
     uploadCommand},
};

// Example: publish gives "formelion-cli publish FORM.xml OUTDIR [--runtime KIND]". Every option,
// value or flag, is shown in brackets after the positional placeholders.
QString usageLine(const Command& command) {
    QStringList parts{QStringLiteral("formelion-cli"), QLatin1String(command.name)};
    parts << command.syntax.positional;
    for (const QString& option : command.syntax.valueOptions + command.syntax.flagOptions)
        parts << u'[' + option + u']';
    return parts.join(u' ');
}

QString help() {
    QString text = QStringLiteral("usage: formelion-cli COMMAND ARGUMENTS...\n"
                                  "       formelion-cli --help | --version\n\ncommands:\n");
    for (const Command& command : kCommands)
        text += QStringLiteral("  %1\n      %2\n").arg(usageLine(command), command.summary);
    return text;
}

// The tool's output is its interface: the toolkit's own diagnostics stay out of it.
void dropToolkitChatter(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Only critical and fatal messages reach standard error; debug, info and warning messages are
    // dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int run(const QStringList& args) {
    const QString name = args.value(0);
    // Help asked for goes to standard output with status 0. Help shown after a mistake goes to
    // standard error with kBadArguments.
    if (name == u"--help" || name == u"-h") {
        std::fputs(qPrintable(help()), stdout);
        return 0;
    }
    if (name == u"--version") {
        std::puts("formelion-cli " FORMELION_VERSION);
        return 0;
    }
    for (const Command& command : kCommands) {
        if (name != QLatin1String(command.name))
            continue;
        // When the arguments do not fit, only that command's usage line is printed.
        if (const auto arguments = parseArguments(command.syntax, args.mid(1)))
            return command.run(*arguments);
        std::fprintf(stderr, "usage: %s\n", qPrintable(usageLine(command)));
        return kBadArguments;
    }
    // With no arguments at all, only the help is printed, without an unknown-command line.
    if (!name.isEmpty())
        std::fprintf(stderr, "formelion-cli: unknown command '%s'\n\n", qPrintable(name));
    std::fputs(qPrintable(help()), stderr);
    return kBadArguments;
}

} // namespace

int main(int argc, char* argv[]) {
    // This is set before the application object is created, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // text is measured, nothing is shown
    // The handler is installed before QGuiApplication, so messages from its startup are filtered
    // too.
    qInstallMessageHandler(dropToolkitChatter);
    QGuiApplication app(argc, argv);
    setAppFolders(locateAppFolders(QCoreApplication::applicationDirPath()));
    copyStyleOnCreate = true;
    // The program's own name is dropped, so run sees the command name first.
    return run(app.arguments().mid(1));
}
