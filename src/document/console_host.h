#pragma once

#include "document/document_host.h"
#include "platform/prompts.h"

// The host of a form read or written without a window (the command-line tool, benchmarks,
// fuzzing): messages go to standard error, questions are answered No, and there is no window
// to update.
class ConsoleHost : public DocumentHost, private Prompts {
public:
    Prompts& prompts() override { return *this; }
    bool ctrlHeld() const override { return false; }
    void showCoordinates(int, int) override {}
    void clearCoordinates() override {}
    void showPropertyPanel(ZXFormBaseComponent&) override {}
    void hidePropertyPanels() override {}
    void fillSettingsPanel(const ZXFlashForm&) override {}
    void fitToForm(int, int) override {}
    bool save() override { return false; }

private:
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    void notify(const QString& text) override;
};
