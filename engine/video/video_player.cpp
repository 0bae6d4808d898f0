/*
 * Play() creates a decoder and Update() polls it each frame: it waits while the file opens,
 * reports a failure, or advances the clock and moves the newest due frame into the texture.
 * Whether frames are decoded at all is settled once per Play(), and without them the clock alone
 * decides when playback ends. Stop() drops the decoder and resets the clock, and Play() begins
 * with it, so each start is from zero.
 */
#include "engine/video/video_player.h"

#include <cmath>
#include <cstring>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"

namespace Engine {

namespace {
// Pixels are only worth decoding when a window draws them.
bool WindowDraws() {
    RenderSystem* render = RenderSystem::Current();
    return render && std::strcmp(render->backend().name(), "null") != 0;
}
}  // namespace

void VideoPlayer::Play() {
    Stop();
    error_.clear();
    if (url.empty()) return Report("no file given");
    decodeFrames_ = WindowDraws();
    VideoDecoderOptions options;
    // An existing texture dictates the frame size, including one that ShowDueFrame made for an
    // earlier file.
    if (targetTexture) {
        options.width = targetTexture->width();
        options.height = targetTexture->height();
    }
    options.loop = isLooping;
    options.decodeAll = decodeFrames_;
    decoder_ = std::make_unique<VideoDecoder>(url, options);
    playing_ = true;
}

void VideoPlayer::Stop() {
    // Destroying the decoder joins its thread, so this can wait for a step in progress.
    decoder_.reset();
    playing_ = false;
    opened_ = false;
    time_ = 0;
    framesShown_ = 0;
}

bool VideoPlayer::isPrepared() const {
    return decoder_ && decoder_->state() == VideoDecoder::State::Ready;
}

double VideoPlayer::length() const {
    return isPrepared() ? decoder_->duration() : 0.0;
}

double VideoPlayer::time() const {
    const double len = length();
    if (decodeFrames_ || !isLooping || len <= 0) return time_;
    // Without decoding, the looping clock is folded into the length: 25 s into a 10 s video reads
    // as 5.
    return std::fmod(time_, len);
}

void VideoPlayer::Report(const std::string& why) {
    error_ = why;
    Log::Error("Video \"{}\" cannot be played: {}", url, why);
    decoder_.reset();
    playing_ = false;
    // Called last, so the handler already finds isPlaying() false and lastError() filled.
    if (errorReceived) errorReceived(why);
}

void VideoPlayer::ShowDueFrame() {
    if (!decoder_->TakeFrame(time_, frame_)) return;
    if (!targetTexture)
        targetTexture = std::make_shared<Texture>(decoder_->width(), decoder_->height(),
                                                  std::vector<uint8_t>{});
    std::vector<uint8_t>& pixels = targetTexture->mutablePixels();
    if (pixels.size() == frame_.size())
        pixels.swap(frame_);
    else
        std::memcpy(pixels.data(), frame_.data(), std::min(pixels.size(), frame_.size()));
    ++framesShown_;
}

void VideoPlayer::Update() {
    if (!playing_ || !decoder_) return;
    switch (decoder_->state()) {
        case VideoDecoder::State::Opening:
            return;
        case VideoDecoder::State::Failed:
            return Report(decoder_->error());
        case VideoDecoder::State::Ready:
            break;
    }
    if (!opened_) {
        opened_ = true;
        Log::Info("Video \"{}\" plays ({}x{}, {:.1f} s)", url, decoder_->width(),
                  decoder_->height(), decoder_->duration());
    }
    // The first frame shows at once; time runs from the frame after.
    if (framesShown_ > 0 || !decodeFrames_) time_ += Time::unscaledDeltaTime();
    if (decodeFrames_) {
        ShowDueFrame();
        if (!isLooping && decoder_->finished()) playing_ = false;
    } else if (!isLooping && length() > 0 && time_ >= length()) {
        // Only the clock can tell the end here, so a video of unknown length plays on until
        // Stop().
        playing_ = false;
    }
}

void RegisterVideoPlayerTypes() {
    Reflect::Component<VideoPlayer>("VideoPlayer")
        .Field("url", &VideoPlayer::url)
        .Field("isLooping", &VideoPlayer::isLooping);
}

}  // namespace Engine
