/*
 * Builds the text report printed by the info command. It gives one "name: value" line per form
 * setting and one line per hidden field, then an element count and one tab-separated line per
 * element. Every text value passes through escaped, so it stays on one line and cannot be confused
 * with the separators. Some settings are printed only when the form uses them; otherwise their
 * line carries an empty value.
 */
#include "cli/form_report.h"

#include "core/attributes.h"
#include "document/flash_form.h"
#include "elements/button.h"

namespace {

QString kindName(const ZXFormBaseComponent& element) {
    switch (element.kind()) {
    case ElementKind::TextInput:
        return QStringLiteral("textinput");
    case ElementKind::TextArea:
        return QStringLiteral("textarea");
    case ElementKind::CheckBox:
        return QStringLiteral("checkbox");
    case ElementKind::RadioButton:
        return QStringLiteral("radiobutton");
    case ElementKind::Label:
        return QStringLiteral("label");
    case ElementKind::DropDown:
        return QStringLiteral("combobox");
    case ElementKind::List:
        return QStringLiteral("list");
    case ElementKind::Button:
        // Buttons are told apart by isBrowse, so they appear in the report as two kinds.
        return static_cast<const ZXFormButton&>(element).isBrowse ? QStringLiteral("browsebutton")
                                                                  : QStringLiteral("submitbutton");
    case ElementKind::Image:
        return QStringLiteral("image");
    }
    // Each ElementKind returns inside the switch, so control never gets here.
    Q_UNREACHABLE();
}

// Keeps every value on its one line, and the tab between an element's fields unambiguous.
QString escaped(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Doubling the backslash keeps the escapes unambiguous: a backslash followed by t comes
        // out as three characters, while a real tab comes out as two.
        case '\\':
            result += QLatin1String("\\\\");
            break;
        case '\t':
            result += QLatin1String("\\t");
            break;
        case '\r':
            result += QLatin1String("\\r");
            break;
        case '\n':
            result += QLatin1String("\\n");
            break;
        default:
            result += c;
        }
    }
    return result;
}

// Writes true or false.
QString yesNo(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString formReport(const ZXFlashForm& form) {
    const FormSettings& s = form.settings;
    QString report;
    const auto line = [&report](const char* name, const QString& value) {
        report += QLatin1String(name) + QLatin1String(": ") + escaped(value) + u'\n';
    };
    line("url", s.url);
    line("window", s.window);
    line("method", s.method);
    line("width", QString::number(form.width));
    line("height", QString::number(form.height));
    line("fontname", s.fontName);
    line("bkcolor", colorToHexText(s.bkColor));
    line("outlinecolor", colorToHexText(s.outlineColor));
    line("fontcolor", colorToHexText(s.fontColor));
    line("themecolor", colorToHexText(s.themeColor));
    line("transition", QString::number(s.transition));
    line("mailto", s.mailTo);
    line("subject", s.subject);
    // The thank-you page is printed only when hasThankYouPage is true. The line itself is always
    // written, so every report has the same setting lines.
    line("thankyoupage", s.hasThankYouPage() ? s.thankYouPage : QString());
    line("thankyoumessage", s.thankYouMessage);
    line("fontcolor2", colorToHashText(s.fontColor2));
    line("bkcolor2", colorToHashText(s.bkColor2));
    // Included results are reported as true only when the thank-you message is shown as well.
    line("includeresults", yesNo(s.showThankYouMessage && s.includeResults));
    line("emailuser", yesNo(s.emailUser));
    line("reqmessage", s.reqMessage);
    line("autoresponse", s.autoResponse);
    line("resultsfile", s.savesResultsFile() ? s.resultsFileName : QString());
    line("backgroundimage", s.backgroundImage);
    for (qsizetype i = 0; i < s.hiddenNames.size(); ++i)
        line("hidden", s.hiddenNames[i] + u'=' + s.hiddenValues.value(i));
    line("elements", QString::number(form.elements().size()));
    // Kind and name come first, then left, top, width and height as plain numbers; only the name
    // needs escaping.
    for (const auto& element : form.elements())
        report += QStringList{kindName(*element),
                              escaped(element->name()),
                              QString::number(element->left()),
                              QString::number(element->top()),
                              QString::number(element->width()),
                              QString::number(element->height())}
                      .join(u'\t') +
                  u'\n';
    return report;
}
