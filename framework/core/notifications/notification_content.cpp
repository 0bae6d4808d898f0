/*
 * Builds finished titles and texts from raw strings, drawing emoji, sample values and a colour
 * from the shared random generator. The Content constructor runs Build once for the title and once
 * for the text; Build looks up each placeholder word first as a feel, then as an expression, and
 * appends emoji of the content's own feel. The order of the draws is part of the result: an added
 * or moved draw changes everything drawn after it.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "framework/core/notifications/notification_config.h"
#include "framework/core/utils/d_random.h"

namespace {

using Config = NotificationConfig;
using Feel = Config::Feel;
using Expression = Config::Expression;

// Kept in the enum's declaration order, which FeelNames promises. These names are also registered
// for the designer files, so changing one changes what those files must say.
constexpr std::pair<std::string_view, Feel> FEEL_NAMES[] = {
    {"ALL", Feel::ALL},
    {"JOYFUL", Feel::JOYFUL},
    {"COOL", Feel::COOL},
    {"ACHIEVEMENT", Feel::ACHIEVEMENT},
    {"PRIZE", Feel::PRIZE},
    {"SAD", Feel::SAD},
    {"COMPETITIVE", Feel::COMPETITIVE},
    {"HUNGRY", Feel::HUNGRY},
    {"FRUSTRATED", Feel::FRUSTRATED},
    {"SURPRISED", Feel::SURPRISED},
    {"NONE", Feel::NONE},
};
// Must not share a name with FEEL_NAMES: Build asks for feels first, so the expression would never
// be reached.
constexpr std::pair<std::string_view, Expression> EXPRESSION_NAMES[] = {
    {"NAME", Expression::NAME}, {"LEVEL", Expression::LEVEL}, {"NEIGHBORS", Expression::NEIGHBORS}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Unequal lengths compare as different, so "COO" does not match "COOL". Spaces are not trimmed
    // either.
    return std::ranges::equal(a, b, [](char x, char y) {
        // std::toupper is undefined for negative values other than EOF, and a plain char from a
        // UTF-8 text can be negative, hence the casts.
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

template <class T, size_t N>
std::optional<T> Named(const std::pair<std::string_view, T> (&names)[N], std::string_view word) {
    for (const auto& [name, value] : names)
        if (SameIgnoringCase(name, word)) return value;
    return std::nullopt;
}

}  // namespace

// The six characters that need it carry the emoji variation selector U+FE0F, written out.
const std::map<Feel, std::vector<std::string_view>> NotificationConfig::EMOJIS = {
    {Feel::JOYFUL, {"😄", "😇", "😍", "🥰", "😛", "🤗", "😬", "😻"}},
    {Feel::COOL, {"🤠", "😎", "👻", "😏", "🤩", "😉", "😈"}},
    {Feel::ACHIEVEMENT, {"🔥", "🎖", "🏆", "\u2B50\uFE0F", "🏅", "👑", "💯", "👏"}},
    {Feel::PRIZE, {"🎁", "🎈", "🎉", "💰", "🤑", "💵", "🥳"}},
    {Feel::SAD, {"🥺", "😩", "😵", "😟", "😢"}},
    {Feel::COMPETITIVE, {"💪", "\u270C\uFE0F", "🔥", "💯", "🏆", "😡", "😠"}},
    {Feel::HUNGRY, {"😛", "😋", "🤤"}},
    {Feel::FRUSTRATED, {"😥", "🤕", "🤯", "😡", "👿", "\u2620\uFE0F", "😤", "😫"}},
    {Feel::SURPRISED, {"🤨", "😳", "🤯", "😱", "😨", "🤐", "😲"}},
    {Feel::ALL,
     {"😂",
      "🤣",
      "😃",
      "😀",
      "😄",
      "😁",
      "🙃",
      "😌",
      "\u263A\uFE0F",
      "😊",
      "😉",
      "🤠",
      "😜",
      "😋",
      "😝",
      "😛",
      "🤪",
      "😍",
      "😘",
      "🥰",
      "😻",
      "🤩",
      "🤗",
      "😎",
      "🥳",
      "🥺",
      "😞",
      "😩",
      "😖",
      "😢",
      "😥",
      "😭",
      "\u2639\uFE0F",
      "🙁",
      "😟",
      "🤔",
      "😬",
      "😏",
      "😑",
      "😐",
      "😶",
      "🙄",
      "😒",
      "🤨",
      "🤐",
      "🧐",
      "🤢",
      "🥶",
      "🤮",
      "🥴",
      "😷",
      "😤",
      "😬",
      "🤕",
      "😖",
      "😡",
      "😠",
      "😱",
      "😨",
      "😰",
      "😳",
      "😵",
      "😮",
      "😯",
      "😲",
      "😧",
      "🤯",
      "😺",
      "😸",
      "😹",
      "😿",
      "😼",
      "😾",
      "🙀",
      "💞",
      "💕",
      "💓",
      "💘",
      "💖",
      "💗",
      "\u2764\uFE0F",
      "💛",
      "🧡",
      "💚",
      "💙",
      "💔",
      "🕺",
      "💃",
      "🎉",
      "🎈",
      "🎄",
      "🎃",
      "🌹",
      "🎀",
      "💯",
      "⚽",
      "🏀",
      "🏅",
      "🥇",
      "🎖",
      "👑",
      "🏆",
      "✨",
      "🎁",
      "💥",
      "💣",
      "🔥",
      "🐽",
      "🦄",
      "🐘",
      "🐨",
      "🦞",
      "🦖",
      "🐙",
      "🐊",
      "🦁",
      "👽",
      "👻",
      "🐞",
      "🌞",
      "🌙",
      "💩",
      "🤡",
      "🙈",
      "👿",
      "😈",
      "💀",
      "\u2620\uFE0F",
      "👺",
      "👹",
      "🍃",
      "🍂",
      "🌧",
      "🌱",
      "💧",
      "🌵",
      "🕸",
      "🎮",
      "🎯",
      "🚀",
      "💰",
      "🔱",
      "❌",
      "❗",
      "⏰",
      "🧠",
      "👁",
      "🎸",
      "🥁",
      "🎲",
      "🗡",
      "🧨",
      "👀"}},
};

// Every Expression needs an entry, because Build reads this map with at(), which throws on a
// missing key. Numbers are kept as strings since they are pasted into the text as they stand.
const std::map<Expression, std::vector<std::string_view>> NotificationConfig::ARGS = {
    {Expression::NAME,
     {"James", "Oliver", "Henry",  "Lucas", "Noah", "Jack",  "Leo",  "Samuel", "Daniel", "Thomas",
      "Emma",  "Olivia", "Sophia", "Grace", "Lily", "Chloe", "Ella", "Hannah", "Mia",    "Ruby"}},
    {Expression::LEVEL, {"100", "200", "500", "1000", "2000", "5000"}},
    {Expression::NEIGHBORS, {"5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}},
};

// The size is fixed in the header. Listing fewer than ten would leave default colours at the end
// that a draw could pick; listing more does not compile.
const std::array<Engine::Color, 10> NotificationConfig::NOTIF_COLOR_PALETTE = {{
    {0.98f, 0.25f, 0.27f},
    {0.95f, 0.45f, 0.17f},
    {0.97f, 0.59f, 0.12f},
    {0.98f, 0.52f, 0.29f},
    {0.98f, 0.78f, 0.31f},
    {0.56f, 0.75f, 0.43f},
    {0.26f, 0.67f, 0.55f},
    {0.30f, 0.56f, 0.56f},
    {0.34f, 0.46f, 0.56f},
    {0.15f, 0.49f, 0.63f},
}};

std::optional<Feel> NotificationConfig::FeelNamed(std::string_view word) {
    return Named(FEEL_NAMES, word);
}

std::optional<Expression> NotificationConfig::ExpressionNamed(std::string_view word) {
    return Named(EXPRESSION_NAMES, word);
}

std::span<const std::pair<std::string_view, Feel>> NotificationConfig::FeelNames() {
    // The table has static storage, so the span stays valid for the whole run.
    return FEEL_NAMES;
}

std::string_view NotificationConfig::FeelName(Feel feel) {
    for (const auto& [name, value] : FEEL_NAMES)
        if (value == feel) return name;
    // Reached only for a value that is no enumerator, such as one cast from a stray integer.
    return {};
}

std::string NotificationConfig::RandomEmoji(Feel feel) {
    const auto it = EMOJIS.find(feel);
    // NONE is the one feel without a list; it yields an empty string and takes no draw from the
    // generator.
    if (it == EMOJIS.end()) return {};
    return std::string(Utils::DRandom::Random(it->second));
}

std::string NotificationConfig::Build(std::string_view raw, Feel feel, int32_t emojiCount) {
    // Each "{word}": a brace, anything but a closing brace, a closing brace.
    std::string out;
    // First character of `raw` not yet copied or replaced.
    size_t from = 0;
    for (;;) {
        const size_t open = raw.find('{', from);
        // With no opening brace `close` becomes npos too, so one test covers both a missing and an
        // unclosed brace. "Win {now" then leaves the loop and is copied unchanged by the tail
        // step.
        const size_t close = open == std::string_view::npos ? open : raw.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(raw.substr(from, open - from));
        // The word runs to the first closing brace, so in "{a{NAME}" it is "a{NAME", which matches
        // nothing.
        const std::string_view word = raw.substr(open + 1, close - open - 1);
        // "{cool}" becomes a random COOL emoji and "{name}" one of the sample names. A word in
        // neither table adds nothing, so its placeholder disappears from the result.
        if (const auto f = FeelNamed(word)) {
            out += RandomEmoji(*f);
        } else if (const auto e = ExpressionNamed(word)) {
            out += Utils::DRandom::Random(ARGS.at(*e));
        }
        // Continues after the closing brace in `raw`, so inserted values are never searched for
        // placeholders and each round moves forward.
        from = close + 1;
    }
    // When the string ends with a placeholder, `from` equals its size; substr accepts that and
    // returns an empty view.
    out.append(raw.substr(from));
    if (emojiCount > 0) {
        out += ' ';
        // Each emoji is a separate draw, so the same one can appear twice; they follow each other
        // without spaces.
        for (int32_t i = 0; i < emojiCount; ++i) out += RandomEmoji(feel);
    }
    return out;
}

// The parameter hides the member of the same name, so inside the body `id` means the moved-from
// argument; use this->id to read the stored one.
NotificationConfig::Content::Content(std::string id, std::string_view rawTitle,
                                     std::string_view rawText, Feel feel)
    : id(std::move(id)) {
    // The range's upper bound is excluded, so {1, 3} gives 1 or 2 emoji. The count is drawn before
    // Build starts, which makes the order of draws title count, title, text count, text, colour.
    title = Build(rawTitle, feel,
                  Utils::DRandom::Range(TITLE_EMOJI_COUNT_RANGE[0], TITLE_EMOJI_COUNT_RANGE[1]));
    text = Build(rawText, feel,
                 Utils::DRandom::Range(TEXT_EMOJI_COUNT_RANGE[0], TEXT_EMOJI_COUNT_RANGE[1]));
    color = Utils::DRandom::Random(std::span<const Engine::Color>(NOTIF_COLOR_PALETTE));
}
