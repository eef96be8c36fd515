#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a file dialog is asked to do.
struct FileDialogRequest {
    QString title;
    QString folder;   // the folder it starts in
    QString fileName; // the name it proposes
    QString filter;   // "XML Files (*.xml)" style
    bool confirmOverwrite = true;
    bool picturePreview = false;
    QStringList places = {}; // folders offered beside the list, for data kept in more than one
};

// Every file dialog of the program goes through this, so tests can script the answers. An empty
// answer means the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
};
