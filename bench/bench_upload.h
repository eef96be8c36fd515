#pragma once

#include "bench_ratio.h"

#include <QString>

// Sending many small files to vsftpd on 127.0.0.1: the designer's upload, which also checks the
// size of every file on the server, must take no longer than the curl command line sending the
// same files over one connection. Prints its table and returns its ratio.
std::vector<Ratio> runUploadSuite(const QString& folder);
