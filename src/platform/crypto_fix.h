#pragma once

#include <QString>

enum class CryptoDirection { Restore = 0, Store = 1 };

// Keyed, reversible scrambling for passwords kept in the registry. It only keeps them from being
// read at a glance; it is no encryption. The stored form is printable ASCII (never a zero byte),
// restoring it with the same key gives the text back, and the empty text stays empty. A stored
// form that this function did not make restores to the empty text.
QString CryptoFix(const QString& text, const QString& key, CryptoDirection direction);
