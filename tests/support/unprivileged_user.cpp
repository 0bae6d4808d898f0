/*
 * Switches only the effective ids, so the saved root id lets the destructor switch back. When the
 * process is not root, the scope and OpenFolder both do nothing.
 */
#include "tests/support/unprivileged_user.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace Test {

namespace {
constexpr uid_t NOBODY = 65534;
}

UnprivilegedUser::UnprivilegedUser() {
    if (::geteuid() != 0) return;
    // The group changes first, because setegid would be refused once the user is no longer root.
    if (::setegid(NOBODY) != 0 || ::seteuid(NOBODY) != 0) {
        std::perror("UnprivilegedUser");
        std::abort();
    }
    switched_ = true;
}

UnprivilegedUser::~UnprivilegedUser() {
    if (!switched_) return;
    // Root returns first, since regaining group 0 may need it.
    if (::seteuid(0) != 0 || ::setegid(0) != 0) {
        std::perror("UnprivilegedUser");
        std::abort();
    }
}

void UnprivilegedUser::OpenFolder(const std::filesystem::path& folder) {
    if (::geteuid() != 0) return;
    namespace fs = std::filesystem;
    // Up to the shared temporary folder, so the user can reach it.
    for (fs::path p = folder; !p.empty() && p != p.parent_path() && p != fs::temp_directory_path();
         p = p.parent_path())
        fs::permissions(p, fs::perms::all, fs::perm_options::add);
}

}  // namespace Test
