/*
 * Decodes save primitives from a byte vector, moving position_ forward as it goes. Fixed-size
 * values all pass through ReadLittleEndian and are then reinterpreted as their type; strings take
 * a length prefix, then bytes that are repaired into valid UTF-8. Each read checks what is left
 * before touching the bytes, so position_ never passes the end and the subtraction for the
 * remaining size cannot wrap. A failure leaves its text in error_ and returns nullopt.
 */
#include "framework/core/save/save_reader.h"

#include <fmt/format.h>

#include <bit>

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(const std::string& s, size_t i) {
    // Plain char may be signed, which would break the comparisons with 0x80 and above.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length;
    uint32_t code;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII, so
    // two-byte sequences need no overlong test below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
    } else {
        return 0;
    }
    // The sequence is cut off by the end of the string.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // A code that fits a shorter form is refused: E0 80 80 decodes to 0, below 0x800.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The lead F4 can still exceed the Unicode limit: F4 90 80 80 decodes to 0x110000.
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

std::string ValidUtf8(std::string s) {
    size_t i = 0;
    while (i < s.size()) {
        const size_t n = Utf8SequenceLength(s, i);
        if (n == 0) break;
        i += n;
    }
    // Valid text is returned as it came, without building a second string.
    if (i == s.size()) return s;
    std::string out(s, 0, i);
    while (i < s.size()) {
        const size_t n = Utf8SequenceLength(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Stepping one byte lets the scan pick up again at the next valid sequence. A trailing
            // E2 82 therefore becomes two replacement characters, and the text can grow, as each
            // bad byte turns into three.
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

}  // namespace

// Replaces any earlier text; a later successful read does not clear it.
bool SaveReader::Fail(std::string why) {
    error_ = std::move(why);
    return false;
}

// `bytes` must be at most 8, the width of the result.
std::optional<uint64_t> SaveReader::ReadLittleEndian(int bytes) {
    const auto count = static_cast<size_t>(bytes);
    if (bytes_.size() - position_ < count) {
        Fail(fmt::format("Cannot read {} bytes at offset {}: the save data ends at {}", bytes,
                         position_, bytes_.size()));
        position_ = bytes_.size();
        return std::nullopt;
    }
    uint64_t bits = 0;
    // Widening before the shift keeps the high bytes: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300.
    for (size_t i = 0; i < count; ++i) bits |= uint64_t{bytes_[position_ + i]} << (8 * i);
    position_ += count;
    return bits;
}

std::optional<bool> SaveReader::ReadBool() {
    auto bits = ReadLittleEndian(1);
    if (!bits) return std::nullopt;
    // Any nonzero byte counts as true.
    return *bits != 0;
}

std::optional<int32_t> SaveReader::ReadInt() {
    auto bits = ReadLittleEndian(4);
    if (!bits) return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(*bits));
}

std::optional<int64_t> SaveReader::ReadLong() {
    auto bits = ReadLittleEndian(8);
    if (!bits) return std::nullopt;
    return static_cast<int64_t>(*bits);
}

std::optional<float> SaveReader::ReadFloat() {
    auto bits = ReadLittleEndian(4);
    if (!bits) return std::nullopt;
    // Every bit pattern is accepted, including NaN and infinity.
    return std::bit_cast<float>(static_cast<uint32_t>(*bits));
}

std::optional<double> SaveReader::ReadDouble() {
    auto bits = ReadLittleEndian(8);
    if (!bits) return std::nullopt;
    return std::bit_cast<double>(*bits);
}

// Five bytes of seven bits can hold 35 bits, so the value is gathered in 64 bits and then limited
// to 0x7FFFFFFF.
std::optional<uint32_t> SaveReader::ReadLengthPrefix() {
    uint64_t value = 0;
    for (int i = 0; i < 5; ++i) {
        if (position_ >= bytes_.size()) {
            Fail(fmt::format("Cannot read a string length at offset {}: the save data ends",
                             position_));
            return std::nullopt;
        }
        const uint8_t byte = bytes_[position_++];
        // The bytes AC 02 give 0x2C + (2 << 7) = 300.
        value |= uint64_t{byte & 0x7Fu} << (7 * i);
        if ((byte & 0x80) == 0) {
            if (value > 0x7FFFFFFF) {
                Fail(fmt::format("Bad string length {} before offset {}", value, position_));
                return std::nullopt;
            }
            return static_cast<uint32_t>(value);
        }
    }
    Fail(fmt::format("Bad string length before offset {}: more than 5 prefix bytes", position_));
    return std::nullopt;
}

std::optional<std::string> SaveReader::ReadString() {
    const auto length = ReadLengthPrefix();
    if (!length) return std::nullopt;
    // Checked before the string is built, so a damaged length cannot cause a huge allocation.
    if (bytes_.size() - position_ < *length) {
        Fail(fmt::format("Cannot read a string of {} bytes at offset {}: the save data ends at {}",
                         *length, position_, bytes_.size()));
        position_ = bytes_.size();
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), *length);
    position_ += *length;
    return ValidUtf8(std::move(text));
}
