/*
 * A worker thread, started by the constructor, opens the file with FFmpeg, fixes the output size,
 * then decodes, scales to RGBA and queues frames until the queue is full. TakeFrame empties the
 * queue from the caller's side, hands used pixel buffers back for reuse and wakes the worker. The
 * mutex guards the queue, the spare buffers, the error text and the stop and end flags. Output
 * size and duration are written without it, before the release store of Ready, so they may be read
 * only after state() has returned Ready. A failure at any step stores its text, sets Failed and
 * ends the thread.
 */
#include "engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

namespace Engine {

namespace {

constexpr int MAX_WIDTH = 1280;
constexpr int MAX_HEIGHT = 720;
// Containers and codecs the game's adverts come in; nothing else from a downloaded file is
// parsed.
constexpr const char* FORMATS = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
constexpr const char* CODECS = "h264,hevc,mpeg4,vp8,vp9";

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

}  // namespace

// The decode thread's FFmpeg objects and steps.
struct VideoDecodeRun {
    explicit VideoDecodeRun(VideoDecoder& decoder) : d(decoder) {}

    VideoDecoder& d;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecFreer> codec;
    std::unique_ptr<AVFrame, FrameFreer> frame{av_frame_alloc()};
    std::unique_ptr<AVPacket, PacketFreer> packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, ScaleFreer> scale;
    int stream = -1;
    double timeBase = 0;
    double startTime = 0;
    double loopOffset = 0;
    double lastTime = 0;
    bool drained = false;

    // Returns an empty string on success, otherwise the reason, which Run passes to Fail.
    // Everything acquired on the way is held by the smart pointers, so an early return leaks
    // nothing.
    std::string Open() {
        AVDictionary* opts = nullptr;
        av_dict_set(&opts, "protocol_whitelist", "file", 0);
        av_dict_set(&opts, "format_whitelist", FORMATS, 0);
        av_dict_set(&opts, "codec_whitelist", CODECS, 0);
        AVFormatContext* f = nullptr;
        const int rc = avformat_open_input(&f, d.path_.c_str(), nullptr, &opts);
        // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success
        // and failure alike.
        av_dict_free(&opts);
        if (rc < 0) return "cannot open: " + AvError(rc);
        // Owned only from here: a failed avformat_open_input has already freed the context itself.
        format.reset(f);
        if (const int r = avformat_find_stream_info(f, nullptr); r < 0)
            return "cannot read the streams: " + AvError(r);
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) return "no playable video stream";
        AVStream* s = f->streams[stream];
        codec.reset(avcodec_alloc_context3(decoder));
        if (!codec || avcodec_parameters_to_context(codec.get(), s->codecpar) < 0)
            return "cannot set up the decoder";
        codec->thread_count = 1;  // already on its own thread
        AVDictionary* codecOpts = nullptr;
        // The list given to the demuxer does not carry over to this separately allocated context,
        // so it is set again.
        av_dict_set(&codecOpts, "codec_whitelist", CODECS, 0);
        const int open = avcodec_open2(codec.get(), decoder, &codecOpts);
        av_dict_free(&codecOpts);
        if (open < 0) return "cannot open the decoder: " + AvError(open);
        if (codec->width <= 0 || codec->height <= 0) return "the video has no size";
        timeBase = av_q2d(s->time_base);
        // Subtracted from each timestamp so playback begins at 0. With a time base of 1/90000 and
        // a start of 9000, startTime is 0.1, and a frame stamped 99000 lands at 1.0 s.
        startTime = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time * timeBase;
        // The stream counts its duration in its own time base, the container in AV_TIME_BASE
        // units. When neither is known, duration_ stays 0.
        if (s->duration != AV_NOPTS_VALUE)
            d.duration_ = s->duration * timeBase;
        else if (f->duration != AV_NOPTS_VALUE)
            d.duration_ = f->duration / double(AV_TIME_BASE);
        PickSize();
        scale.reset(sws_getContext(codec->width, codec->height, codec->pix_fmt, d.width_, d.height_,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        return scale ? std::string() : "unsupported pixel format";
    }

    // Uses the requested size only when both sides are positive. Otherwise the video is shrunk to
    // fit the cap and never enlarged: 1080x1920 gives min(1, 1.185, 0.375) = 0.375, so 405x720.
    void PickSize() {
        int w = d.options_.width, h = d.options_.height;
        if (w <= 0 || h <= 0) {
            const double fit = std::min(
                {1.0, double(MAX_WIDTH) / codec->width, double(MAX_HEIGHT) / codec->height});
            w = std::max(1, int(codec->width * fit));
            h = std::max(1, int(codec->height * fit));
        }
        d.width_ = w;
        d.height_ = h;
    }

    // 1: a frame is in `frame`; 0: the end; below 0: a decoding failure.
    int DecodeNext() {
        // Asks the decoder for a frame first and feeds it another packet only when it answers
        // EAGAIN, since one packet may yield no frame or several.
        for (;;) {
            const int r = avcodec_receive_frame(codec.get(), frame.get());
            if (r == 0) return 1;
            if (r == AVERROR_EOF) return 0;
            if (r != AVERROR(EAGAIN)) return r;
            if (av_read_frame(format.get(), packet.get()) < 0) {
                // Any read failure counts as the end of the file. The null packet makes the
                // decoder release its delayed frames, after which it answers AVERROR_EOF.
                avcodec_send_packet(codec.get(), nullptr);  // drain what the decoder holds
                drained = true;
                continue;
            }
            // A damaged packet is skipped: the decoder picks up at the next good one.
            if (packet->stream_index == stream) avcodec_send_packet(codec.get(), packet.get());
            // av_read_frame hands over a reference for packets of other streams too, so each one
            // is released before the next read.
            av_packet_unref(packet.get());
        }
    }

    bool Rewind() {
        if (av_seek_frame(format.get(), stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
        // A drained decoder accepts no new packets until it is flushed.
        avcodec_flush_buffers(codec.get());
        drained = false;
        // Moves the next pass behind this one so that frame times keep rising. With a duration of
        // 8 s the offset grows by 8; with an unknown duration and a last frame at 7.9 s it grows
        // by about 7.933.
        loopOffset += std::max(d.duration_, lastTime - loopOffset + 1.0 / 30.0);
        return true;
    }

    void Convert(VideoFrame& out) {
        const int64_t pts = frame->best_effort_timestamp;
        const double t = pts == AV_NOPTS_VALUE ? lastTime : pts * timeBase - startTime + loopOffset;
        // A frame without a timestamp repeats the previous time, and none is placed before the
        // start of its own loop.
        out.time = lastTime = std::max(t, loopOffset);
        out.rgba.resize(size_t(d.width_) * size_t(d.height_) * 4);
        // Written from the last row up, so rows land bottom-up.
        const int stride = d.width_ * 4;
        // For a 4x2 picture the stride is 16: writing starts at byte 16 and steps back, so the top
        // row fills bytes 16 to 31 and the bottom row 0 to 15.
        uint8_t* dst[4] = {out.rgba.data() + size_t(d.height_ - 1) * size_t(stride)};
        int dstStride[4] = {-stride};
        sws_scale(scale.get(), frame->data, frame->linesize, 0, codec->height, dst, dstStride);
        av_frame_unref(frame.get());
    }
};

VideoDecoder::VideoDecoder(std::filesystem::path path, VideoDecoderOptions options)
    : path_(std::move(path)), options_(options) {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL);  // failures come back as our own errors
        return true;
    }();
    (void)quiet;
    // Started in the body, when the members exist, because Run uses the mutex and the queue right
    // away.
    thread_ = std::thread([this] { Run(); });
}

// The flag is set under the lock so the worker cannot miss it between testing its condition and
// going to sleep. The join lasts until the current opening or decoding step is over, as Run checks
// the flag only between frames.
VideoDecoder::~VideoDecoder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::string VideoDecoder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

bool VideoDecoder::finished() const {
    std::lock_guard lock(mutex_);
    // The worker reaches the end while frames may still be queued, so both conditions are needed.
    return endOfStream_ && ready_.empty();
}

void VideoDecoder::Fail(std::string why) {
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(why);
    }
    // Stored after the text, so whoever sees Failed also finds the reason in error().
    state_.store(State::Failed, std::memory_order_release);
}

void VideoDecoder::Run() {
    VideoDecodeRun run(*this);
    if (std::string why = run.Open(); !why.empty()) return Fail(why);
    bool first = true;
    for (;;) {
        VideoFrame next;
        {
            std::unique_lock lock(mutex_);
            // Sleeps while QUEUE_LENGTH frames are waiting; TakeFrame and the destructor wake it.
            // Decoding itself runs outside the lock, so the main thread is not held up by it.
            wake_.wait(lock, [&] { return stop_ || ready_.size() < QUEUE_LENGTH; });
            if (stop_) return;
            if (!spare_.empty()) {
                next.rgba = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        int got = run.DecodeNext();
        // Rewinds only after at least one frame has come out; a file that yields none is reported
        // as a failure instead.
        if (got == 0 && options_.loop && !first && run.Rewind()) got = run.DecodeNext();
        if (got < 0 || (got == 0 && first))
            return Fail(first ? "cannot decode: " + (got < 0 ? AvError(got) : "no frames")
                              : "decoding stopped: " + AvError(got));
        if (got == 0) {
            std::lock_guard lock(mutex_);
            endOfStream_ = true;
            return;
        }
        run.Convert(next);
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(next));
        }
        // Set once the first frame is queued, so Ready means that a frame really was decoded, not
        // just that the file opened.
        if (first) state_.store(State::Ready, std::memory_order_release);
        first = false;
        if (!options_.decodeAll) return;
    }
}

bool VideoDecoder::TakeFrame(double time, std::vector<uint8_t>& pixels) {
    std::lock_guard lock(mutex_);
    size_t due = 0;
    while (due < ready_.size() && ready_[due].time <= time) ++due;
    if (due == 0) return false;
    // With frames at 0, 0.033 and 0.067 and a time of 0.05, two are due: the second is handed over
    // and the first is dropped. The caller's old buffer takes the second's place and goes to
    // spare_ with the rest.
    pixels.swap(ready_[due - 1].rgba);
    for (size_t i = 0; i < due; ++i) {
        spare_.push_back(std::move(ready_.front().rgba));
        ready_.pop_front();
    }
    wake_.notify_all();
    return true;
}

}  // namespace Engine
