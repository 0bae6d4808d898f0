#pragma once
// The share sheet. The desktop's is a folder: the shared file and a text file with the title,
// subject and text go to "Share" in the data folder (written off the main thread), and the
// folder then opens in the file manager through the platform's link opener.
#include <string>
#include <string_view>

namespace Utils {

class DSocial {
  public:
    static constexpr std::string_view SHARE_DIRECTORY_NAME = "Share";
    static constexpr std::string_view SHARE_TEXT_FILE_NAME = "Share.txt";

    // `path` is a full path in the data folder; false (logged) when it cannot be shared.
    static bool ShareImage(const std::string& path, const std::string& title,
                           const std::string& subject, const std::string& text);
};

}  // namespace Utils
