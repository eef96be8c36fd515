#pragma once

// On from the main window's creation; off while a description file or the clipboard is read, so
// that only elements the user adds take the style of the last element of their kind.
inline bool copyStyleOnCreate = false;

// Turns copyStyleOnCreate off for a read and on again afterwards, whatever happens in between.
class StyleCopyPause {
public:
    StyleCopyPause() { copyStyleOnCreate = false; }
    ~StyleCopyPause() { copyStyleOnCreate = true; }
    StyleCopyPause(const StyleCopyPause&) = delete;
    StyleCopyPause& operator=(const StyleCopyPause&) = delete;
};
