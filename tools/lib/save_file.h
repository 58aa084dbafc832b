// Whole-file saving for the data writers.
#pragma once
#include <string>

// Writes bytes under a temporary name beside path and renames it over path, so
// a failed write leaves any older file whole. Returns false on failure.
bool SaveFileWhole(const std::string& path, const std::string& bytes);
