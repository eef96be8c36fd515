/*
 * Splits a command's arguments against its syntax: known flags and value options go into a map,
 * and other words not starting with two dashes are positional. The positional count must then fit
 * the placeholders.
 */
#include "cli/command_arguments.h"

#include <algorithm>

QString optionName(const QString& option) {
    // Keeps the text before the first space: "--runtime KIND" gives "--runtime".
    return option.section(u' ', 0, 0);
}

namespace {

bool takesValue(const CommandSyntax& syntax, const QString& argument) {
    return std::any_of(syntax.valueOptions.begin(), syntax.valueOptions.end(),
                       [&](const QString& option) { return optionName(option) == argument; });
}

} // namespace

std::optional<CommandArguments> parseArguments(const CommandSyntax& syntax,
                                               const QStringList& arguments) {
    CommandArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (syntax.flagOptions.contains(argument)) {
            parsed.options.insert(argument, QString());
        } else if (takesValue(syntax, argument)) {
            // A value option given last has nothing after it, so the whole parse fails. Whatever
            // follows a value option is taken as its value, even text that starts with two dashes.
            if (++i == arguments.size())
                return std::nullopt;
            parsed.options.insert(argument, arguments[i]);
        } else if (argument.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else {
            parsed.positional << argument;
        }
    }
    // Placeholders in brackets are optional: for {"FORM.xml", "[URL]"}, one positional argument is
    // required and two are allowed.
    const auto required = std::count_if(syntax.positional.begin(), syntax.positional.end(),
                                        [](const QString& name) { return !name.startsWith(u'['); });
    if (parsed.positional.size() < required || parsed.positional.size() > syntax.positional.size())
        return std::nullopt;
    return parsed;
}
