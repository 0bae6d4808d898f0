/*
 * Checks a URI against the allowed schemes and a fixed character set, then hands it to the
 * subclass hook that does the opening. Folders take another path: they are resolved on disk and
 * encoded into a file URI, which goes to the same hook without the scheme check. The spawning
 * opener starts a child process for each URI and keeps its pid until a later call collects it.
 */
#include "engine/platform/uri_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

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

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// RFC 3986's unreserved and reserved characters and '%', less the quotes a handler might
// misread.
bool IsUriCharacter(unsigned char c) {
    // strchr also matches the terminator of its list, so a zero byte would pass here; IsAllowed
    // rules it out first.
    return IsUnreserved(c) || std::strchr(":/?#[]@!$&()*+,;=%", c) != nullptr;
}

}  // namespace

// Replaces the whole list. Lower-casing matters because SchemeOf answers in lower case and the
// comparison is exact.
void UriOpener::SetAllowedSchemes(std::vector<std::string> schemes) {
    for (auto& s : schemes)
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::tolower(c); });
    allowedSchemes_ = std::move(schemes);
}

bool UriOpener::IsAllowed(std::string_view uri) const {
    const bool clean = std::all_of(uri.begin(), uri.end(), [](char ch) {
        return ch != '\0' && IsUriCharacter(static_cast<unsigned char>(ch));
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

std::string UriOpener::FileUri(const std::filesystem::path& absolute) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (char ch : absolute.string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || c == '/') {
            uri.push_back(ch);
        } else {
            // Each other byte becomes '%' and two hex digits, high half first: a space, 0x20,
            // becomes "%20". Multi-byte characters are encoded byte by byte.
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return uri;
}

bool UriOpener::OpenFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // Makes the path absolute and resolves symbolic links; it also fails when the path does not
    // exist. "file" need not be among the allowed schemes, since IsAllowed is not asked.
    const std::filesystem::path absolute = std::filesystem::canonical(folder, ec);
    if (ec || !std::filesystem::is_directory(absolute, ec)) {
        Log::Warning("Refused to open the folder \"{}\": it does not exist", folder.string());
        return false;
    }
    return OpenAllowed(FileUri(absolute));
}

size_t SpawnUriOpener::Reap() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs, its pid once collected, and -1 on
        // an error; the last two drop the entry.
        return waitpid(pid, &status, WNOHANG) != 0;  // finished, or not ours any more
    });
    return running_.size();
}

bool SpawnUriOpener::OpenAllowed(const std::string& uri) {
    // Collecting on each open keeps finished children from piling up as zombies.
    Reap();
    std::string program = program_;
    // argv needs writable char pointers, hence the local copies.
    std::string argument = uri;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself and does not report through errno. Success means only that
    // the program started; its exit status is not looked at.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("Could not open {}: {} could not be started ({})", uri, program,
                     std::strerror(error));
        return false;
    }
    running_.push_back(pid);
    return true;
}

}  // namespace Engine
