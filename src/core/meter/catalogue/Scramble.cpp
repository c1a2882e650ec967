/*
 * XORs a buffer with a key stream that depends on the key and the position but not on the data, so
 * a second pass restores the original.
 */
#include "core/meter/catalogue/Scramble.h"

#include <cstring>

const char kCatalogueKey[] = "58213";

namespace {
constexpr unsigned char kStartA = 0x5A;
constexpr unsigned char kStartB = 0xC3;
constexpr std::size_t kKeyLength = 5;
} // namespace

void DescrambleVersionFile(unsigned char* buffer, std::size_t length, const char* key)
{
    // Every file starts from the unchanged key; the working copy evolves byte by byte.
    unsigned char k[kKeyLength];
    // Five bytes are read whatever the text's length, so the key must have at least that many.
    std::memcpy(k, key, kKeyLength);
    unsigned char a = kStartA;
    unsigned char b = kStartB;
    for (std::size_t i = 0; i < length; ++i) {
        for (std::size_t p = 0; p < kKeyLength; ++p) {
            for (std::size_t q = 0; q < kKeyLength; ++q) {
                a = static_cast<unsigned char>(((k[q] ^ a) + a) ^ b);
                // b wraps from 255 to 0 and carries over to the next byte, so a buffer must be
                // processed from its start.
                ++b;
            }
            k[p] = static_cast<unsigned char>(k[p] + a);
            buffer[i] ^= k[p];
        }
    }
}
