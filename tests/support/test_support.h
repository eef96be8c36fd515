#pragma once

#include "document/document_host.h"
#include "platform/prompts.h"

#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Writes a file, making its folder first; false when it cannot.
bool saveFileBytes(const QString& path, const QByteArray& bytes);

// Answers questions from a script and remembers every message, so tests see what the user saw.
class ScriptedPrompts : public Prompts {
public:
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    void notify(const QString& text) override;
    std::optional<QString> askPassword(const QString& text) override;

    QList<bool> answers;                     // taken from the front; No when empty
    QList<std::optional<QString>> passwords; // taken from the front; called off when empty
    QStringList passwordQuestions;
    QList<Answer> choices; // for questions that can be called off; No when empty
    QStringList asked;
    QStringList notices;
};

// A window stand-in that records what the form asked of it.
class RecordingHost : public DocumentHost {
public:
    Prompts& prompts() override { return prompts_; }
    bool ctrlHeld() const override {
        ++ctrlQueries;
        return ctrl;
    }
    void showCoordinates(int left, int top) override;
    void clearCoordinates() override { coordinates.clear(); }
    void showPropertyPanel(ZXFormBaseComponent& element) override {
        panelShownFor = &element;
        ++panelFills;
    }
    void hidePropertyPanels() override { panelShownFor = nullptr; }
    void fillSettingsPanel(const ZXFlashForm&) override { ++settingsPushes; }
    void fitToForm(int formWidth, int formHeight) override { fittedTo = {formWidth, formHeight}; }
    bool save() override;
    bool saveSucceeds = true;

    ScriptedPrompts& scripted() { return prompts_; }

    bool ctrl = false;
    mutable int ctrlQueries = 0; // asking the window system is a round trip
    int panelFills = 0;
    QString coordinates; // what the status bar shows
    ZXFormBaseComponent* panelShownFor = nullptr;
    int settingsPushes = 0;
    QSize fittedTo;
    int saves = 0;

private:
    ScriptedPrompts prompts_;
};

// Every file and folder below root by its path relative to root, folders ending with "/", with
// the files' bytes. Taken before and after, it shows whatever was written under root.
QMap<QString, QByteArray> treeBelow(const QString& root);
