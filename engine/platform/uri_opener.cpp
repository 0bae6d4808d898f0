#include "engine/platform/uri_opener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace Engine {

namespace {

// The scheme of an RFC 3986 URI, lower-cased; empty when there is none.
std::string SchemeOf(std::string_view uri) {
    const size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(uri[i]);
        const bool ok =
            std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme.push_back(static_cast<char>(std::tolower(c)));
    }
    return scheme;
}

}  // namespace

void UriOpener::SetAllowedSchemes(std::vector<std::string> schemes) {
    for (auto& s : schemes)
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::tolower(c); });
    allowedSchemes_ = std::move(schemes);
}

bool UriOpener::IsAllowed(std::string_view uri) const {
    const bool clean = std::none_of(uri.begin(), uri.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
    const std::string scheme = SchemeOf(uri);
    return clean && !scheme.empty() &&
           std::find(allowedSchemes_.begin(), allowedSchemes_.end(), scheme) !=
               allowedSchemes_.end();
}

bool UriOpener::Open(std::string_view uri) {
    if (!IsAllowed(uri)) {
        Log::Warning("Refused to open the URI \"{}\": its scheme is not allowed or it is malformed",
                     uri);
        return false;
    }
    return OpenAllowed(std::string(uri));
}

bool SdlUriOpener::OpenAllowed(const std::string& uri) {
    if (SDL_OpenURL(uri.c_str()) != 0) {
        Log::Warning("Could not open {}: {}", uri, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace Engine
