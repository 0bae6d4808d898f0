#pragma once
// File permissions do not stop root, and the tests may run as root: for one scope this makes
// the whole process (every thread) an unprivileged user, so an unreadable file or a read-only
// folder behaves as it does on a player's machine. Nothing changes for a normal user.
#include <filesystem>

namespace Test {

class UnprivilegedUser {
  public:
    UnprivilegedUser();
    ~UnprivilegedUser();
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

    // Lets the unprivileged user work in `folder` as its owner would (call before the scope).
    static void OpenFolder(const std::filesystem::path& folder);

  private:
    bool switched_ = false;
};

}  // namespace Test
