#pragma once
// Opening a URI with the handler the system has for its scheme (the browser, another app).
// Only schemes in the allowed list are opened, and never through a shell; anything else is
// refused and logged. SdlUriOpener hands the URI to the desktop; FakeUriOpener records the
// URIs it was asked to open, for tests.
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
    // A well-formed URI (no spaces or control characters) whose scheme is allowed.
    bool IsAllowed(std::string_view uri) const;

  protected:
    virtual bool OpenAllowed(const std::string& uri) = 0;

  private:
    std::vector<std::string> allowedSchemes_{"https"};
};

class SdlUriOpener final : public UriOpener {
  protected:
    bool OpenAllowed(const std::string& uri) override;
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
