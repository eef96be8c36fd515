#pragma once

#include "core/color.h"

#include <QString>
#include <QStringList>

// Everything the form carries besides its elements. The initial values are those of the form
// settings dialog before its first reset: the form opened at start-up keeps them.
struct FormSettings {
    QString url;
    QString window = QStringLiteral("_self");
    QString method = QStringLiteral("POST");
    int transition = 0;
    Color themeColor = rgbColor(0xFF, 0xFF, 0x99);
    Color bkColor = kWhite;
    Color outlineColor = kWhite;
    Color fontColor = kBlack;
    QString fontName = QStringLiteral("MS Sans Serif");
    QString reqMessage = QStringLiteral("One or More Fields are Required");
    QString autoResponse;
    QString backgroundImage;
    QStringList hiddenNames; // parallel to hiddenValues
    QStringList hiddenValues;

    QString mailTo;
    QString subject;
    bool showThankYouMessage = false;
    QString thankYouPage = QStringLiteral("http://");
    QString thankYouMessage;
    Color fontColor2 = kBlack;
    Color bkColor2 = kWhite;
    bool includeResults = false;
    bool emailUser = false;
    bool saveResults = false;
    QString resultsFileName;

    // The settings of a form made by New, Open or a template: the defaults, the remembered results
    // address, and the "include results" tick carried over from the previous form.
    static FormSettings forNewForm(bool includeResults);

    // "http://" alone is what the page box shows when nothing was entered.
    bool hasThankYouPage() const;
    // Switching between the thank-you page and the message loses the other mode's text.
    void switchThankYouMode(bool showMessage);
    // After a reset or a read the mode follows from whether a page is set.
    void applyModeRule();
    bool savesResultsFile() const { return saveResults && !resultsFileName.isEmpty(); }
};
