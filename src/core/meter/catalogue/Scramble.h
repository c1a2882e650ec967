#pragma once
// The symmetric scrambling of catalogue version and overlay files. It hides the files from
// casual editing; it is no protection.
#include <cstddef>

// The program's key text: five decimal digits.
extern const char kCatalogueKey[];

// Scrambles or descrambles (the same operation) length bytes in place.
void DescrambleVersionFile(unsigned char* buffer, std::size_t length, const char* key);
