#pragma once
// Sharing the game and the maker's social account. The desktop has no share sheet, so a
// share is logged; the account opens through the platform's link opener.
namespace Utils {

class DSocial {
  public:
    // Shares the game with its plain share text.
    static void ShareSimple();
    // The maker's page on the photo network, in its app when the system has one.
    static void OpenInstagram();
};

}  // namespace Utils
