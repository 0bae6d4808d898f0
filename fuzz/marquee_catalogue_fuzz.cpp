// The catalogue document from the cross-promotion endpoint, over any bytes: every advert kept
// has a plain file name for an id, and there are never more than the cap.
#include <cstdlib>

#include "framework/marquee/marquee_catalogue.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto catalogue = MarqueeCatalogue::Parse(Fuzz::Text(data, size), error);
    if (!catalogue) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!catalogue->ads) return 0;
    if (catalogue->ads->size() > MarqueeCatalogue::MAX_AD_COUNT) std::abort();
    for (const MarqueeAdData& ad : *catalogue->ads)
        if (!IsPlainAdFileName(ad.adId)) std::abort();
    return 0;
}
