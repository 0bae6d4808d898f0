#pragma once
// Opening a URI with the handler the system has for its scheme (the browser, another app).
// Only well-formed URIs (RFC 3986's characters, no quotes) of the allowed schemes are opened;
// anything else is refused and logged. A folder of the data folder (a share folder) opens as
// a file URI built here, never from outside text. SpawnUriOpener starts the desktop's opener
// program with the URI as its one argument (posix_spawn, no shell); FakeUriOpener records what
// it was asked to open, for tests and headless runs.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class UriOpener {
  public:
    virtual ~UriOpener() = default;

    // True when the URI was allowed and handed on.
    bool Open(std::string_view uri);
    // Lower-case scheme names, such as "https".
    void SetAllowedSchemes(std::vector<std::string> schemes);
    const std::vector<std::string>& allowedSchemes() const { return allowedSchemes_; }
    // A well-formed URI whose scheme is allowed.
    bool IsAllowed(std::string_view uri) const;
    // Opens an existing folder in the file manager; false (logged) when it is not one.
    bool OpenFolder(const std::filesystem::path& folder);
    // "file://" and the absolute path, percent-encoded but for its slashes.
    static std::string FileUri(const std::filesystem::path& absolute);

  protected:
    virtual bool OpenAllowed(const std::string& uri) = 0;

  private:
    std::vector<std::string> allowedSchemes_{"https"};
};

class SpawnUriOpener final : public UriOpener {
  public:
    // The program is found on the PATH; it gets exactly one argument, the URI.
    explicit SpawnUriOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    // Collects the openers that finished; answers how many still run. Never waits.
    size_t Reap();

  protected:
    bool OpenAllowed(const std::string& uri) override;

  private:
    std::string program_;
    std::vector<pid_t> running_;
};

class FakeUriOpener final : public UriOpener {
  public:
    const std::vector<std::string>& opened() const { return opened_; }
    bool succeed = true;  // what the system answers

  protected:
    bool OpenAllowed(const std::string& uri) override {
        opened_.push_back(uri);
        return succeed;
    }

  private:
    std::vector<std::string> opened_;
};

}  // namespace Engine
