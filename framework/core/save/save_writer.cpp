/*
 * Encodes values by appending bytes to a buffer the caller owns, which must outlive the writer.
 */
#include "framework/core/save/save_writer.h"

#include <bit>

// The value 300 in 4 bytes becomes 2C 01 00 00.
void SaveWriter::WriteLittleEndian(uint64_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i) buffer_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void SaveWriter::WriteFloat(float value) {
    WriteLittleEndian(std::bit_cast<uint32_t>(value), 4);
}

void SaveWriter::WriteDouble(double value) {
    WriteLittleEndian(std::bit_cast<uint64_t>(value), 8);
}

void SaveWriter::WriteString(std::string_view utf8) {
    auto length = static_cast<uint32_t>(utf8.size());
    // A length of 300 becomes AC 02; an empty string is a single zero byte.
    while (length >= 0x80) {
        buffer_.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    buffer_.push_back(static_cast<uint8_t>(length));
    buffer_.insert(buffer_.end(), utf8.begin(), utf8.end());
}
