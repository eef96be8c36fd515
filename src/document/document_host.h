#pragma once

class Prompts;
class ZXFlashForm;
class ZXFormBaseComponent;

// What the open form asks of the window around it. The engine runs without any window by
// handing it a host that does nothing or records the calls.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    virtual Prompts& prompts() = 0;
    // Whether the Ctrl key is down now: selecting with it held adds to the selection.
    virtual bool ctrlHeld() const = 0;
    // The status bar's "Left = " and "Top = " panels.
    virtual void showCoordinates(int left, int top) = 0;
    virtual void clearCoordinates() = 0;
    // The inspector shows the panel of the element's kind, filled from the element.
    virtual void showPropertyPanel(ZXFormBaseComponent& element) = 0;
    virtual void hidePropertyPanels() = 0;
    // The form's own fields in the inspector, and the settings dialog's copies.
    virtual void fillSettingsPanel(const ZXFlashForm& form) = 0;
    // After a file was read: grow the window when the form does not fit, then centre it.
    virtual void fitToForm(int formWidth, int formHeight) = 0;
    // The Save command run on this form; true when the form was saved.
    virtual bool save() = 0;
};
