#pragma once

#include "elements/base_component.h"

#include <QWidget>

class ColorPicker;
class Prompts;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;

// One element kind's page of the inspector: a caption at the left edge and a field 72 pixels in
// on each row. Filling copies the element into the fields with updatingControls on; each field's
// change handler writes back into the open form's current element.
class ElementPanel : public QWidget {
    Q_OBJECT

public:
    ElementKind kind() const { return kind_; }

    void fill(ZXFormBaseComponent& element);

signals:
    // An edit changed how the form looks.
    void elementChanged();

protected:
    ElementPanel(ElementKind kind, const char* objectName, int height, Prompts& prompts,
                 QWidget* parent);

    // The kind's own fields; the font, colour and style rows are filled by the panel itself.
    virtual void load(ZXFormBaseComponent& element) = 0;

    // Rows are added from the top down. A row without caption puts its field in the field column.
    void addRow(const QString& caption, QWidget* field);
    enum class TextFilter { None, Markup };
    // Runs the name filter, and refuses to be left empty.
    QLineEdit* addNameRow();
    QLineEdit* addTextRow(const QString& caption, const char* objectName, TextFilter filter);
    QCheckBox* addCheckRow(const QString& caption, const char* objectName);
    QComboBox* addPickRow(const QString& caption, const QStringList& entries,
                          const char* objectName);
    void addFontFaceRow(const QString& caption);
    void addFontColorRow();
    void addBackgroundRow();
    void addStyleRow(const QString& caption);
    void addSizeRow();

    // The element an edit goes into, after the filter of the field the edit came from and with
    // the form marked modified; none while the fields are being filled, without an open form or
    // without a current element.
    ZXFormBaseComponent* beginEdit(QObject* source = nullptr);

    Prompts& prompts_;

private:
    void placeRow(QWidget* label, QWidget* field);

    const ElementKind kind_;
    int nextTop_ = 0;
    QLineEdit* nameField_ = nullptr;
    QList<QLineEdit*> markupFiltered_;
    QFontComboBox* fontFace_ = nullptr;
    ColorPicker* fontColor_ = nullptr;
    ColorPicker* bkColor_ = nullptr;
    QComboBox* style_ = nullptr;
    QComboBox* size_ = nullptr;
};
