/*
 * Builds the settings of a new form and keeps the thank-you mode and its two texts consistent.
 */
#include "document/form_settings.h"

#include "document/default_email.h"

FormSettings FormSettings::forNewForm(bool includeResults) {
    FormSettings settings;
    settings.mailTo = ReadDefaultEmail();
    settings.showThankYouMessage = true;
    settings.includeResults = includeResults;
    settings.applyModeRule();
    return settings;
}

bool FormSettings::hasThankYouPage() const {
    return !thankYouPage.isEmpty() && thankYouPage != QLatin1String("http://");
}

void FormSettings::switchThankYouMode(bool showMessage) {
    if (showMessage == showThankYouMessage)
        return;
    showThankYouMessage = showMessage;
    if (showMessage) {
        thankYouPage.clear();
    } else {
        thankYouMessage.clear();
        if (thankYouPage.isEmpty())
            thankYouPage = QStringLiteral("http://");
    }
}

void FormSettings::applyModeRule() {
    switchThankYouMode(!hasThankYouPage());
}
