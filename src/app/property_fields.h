#pragma once

#include <QStringList>

class QComboBox;
class QFontComboBox;
class QWidget;
class ZXFormBaseComponent;

// The list controls of the inspector and what their entries stand for.

// Only the listed entries can be chosen.
QComboBox* makePickList(const QStringList& entries, const char* objectName, QWidget* parent);
// The installed fonts that can show Latin text, so symbol fonts stay out.
QFontComboBox* makeFontList(const char* objectName, QWidget* parent);

// "Regular", "Bold ", "Italic", "Bold and Italic".
QComboBox* makeStyleList(QWidget* parent);
int stylePosition(const ZXFormBaseComponent& element);
void applyStylePosition(ZXFormBaseComponent& element, int position);

// "Small", "Medium", "Large": the movie's sizes 12, 16 and 18.
QComboBox* makeSizeList(QWidget* parent);
// -1 for a size the list does not offer.
int sizePosition(int fontSize);
int sizeAtPosition(int position);
