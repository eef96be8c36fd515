#pragma once

#include <QByteArray>

// Whether the elements of an XML text nest deeper than limit. A quick scan of the bytes that
// needs no parser: the DOM parser takes ages, or never finishes, on texts nested many thousands
// deep. Text that is not well-formed gets a best guess; the parser finds its faults afterwards.
bool nestsDeeperThan(const QByteArray& text, int limit);
