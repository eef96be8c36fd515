#pragma once

class QDialog;
class QWidget;

// The window a dialog opened now belongs to, so that it opens above everything the user sees:
// the modal dialog that runs, else the active window when it stays above the others, else a
// visible window that stays above the others, else the active window. Nothing when there is no
// window at all.
QWidget* dialogOwner();

// Runs a dialog that lives longer than owner modally above it, and hands it back to its own
// parent afterwards.
int execAbove(QDialog& dialog, QWidget* owner);
