#pragma once

#include <QHash>
#include <QStringList>
#include <optional>

// An option's name without the placeholder that the usage line shows after it.
QString optionName(const QString& option);

// Exit status for arguments that do not fit a command, or a form that cannot be read or written.
constexpr int kBadArguments = 2;

// What a command accepts after its name.
struct CommandSyntax {
    QStringList positional;   // placeholders, in order: {"FORM.xml", "OUTDIR"}; "[URL]": optional
    QStringList valueOptions; // options followed by a value, with its placeholder: "--runtime KIND"
    QStringList flagOptions;  // options that stand alone: "--accept-new-host-key"
};

struct CommandArguments {
    QStringList positional;
    QHash<QString, QString> options; // a flag maps to an empty value

    bool has(const QString& option) const { return options.contains(option); }
    QString option(const QString& name, const QString& fallback = {}) const {
        return options.value(name, fallback);
    }
};

// Splits the arguments after the command's name; nothing when they do not fit its syntax.
std::optional<CommandArguments> parseArguments(const CommandSyntax& syntax,
                                               const QStringList& arguments);
