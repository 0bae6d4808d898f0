#include "framework/core/utils/d_social.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace Utils {

namespace {

// Opens the share folder once both of its files are written, then goes.
class ShareFolderOpener final : public Engine::Component {
  public:
    std::filesystem::path folder;
    std::vector<Engine::WriteTicket> writes;

    void Update() override {
        for (const auto& w : writes)
            if (!w.done()) return;
        bool ok = true;
        for (const auto& w : writes) {
            if (!w.result().ok) Engine::Log::Error("Share: {}", w.result().error);
            ok = ok && w.result().ok;
        }
        if (ok) Engine::Platform::uriOpener().OpenFolder(folder);
        writes.clear();
        Engine::Destroy(node());
    }
};

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

bool DSocial::ShareImage(const std::string& path, const std::string& title,
                         const std::string& subject, const std::string& text) {
    const std::filesystem::path data = Engine::Application::persistentDataPath();
    const std::filesystem::path source(path);
    const auto relative = source.lexically_relative(data).generic_string();
    // Only files of the data folder are shared: nothing outside it is copied anywhere.
    std::error_code ec;
    if (relative.empty() || relative.starts_with("..") ||
        !std::filesystem::is_regular_file(source, ec)) {
        Engine::Log::Error("Share: \"{}\" cannot be shared", path);
        return false;
    }
    const std::filesystem::path folder = data / SHARE_DIRECTORY_NAME;
    Engine::FileWriter& writer = Engine::Platform::fileWriter();
    Engine::Node* node = Engine::World::Current().CreateNode("ShareSheet");
    auto* opener = node->AddComponent<ShareFolderOpener>();
    opener->folder = folder;
    // A screenshot is big: it is read and copied by the writer, not in the frame.
    opener->writes.push_back(
        writer.Submit({.target = folder / source.filename(), .copyFrom = source}));
    opener->writes.push_back(writer.Submit({folder / SHARE_TEXT_FILE_NAME,
                                            Bytes(title + "\n" + subject + "\n\n" + text + "\n"),
                                            {},
                                            false}));
    return true;
}

}  // namespace Utils
