#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

class Registry;

// What the main window keeps between runs: where it was, its state and the dialogs' folders.
struct WindowSettings {
    QRect bounds; // empty on the first run
    Qt::WindowStates state = Qt::WindowNoState;
    QString openFolder;
    QString saveFolder;
    QString backgroundFolder;
    QString buttonFolder;
    QString imageFolder;
    QString jpegFolder;

    static WindowSettings load(const Registry& registry);
    void save(Registry& registry) const;
};
