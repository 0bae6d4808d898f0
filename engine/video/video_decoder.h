#pragma once
// Decodes one video file on its own thread with FFmpeg and hands finished RGBA frames to the
// main thread. Opening, probing and decoding all happen on that thread, so no frame waits on
// the disk or the codec. Only local files in the MP4/QuickTime or WebM/Matroska containers are
// read, and nothing the file names (other files, addresses) is ever opened.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

struct VideoFrame {
    double time = 0;            // seconds from the start of playback, loops included
    std::vector<uint8_t> rgba;  // rows bottom-up, as textures hold them
};

struct VideoDecoderOptions {
    // Output size; 0 keeps the video's own (capped at 1280 x 720, aspect kept).
    int width = 0;
    int height = 0;
    bool loop = true;
    // False: open the file and decode its first frame to check it, then stop (headless runs).
    bool decodeAll = true;
};

class VideoDecoder {
  public:
    enum class State { Opening, Ready, Failed };

    VideoDecoder(std::filesystem::path path, VideoDecoderOptions options);
    // Stops the thread; safe at any moment.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    State state() const { return state_.load(std::memory_order_acquire); }
    // Once Failed: why the file cannot be played.
    std::string error() const;
    // Once Ready: the output size and the video's length in seconds.
    int width() const { return width_; }
    int height() const { return height_; }
    double duration() const { return duration_; }
    // Whether the last frame of a video that does not loop was handed over.
    bool finished() const;

    // Main thread: when a frame due by `time` is waiting, swaps the newest such frame's pixels
    // into `pixels` (sized width x height x 4) and answers true. The old buffer is reused.
    bool TakeFrame(double time, std::vector<uint8_t>& pixels);

    // Frames kept ready ahead of time.
    static constexpr size_t QUEUE_LENGTH = 3;

  private:
    void Run();
    void Fail(std::string why);

    std::filesystem::path path_;
    VideoDecoderOptions options_;
    std::atomic<State> state_{State::Opening};
    int width_ = 0;  // written before Ready
    int height_ = 0;
    double duration_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<VideoFrame> ready_;
    std::vector<std::vector<uint8_t>> spare_;
    std::string error_;
    bool stop_ = false;
    bool endOfStream_ = false;
    std::thread thread_;

    friend struct VideoDecodeRun;
};

}  // namespace Engine
