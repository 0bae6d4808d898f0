#pragma once
// Appends primitives to a growable byte buffer in the save file encoding: little-endian
// integers and IEEE 754 floats, strings as a 7-bit length prefix (UTF-8 byte count, lowest
// 7 bits first, high bit set on every byte but the last) followed by the UTF-8 bytes.
#include <cstdint>
#include <string_view>
#include <vector>

class SaveWriter {
  public:
    explicit SaveWriter(std::vector<uint8_t>& buffer) : buffer_(buffer) {}

    void WriteBool(bool value) { buffer_.push_back(value ? 1 : 0); }
    void WriteInt(int32_t value) { WriteLittleEndian(static_cast<uint32_t>(value), 4); }
    void WriteLong(int64_t value) { WriteLittleEndian(static_cast<uint64_t>(value), 8); }
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteString(std::string_view utf8);

  private:
    void WriteLittleEndian(uint64_t bits, int bytes);
    std::vector<uint8_t>& buffer_;
};
