#pragma once

#include <QString>

// A byte count as the upload window shows it: "0", "n Bytes", "n KB", or megabytes and gigabytes
// with two decimals and the system's separators.
QString formatByteSize(qint32 n);
