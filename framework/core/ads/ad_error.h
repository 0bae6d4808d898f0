#pragma once
// Why an advert request failed, as a provider reports it.
#include <cstdint>

enum class AdError : int32_t {
    NO_INTERNET = 0,
    TRY_LATER = 1,
    WATCH_COMPLETELY = 2,
    CRITICAL = 3,
};
