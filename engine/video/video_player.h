#pragma once
// Plays a local video file from a node into a texture; a RawImage showing `targetTexture` shows
// the video. Frames are decoded on the decoder's thread and copied in once per frame on real
// time. Headless runs (no window to draw) only open and check the file and let time run, so
// isPlaying() and time() behave the same in every mode. A file that cannot be opened or
// decoded never shows a frame: it is logged and handed to `errorReceived`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/video/video_decoder.h"

namespace Engine {

class VideoPlayer final : public Component {
  public:
    std::string url;  // path of the file to play
    bool isLooping = true;
    // Frames are scaled to its size; made at the video's size when empty at Play().
    std::shared_ptr<Texture> targetTexture;
    std::function<void(const std::string& message)> errorReceived;

    void Play();
    // Stops and forgets the file; the texture keeps its last picture.
    void Stop();
    // Asked to play and the file has not failed (it may still be opening).
    bool isPlaying() const { return playing_; }
    // The file is open and checked.
    bool isPrepared() const;
    // Seconds into the video.
    double time() const;
    // The video's length in seconds, once prepared (0 when unknown).
    double length() const;
    // Why the last file could not be played, empty when it could.
    const std::string& lastError() const { return error_; }
    // Frames copied into the texture since Play().
    int framesShown() const { return framesShown_; }

    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    void Report(const std::string& why);
    void ShowDueFrame();

    std::unique_ptr<VideoDecoder> decoder_;
    std::vector<uint8_t> frame_;
    bool playing_ = false;
    bool decodeFrames_ = false;
    bool opened_ = false;  // the opened file was announced in the log
    double time_ = 0;
    int framesShown_ = 0;
    std::string error_;
};

}  // namespace Engine
