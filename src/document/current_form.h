#pragma once

class ZXFlashForm;

// The one open form, or none. The main window owns it; the dialogs edit it through this.
inline ZXFlashForm* currentForm = nullptr;
