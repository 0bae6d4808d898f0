// The save file reader over any bytes. The first byte says how many of the next bytes choose
// the reads (bool, int, long, float, double, string); the rest is the file. Each read either
// answers or fails, and the position never passes the end.
#include <cstdlib>
#include <vector>

#include "framework/core/save/save_reader.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t readCount = std::min<size_t>(data[0] % 32, size - 1);
    const uint8_t* reads = data + 1;
    std::vector<uint8_t> file(reads + readCount, data + size);
    const size_t fileSize = file.size();
    SaveReader reader(std::move(file));
    for (size_t i = 0; i < readCount; ++i) {
        switch (reads[i] % 6) {
            case 0:
                reader.ReadBool();
                break;
            case 1:
                reader.ReadInt();
                break;
            case 2:
                reader.ReadLong();
                break;
            case 3:
                reader.ReadFloat();
                break;
            case 4:
                reader.ReadDouble();
                break;
            case 5:
                if (auto s = reader.ReadString(); s && s->size() > 3 * fileSize) std::abort();
                break;
        }
        if (reader.position() > fileSize) std::abort();
    }
    // Whatever is left, as strings: the longest path through the length prefix.
    while (reader.ReadString()) {
    }
    return 0;
}
