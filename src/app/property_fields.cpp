/*
 * Builds the inspector's list controls and converts between list positions and element values. The
 * style list's position adds 1 for bold and 2 for italic, and the size list's position indexes the
 * movie's three sizes.
 */
#include "app/property_fields.h"

#include "elements/base_component.h"

#include <QComboBox>
#include <QFontComboBox>
#include <algorithm>
#include <array>

namespace {

// Position i of the size list stands for entry i: Small 12, Medium 16, Large 18.
constexpr std::array kMovieSizes{12, 16, 18};

} // namespace

QComboBox* makePickList(const QStringList& entries, const char* objectName, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(objectName));
    list->addItems(entries);
    return list;
}

QFontComboBox* makeFontList(const char* objectName, QWidget* parent) {
    auto* list = new QFontComboBox(parent);
    list->setObjectName(QLatin1String(objectName));
    list->setWritingSystem(QFontDatabase::Latin);
    // Not editable, so the choice stays among the listed fonts.
    list->setEditable(false);
    return list;
}

QComboBox* makeStyleList(QWidget* parent) {
    // The trailing space of "Bold " is what the user has always seen.
    return makePickList({QStringLiteral("Regular"), QStringLiteral("Bold "),
                         QStringLiteral("Italic"), QStringLiteral("Bold and Italic")},
                        "fontStyle", parent);
}

int stylePosition(const ZXFormBaseComponent& element) {
    // Bold alone gives 1, italic alone 2, both 3, matching the order of makeStyleList's entries.
    return (element.fontBold() ? 1 : 0) + (element.fontItalic() ? 2 : 0);
}

void applyStylePosition(ZXFormBaseComponent& element, int position) {
    // The inverse of stylePosition; a position outside 0 to 3, such as -1, clears both.
    element.setFontBold(position == 1 || position == 3);
    element.setFontItalic(position == 2 || position == 3);
}

QComboBox* makeSizeList(QWidget* parent) {
    return makePickList(
        {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")}, "fontSize",
        parent);
}

int sizePosition(int fontSize) {
    const auto* found = std::find(kMovieSizes.begin(), kMovieSizes.end(), fontSize);
    // 16 gives 1; 14 is not listed and gives -1.
    return found == kMovieSizes.end() ? -1 : int(found - kMovieSizes.begin());
}

int sizeAtPosition(int position) {
    // at throws std::out_of_range for any position outside 0 to 2, including -1, so callers must
    // pass a real selection.
    return kMovieSizes.at(std::size_t(position));
}
