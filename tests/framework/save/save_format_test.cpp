// The save file bytes, exactly: little-endian primitives and 7-bit length-prefixed strings.
#include <cmath>
#include <functional>
#include <limits>

#include "tests/framework/save/save_fixture.h"

namespace {

// One record: the callback adds fields to a new save of the given version, and the expected bytes
// include the four version bytes in front.
struct FormatCase {
    const char* what;
    int32_t version;
    std::function<void(GameSave&)> write;
    Bytes expected;
};

// Takes the first part by value and extends that copy, so calls can be nested.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// These bytes are what saves on players' devices look like, so a change that breaks an expectation
// here also breaks loading of existing files.
TEST(SaveFormat, WritesTheExactBytes) {
    // The string prefix holds seven bits a byte, lowest first, with the top bit set while more
    // follow. 128 is the first length to need two bytes (0x80, 0x01) and 16384 the first to need
    // three. 200 is 72 + 128, giving 0x48 with the top bit set, 0xC8, then 0x01.
    const std::string text128(128, 'a');
    const std::string text200(200, 'b');
    const std::string text16384(16384, 'c');
    // Numbers are stored lowest byte first: version 0x01020304 gives 4, 3, 2, 1, and -3 is
    // 0xFFFFFFFD. The float 1.5 is 0x3FC00000 and the double -2 is 0xC0 followed by seven zero
    // bytes, so both appear reversed.
    const FormatCase cases[] = {
        {"version only", 0, [](GameSave&) {}, {0, 0, 0, 0}},
        {"bool true, int -1",
         2,
         [](GameSave& s) { s.WriteBool(true), s.WriteInt(-1); },
         {2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"bool false, int 1",
         0x01020304,
         [](GameSave& s) { s.WriteBool(false), s.WriteInt(1); },
         {4, 3, 2, 1, 0, 1, 0, 0, 0}},
        {"empty string", 0, [](GameSave& s) { s.WriteString(""); }, {0, 0, 0, 0, 0x00}},
        {"abc", 0, [](GameSave& s) { s.WriteString("abc"); }, {0, 0, 0, 0, 0x03, 0x61, 0x62, 0x63}},
        {"UTF-8 bytes, not characters",
         0,
         [](GameSave& s) { s.WriteString("é"); },
         {0, 0, 0, 0, 0x02, 0xC3, 0xA9}},
        {"long",
         0,
         [](GameSave& s) { s.WriteLong(-2); },
         {0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"long bytes in order",
         0,
         [](GameSave& s) { s.WriteLong(0x0102030405060708); },
         {0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"float 1.5",
         0,
         [](GameSave& s) { s.WriteFloat(1.5f); },
         {0, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F}},
        {"double -2",
         0,
         [](GameSave& s) { s.WriteDouble(-2.0); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xC0}},
        {"negative version", -3, [](GameSave&) {}, {0xFD, 0xFF, 0xFF, 0xFF}},
    };
    ::Test::TestWorld tw;
    for (const FormatCase& c : cases) {
        GameSave save(GameSave::Type::WRITE, c.version);
        c.write(save);
        EXPECT_EQ(save.bytes(), c.expected) << c.what;
    }
    // Points at the strings above, which outlive the loop, so the long texts are not copied.
    const std::pair<const std::string*, Bytes> prefixes[] = {
        {&text128, {0x80, 0x01}}, {&text200, {0xC8, 0x01}}, {&text16384, {0x80, 0x80, 0x01}}};
    for (const auto& [text, prefix] : prefixes) {
        GameSave save(GameSave::Type::WRITE, 0);
        save.WriteString(*text);
        EXPECT_EQ(save.bytes(),
                  Concat(Concat({0, 0, 0, 0}, prefix), Bytes(text->begin(), text->end())))
            << text->size() << " bytes";
    }
}

// Goes through the queue and the writer to show that neither adds a header, a checksum or padding:
// four version bytes, one bool and four int bytes make nine.
TEST_F(SaveFixture, TheQueuedFileHoldsExactlyTheRecord) {
    GameSave save(GameSave::Type::WRITE, 2);
    save.WriteBool(true);
    save.WriteInt(-1);
    save.Save("test.bin");
    tw.Step();
    writer.CompleteAll();
    tw.Step();
    EXPECT_EQ(ReadFileBytes(SavePath("test.bin")), (Bytes{2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(SaveFixture, EveryPrimitiveReadsBackAsWritten) {
    // Characters of two, three and four bytes, so a length counted in characters would cut the
    // text short.
    const std::string unicode = "Grüße, 世界 🏁";
    {
        GameSave save(GameSave::Type::WRITE, 7);
        save.WriteBool(true);
        save.WriteBool(false);
        save.WriteInt(std::numeric_limits<int32_t>::min());
        save.WriteLong(std::numeric_limits<int64_t>::max());
        save.WriteFloat(-0.1f);
        save.WriteDouble(std::numeric_limits<double>::infinity());
        save.WriteString(unicode);
        save.WriteString(std::string(300, 'x'));
        save.WriteString("");
        // The save object is gone before the frame that submits the write, so the queue cannot
        // depend on it.
        save.Save("all.bin");
    }
    tw.Step();
    writer.CompleteAll();
    GameSave load(GameSave::Type::READ, -1);
    load.Load("all.bin");
    EXPECT_EQ(load.GetVersion(), 7);
    // The fallbacks here and below differ from the stored values, so a failed read cannot pass for
    // a good one.
    EXPECT_TRUE(load.ReadBool(false));
    EXPECT_FALSE(load.ReadBool(true));
    EXPECT_EQ(load.ReadInt(0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(load.ReadLong(0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(load.ReadFloat(0), -0.1f);
    EXPECT_TRUE(std::isinf(load.ReadDouble(0)));
    EXPECT_EQ(load.ReadString("fb"), unicode);
    EXPECT_EQ(load.ReadString("fb"), std::string(300, 'x'));
    // A stored empty string is a value, not a failure, so the fallback is not used.
    EXPECT_EQ(load.ReadString("fb"), "");
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 0u);
    // Past the end: the fallback, with the failure logged.
    EXPECT_EQ(load.ReadInt(42), 42);
    // The count was zero just above, so this one error belongs to the read past the end.
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 1u);
}

// A file that starts with a whole version 3 and goes wrong at the first field after it.
struct DamagedCase {
    const char* what;
    Bytes file;
};

// The first read fails in each case and the later ones fail too, even where bytes remain, since
// the position of the next field is no longer known.
TEST_F(SaveFixture, DamagedDataGivesFallbacksFromTheFirstBadFieldOn) {
    // In the second case the 5 is taken as a string length with one byte left. The fourth prefix
    // runs past the five bytes that 32 bits can need. The fifth decodes to 2^32 - 1, more than a
    // signed 32-bit length can hold.
    const DamagedCase cases[] = {
        {"version only", {3, 0, 0, 0}},
        {"int cut short", {3, 0, 0, 0, 5, 0}},
        {"string longer than the file", {3, 0, 0, 0, 0x10, 'a', 'b'}},
        {"length prefix of six bytes", {3, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 'a'}},
        {"length prefix beyond 31 bits", {3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"prefix cut off", {3, 0, 0, 0, 0x80}},
    };
    for (const DamagedCase& c : cases) {
        tw.log().Clear();
        WriteFileBytes(SavePath("d.bin"), c.file);
        GameSave load(GameSave::Type::READ, -1);
        load.Load("d.bin");
        EXPECT_EQ(load.GetVersion(), 3) << c.what;
        EXPECT_EQ(load.ReadString("s"), "s") << c.what;
        EXPECT_EQ(load.ReadInt(9), 9) << c.what;
        EXPECT_EQ(load.ReadBool(true), true) << c.what;
        // One error for each read. The count matters for the bool: a leftover non-zero byte would
        // also read as true, so the value alone would not prove a fallback.
        EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 3u) << c.what;
    }
}

TEST_F(SaveFixture, ReadingIsLenientWhereTheFormatAllows) {
    // Any non-zero byte is true; bad UTF-8 is kept readable.
    WriteFileBytes(SavePath("l.bin"), {1, 0, 0, 0, 0x02, 0x00, 0x03, 'a', 0xFF, 'b'});
    GameSave load(GameSave::Type::READ, -1);
    load.Load("l.bin");
    EXPECT_TRUE(load.ReadBool(false));
    EXPECT_FALSE(load.ReadBool(true));
    // The byte 0xFF is not valid UTF-8 and becomes U+FFFD, three bytes in place of one. The
    // literal is split because a b right after \xBD would be taken as another hex digit.
    EXPECT_EQ(load.ReadString(""),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(tw.log().Count(Engine::LogLevel::Error), 0u);
}
