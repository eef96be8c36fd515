#pragma once

#include "platform/file_dialogs.h"

// The real dialogs, Qt's own, with a picture preview pane where asked for.
class QtFileDialogs : public FileDialogs {
public:
    QString openFile(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFile(QWidget* parent, const FileDialogRequest& request) override;
};
