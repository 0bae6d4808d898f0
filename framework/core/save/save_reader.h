#pragma once
// Reads primitives in the save file encoding (see SaveWriter) from an in-memory copy of a
// file. A read that cannot complete answers nothing and the failure's text. A read that runs
// past the end uses up what was left, so every later read of a cut-off file fails too; a
// malformed string length stops right after the prefix bytes it took.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SaveReader {
  public:
    explicit SaveReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::optional<bool> ReadBool();
    std::optional<int32_t> ReadInt();
    std::optional<int64_t> ReadLong();
    std::optional<float> ReadFloat();
    std::optional<double> ReadDouble();
    // Invalid UTF-8 is kept readable: each bad byte becomes U+FFFD.
    std::optional<std::string> ReadString();

    // Why the last failed read failed.
    const std::string& error() const { return error_; }
    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }

  private:
    std::optional<uint64_t> ReadLittleEndian(int bytes);
    std::optional<uint32_t> ReadLengthPrefix();
    bool Fail(std::string why);

    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    std::string error_;
};
