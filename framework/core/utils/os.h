#pragma once
// Store pages of the operating system. This desktop build has no store: the page is logged
// instead, and the in-app review sheet is played by the game's own star prompt, which the main
// UI manager shows when asked for "ShowRateOffer".
namespace Utils {

class OS {
  public:
    // `seamless` asks for the store's in-app review sheet rather than its full page.
    static void OpenRatePage(bool seamless);
};

}  // namespace Utils
