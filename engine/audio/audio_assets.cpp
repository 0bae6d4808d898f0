// Audio sources as templates name them: {"AudioSource": {"clip": "Sounds/Click", "volume": 0.5}}
// ("Sounds/Click" is <assets>/Sounds/Click.wav). Mixers are assets of their own, and a field
// names one of their groups as {"mixer": "Audio/Mixer", "group": "SFX"}.
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_folder.h"
#include "engine/assets/reflection.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace Engine {

namespace {

std::shared_ptr<AudioClip> LoadClip(const std::string& assetPath) {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;  // failures too
    // A cached null is returned as it is, so a missing or unreadable file is tried once per
    // process, and adding it later has no effect until a restart. Fields naming the same path
    // share one clip.
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (auto file = AssetFolder::Resolve(assetPath, ".wav"))
        clip = AudioClip::LoadWav(file->string());
    cache.emplace(assetPath, clip);
    return clip;
}

// A missing sound is a fault of the field being read, not a silent source. out is assigned only on
// success.
bool ReadClip(std::shared_ptr<AudioClip>& out, const Json& j, ReadContext& ctx) {
    std::string path;
    if (!Detail::ReadString(path, j, ctx)) return false;
    if (!AssetFolder::IsSafePath(path)) return ctx.Fail("bad sound path \"" + path + "\"");
    auto clip = LoadClip(path);
    if (!clip) return ctx.Fail("no sound \"" + path + "\"");
    out = std::move(clip);
    return true;
}

// One group as the mixer file gives it, with its parent by name. A volumeDb of 0 leaves the level
// unchanged.
struct MixerGroupAsset {
    std::string name;
    std::string parent = "Master";
    std::string exposed;
    float volumeDb = 0;
};
struct MixerAsset {
    std::vector<MixerGroupAsset> groups;
};
struct MixerGroupPath {
    std::string mixer;
    std::string group;
};

// Adds groups in file order, so a parent must be in the mixer before its children: SFX followed by
// Steps with parent "SFX" works, while the reverse order finds no parent. One bad group rejects
// the whole mixer.
std::shared_ptr<AudioMixer> BuildMixer(const std::string& path, const MixerAsset& asset) {
    auto mixer = std::make_shared<AudioMixer>(path);
    for (const MixerGroupAsset& g : asset.groups) {
        auto parents = mixer->FindMatchingGroups(g.parent);
        // The name is compared again because a match from FindMatchingGroups need not be the exact
        // name.
        if (g.name.empty() || parents.empty() || parents.front()->name() != g.parent) {
            Log::Error("{}.json: group \"{}\" has no parent \"{}\"", path, g.name, g.parent);
            return nullptr;
        }
        mixer->AddGroup(g.name, g.exposed, parents.front())->volumeDb = g.volumeDb;
    }
    return mixer;
}

bool ReadMixerGroup(std::shared_ptr<AudioMixerGroup>& out, const Json& j, ReadContext& ctx) {
    MixerGroupPath at;
    if (!ReadStruct(j, at, ctx)) return false;
    if (!AssetFolder::IsSafePath(at.mixer)) return ctx.Fail("bad mixer path \"" + at.mixer + "\"");
    auto mixer = AudioMixer::Load(at.mixer);
    if (!mixer) return ctx.Fail("no mixer \"" + at.mixer + "\"");
    // Takes the first group whose name is exactly the one asked for and passes over looser
    // matches.
    for (const auto& g : mixer->FindMatchingGroups(at.group)) {
        if (g->name() != at.group) continue;
        out = g;
        return true;
    }
    return ctx.Fail("mixer \"" + at.mixer + "\" has no group \"" + at.group + "\"");
}

}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view path) {
    // One mixer per asset for the whole process, so every group named from it shares its volumes.
    static std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    MixerAsset asset;
    if (!Resources::LoadData(path, asset)) return nullptr;
    auto mixer = BuildMixer(std::string(path), asset);
    // Only a mixer that was built is kept, so after a failure the next Load reads the file again,
    // unlike LoadClip.
    if (mixer) cache.emplace(std::string(path), mixer);
    return mixer;
}

// Must run before files using these types are loaded. The strings are the names asset files use,
// so renaming one breaks existing files, and a member without a Field line cannot be set from a
// file. Clips and mixer groups get their own readers because their JSON names an asset instead of
// holding its data.
void RegisterAudioAssetsTypes() {
    Reflect::Type<std::shared_ptr<AudioClip>>("AudioClip", ReadClip);
    Reflect::Type<std::shared_ptr<AudioMixerGroup>>("AudioMixerGroup", ReadMixerGroup);
    Reflect::Struct<MixerGroupAsset>("AudioMixerGroupAsset")
        .Field("name", &MixerGroupAsset::name)
        .Field("parent", &MixerGroupAsset::parent)
        .Field("exposed", &MixerGroupAsset::exposed)
        .Field("volumeDb", &MixerGroupAsset::volumeDb);
    Reflect::Struct<MixerAsset>("AudioMixerAsset").Field("groups", &MixerAsset::groups);
    Reflect::Struct<MixerGroupPath>("AudioMixerGroupPath")
        .Field("mixer", &MixerGroupPath::mixer)
        .Field("group", &MixerGroupPath::group);
    Reflect::Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace Engine
