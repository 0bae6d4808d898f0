// Audio sources as templates name them: {"AudioSource": {"clip": "Sounds/Click", "volume": 0.5}}
// ("Sounds/Click" is <assets>/Sounds/Click.wav).
#include <map>

#include "engine/assets/asset_folder.h"
#include "engine/assets/reflection.h"
#include "engine/audio/audio_source.h"

namespace Engine {

namespace {

std::shared_ptr<AudioClip> LoadClip(const std::string& assetPath) {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;  // failures too
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    auto clip = AudioClip::LoadWav((AssetFolder::root() / (assetPath + ".wav")).string());
    cache.emplace(assetPath, clip);
    return clip;
}

bool ReadClip(std::shared_ptr<AudioClip>& out, const Json& j, ReadContext& ctx) {
    std::string path;
    if (!Detail::ReadString(path, j, ctx)) return false;
    if (!AssetFolder::IsSafePath(path)) return ctx.Fail("bad sound path \"" + path + "\"");
    auto clip = LoadClip(path);
    if (!clip) return ctx.Fail("no sound \"" + path + "\"");
    out = std::move(clip);
    return true;
}

const bool audioValueTypes = Reflect::Type<std::shared_ptr<AudioClip>>("AudioClip", ReadClip);

const auto audioSourceType = Reflect::Component<AudioSource>("AudioSource")
                                 .Field("clip", &AudioSource::clip)
                                 .Field("volume", &AudioSource::volume)
                                 .Field("pitch", &AudioSource::pitch)
                                 .Field("loop", &AudioSource::loop)
                                 .Field("mute", &AudioSource::mute)
                                 .Field("playOnAwake", &AudioSource::playOnAwake);

}  // namespace

}  // namespace Engine
