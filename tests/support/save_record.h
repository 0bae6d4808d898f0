#pragma once
// A save record as the save format writes it, built by hand: a little-endian int32 version,
// then the fields.
#include <cstdint>
#include <string_view>
#include <vector>

namespace Test {

struct SaveRecord {
    explicit SaveRecord(int32_t version) { Int(version); }
    SaveRecord& Int(int32_t v) { return Little(static_cast<uint32_t>(v), 4); }
    SaveRecord& Long(int64_t v) { return Little(static_cast<uint64_t>(v), 8); }
    SaveRecord& Bool(bool b) {
        bytes.push_back(b ? 1 : 0);
        return *this;
    }
    SaveRecord& String(std::string_view s) {  // short texts: a one-byte length
        bytes.push_back(static_cast<uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    SaveRecord& Little(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> bytes;
};

}  // namespace Test
