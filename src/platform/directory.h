// Listing the files of a directory.
#pragma once
#include <string>
#include <vector>

// The names (without the directory) of the regular files in dir whose names end in suffix
// (ignoring case), in byte order; empty when the directory cannot be read.
std::vector<std::string> ListFilesEndingWith(const char* dir, const char* suffix);
