/*
 * Runs tweens and sequences out of pooled slots: builds them, steps them each frame, and ends or
 * restarts them on request. Advance walks two lists of ids; each entry spends its delay, steps
 * through its loops, writes values through TweenWriter and runs its callbacks. A tween inside a
 * sequence has no clock of its own: RenderPass works out its local time from the sequence's
 * position. Setters and callbacks may kill, restart or create tweens in the middle of a pass, so
 * ids are looked up again after callbacks, restart counts are compared, and BusyScope holds back
 * the recycling of slots until the outermost call ends.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/tween/tween_writer.h"

namespace Engine {

namespace {

// The cached manager is valid only together with the world it came from. Current compares both and
// fetches again after a world switch.
TweenManager* g_cached = nullptr;
const World* g_cachedWorld = nullptr;

// An object that was destroyed, or is about to be at the end of this frame. No handle at all
// means "nothing to outlive".
bool Gone(Handle h) {
    if (h.index == 0) return false;
    const Object* o = HandleTable::Resolve(h);
    return !o || o->IsPendingDestroy();
}
// Node tweens begin with node and target equal, so the second lookup matters only after SetTarget
// named another object. Losing either one ends the tween.
bool Gone(const TweenSlot& t) {
    return Gone(t.target) || (t.node != t.target && Gone(t.node));
}

// Share of one loop's way, after yo-yo turns.
float Fraction(const PlayableSlot& p, int loop, float position) {
    // A zero duration counts as the full way, which also avoids dividing by zero. With duration 2,
    // position 0.5 gives 0.25, and on an odd yo-yo loop 0.75.
    float f = p.duration > 0 ? std::clamp(position / p.duration, 0.0f, 1.0f) : 1.0f;
    if (p.loopType == LoopType::Yoyo && (loop & 1)) f = 1.0f - f;
    return f;
}

// Spends dt on the delay first; false while some delay is left. dt becomes what remains.
bool ConsumeDelay(PlayableSlot& p, float& dt) {
    if (p.delayElapsed >= p.delay) return true;
    // With delay 0.5, 0.4 already spent and dt 0.3, the total reaches 0.7 and dt becomes 0.2, so
    // the motion loses no time to the frame boundary.
    p.delayElapsed += dt;
    if (p.delayElapsed < p.delay) return false;
    dt = p.delayElapsed - p.delay;
    p.delayElapsed = p.delay;
    return true;
}

void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

// Start values are captured once. Restart leaves the flag set, so a replay begins from the values
// captured the first time, not from wherever the target is now.
void Start(TweenSlot& t) {
    if (t.started) return;
    t.started = true;
    TweenWriter::CaptureStart(t);
}

// Delay 0.5, duration 1 and 2 loops give 2.5. The result is stored in the child when it is added,
// so later changes to the tween's delay or loops do not move the sequence's timing.
float NestedLength(const TweenSlot& t) {
    return t.delay + t.duration * static_cast<float>(std::max(t.loops, 1));
}

}  // namespace

// Counts nested entries into code that may run setters or callbacks. A callback inside Advance
// that calls Kill opens an inner scope; flushing there would recycle the slot whose callback is
// still running, so only the outermost scope flushes.
class TweenManager::BusyScope {
  public:
    explicit BusyScope(TweenManager& m) : m_(m) { ++m_.busy_; }
    ~BusyScope() {
        if (--m_.busy_ > 0) return;
        m_.tweens_.FlushReleased();
        m_.sequences_.FlushReleased();
    }

  private:
    TweenManager& m_;
};

TweenManager::TweenManager()
    : tweens_("tweens", DEFAULT_TWEEN_CAPACITY),
      sequences_("sequences", DEFAULT_SEQUENCE_CAPACITY) {
    tweenOrder_.reserve(DEFAULT_TWEEN_CAPACITY);
    sequenceOrder_.reserve(DEFAULT_SEQUENCE_CAPACITY);
}

TweenManager::~TweenManager() {
    // Another world's manager may hold the cache by now, so it is cleared only when it points
    // here.
    if (g_cached == this) {
        g_cached = nullptr;
        g_cachedWorld = nullptr;
    }
}

TweenManager& TweenManager::Current() {
    World& w = World::Current();
    if (!g_cached || g_cachedWorld != &w) {
        g_cached = &w.GetOrCreateSystem<TweenManager>();
        g_cachedWorld = &w;
    }
    return *g_cached;
}

void TweenManager::SetCapacity(size_t tweens, size_t sequences) {
    tweens_.Reserve(tweens);
    sequences_.Reserve(sequences);
    tweenOrder_.reserve(tweens);
    sequenceOrder_.reserve(sequences);
}

TweenManager* TweenManager::CurrentOrNull() {
    // Every handle call asks: answer the cached manager without asking the world twice.
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    return g_cached && g_cachedWorld == w ? g_cached : &Current();
}

// ---- creation -------------------------------------------------------------------------------

TweenId TweenManager::CreateNodeTween(Node* node, TweenProperty property, int axis,
                                      const Vector4& end, float duration) {
    const TweenId id = tweens_.Acquire();
    TweenSlot& t = *tweens_.Get(id);
    t.property = property;
    t.axis = static_cast<int8_t>(axis);
    // The node must not be null. It is kept as a handle, so its destruction can be noticed later
    // through Gone.
    t.node = node->handle();
    t.target = node->handle();
    t.end = end;
    t.duration = std::max(0.0f, duration);
    tweenOrder_.push_back(id);
    return id;
}

TweenId TweenManager::CreateCustomTween(const Vector4& end, float duration,
                                        std::function<Vector4()> get,
                                        std::function<void(const Vector4&)> set) {
    // No node or target is set, so Gone does not end this tween until SetTarget names an object.
    // Whatever get and set capture must live as long as the tween does.
    const TweenId id = tweens_.Acquire();
    TweenSlot& t = *tweens_.Get(id);
    t.end = end;
    t.duration = std::max(0.0f, duration);
    t.get = std::move(get);
    t.set = std::move(set);
    tweenOrder_.push_back(id);
    return id;
}

TweenId TweenManager::CreateValueTween(const Vector4& from, const Vector4& to, float duration,
                                       std::function<void(const Vector4&)> set) {
    const TweenId id = CreateCustomTween(to, duration, nullptr, std::move(set));
    TweenSlot& t = *tweens_.Get(id);
    // There is no getter to read a start from, so the start is supplied here and marked fixed
    // before the tween first runs.
    t.fixedStart = true;
    t.start = from;
    return id;
}

TweenId TweenManager::CreateSequence() {
    const TweenId id = sequences_.Acquire();
    sequenceOrder_.push_back(id);
    return id;
}

// ---- sequences: building --------------------------------------------------------------------

SequenceSlot* TweenManager::Editable(TweenId sequence) {
    // Null means either a dead id or a started sequence. The started flag is set once the delay is
    // spent, so a sequence still waiting can be edited, and Restart does not unlock one that has
    // run.
    SequenceSlot* s = sequences_.Get(sequence);
    if (s && s->started) {
        Log::Warning("A sequence cannot change once it has started");
        return nullptr;
    }
    return s;
}

void TweenManager::InsertChild(SequenceSlot& s, SequenceSlot::Child child) {
    // Children stay sorted by start time, and upper_bound puts a new one after those with an equal
    // time. RenderPass relies on this order to run simultaneous children as they were added.
    auto at = std::upper_bound(s.children.begin(), s.children.end(), child.at,
                               [](float t, const SequenceSlot::Child& c) { return t < c.at; });
    s.duration = std::max(s.duration, child.at + child.length);
    s.lastAddedAt = child.at;
    s.children.insert(at, std::move(child));
}

void TweenManager::AddTween(TweenId sequence, TweenId tween, Placement placement, float at) {
    SequenceSlot* s = Editable(sequence);
    TweenSlot* t = tweens_.Get(tween);
    if (!s || !t) return;
    if (t->started || t->sequence != 0) {
        Log::Warning("Only a tween that has not started and is in no sequence can join a sequence");
        return;
    }
    // The sequence needs a finite length for each child to work out its own duration.
    if (t->endless()) {
        Log::Warning("An endless tween plays one loop inside a sequence");
        t->loops = 1;
    }
    const float length = NestedLength(*t);
    switch (placement) {
        case Placement::Append:
            at = s->duration;
            break;
        case Placement::Join:
            at = s->lastAddedAt;
            break;
        case Placement::Insert:
            at = std::max(0.0f, at);
            break;
        case Placement::Prepend:
            // Existing children move first, leaving room at 0. Prepending 1 second to a 2-second
            // sequence shifts a child at 0 to 1 and makes the duration 3, which InsertChild then
            // leaves alone.
            for (auto& c : s->children) c.at += length;
            s->duration += length;
            at = 0;
            break;
    }
    t->sequence = sequence.index + 1;
    // It leaves the top-level list: at once when it is the newest entry and no pass walks the
    // list (a tween made and added straight away), so stopping by target need not step over it.
    if (busy_ == 0 && !tweenOrder_.empty() && tweenOrder_.back() == tween)
        tweenOrder_.pop_back();
    else
        orderDirty_ = true;
    t->playing = false;
    // The first added tween that has a target lends it to a sequence without one, so KillTarget on
    // that object also reaches the sequence. Tweens added later do not replace it.
    if (s->target.index == 0) s->target = t->target;
    InsertChild(*s, {tween, at, length, nullptr});
}

void TweenManager::AddCallback(TweenId sequence, float at, std::function<void()> callback) {
    SequenceSlot* s = Editable(sequence);
    if (!s) return;
    // The empty id is how RenderPass tells a callback from a tween.
    InsertChild(*s, {TweenId{}, std::max(0.0f, at), 0.0f, std::move(callback)});
}

void TweenManager::AddInterval(TweenId sequence, float seconds, bool prepend) {
    SequenceSlot* s = Editable(sequence);
    if (!s) return;
    seconds = std::max(0.0f, seconds);
    if (prepend) {
        for (auto& c : s->children) c.at += seconds;
        s->lastAddedAt = 0;
    } else {
        // Taken before the duration grows: after a 1-second interval on a 2-second sequence, Join
        // places at 2 and Append at 3.
        s->lastAddedAt = s->duration;
    }
    s->duration += seconds;
}

// ---- the frame ------------------------------------------------------------------------------

void TweenManager::Update() {
    const TimeState& time = World::Current().time();
    Advance(time.deltaTime, time.unscaledDeltaTime);
}

void TweenManager::Advance(float scaledDeltaTime, float unscaledDeltaTime) {
    BusyScope busy(*this);
    // Tweens started by callbacks during this pass wait for the next frame.
    const size_t tweenCount = tweenOrder_.size();
    for (size_t i = 0; i < tweenCount; ++i) {
        // Copied, because a callback may create tweens and reallocate the list. AddTween does not
        // pop entries while busy_ is above 0, so the indexes hold.
        const TweenId id = tweenOrder_[i];
        TweenSlot* t = tweens_.Get(id);
        if (!t || t->sequence != 0) continue;
        // An exception from a setter or callback ends just the tween that raised it; the others
        // still advance this frame.
        try {
            AdvanceTween(id, t->realTime ? unscaledDeltaTime : scaledDeltaTime);
        } catch (const std::exception& e) {
            Log::Exception(fmt::format("Tween callback failed: {}", e.what()));
            ReleaseTween(id);
        } catch (...) {
            Log::Exception("Tween callback failed");
            ReleaseTween(id);
        }
    }
    const size_t sequenceCount = sequenceOrder_.size();
    for (size_t i = 0; i < sequenceCount; ++i) {
        const TweenId id = sequenceOrder_[i];
        SequenceSlot* s = sequences_.Get(id);
        if (!s) continue;
        try {
            AdvanceSequence(id, s->realTime ? unscaledDeltaTime : scaledDeltaTime);
        } catch (const std::exception& e) {
            Log::Exception(fmt::format("Sequence callback failed: {}", e.what()));
            ReleaseSequence(id);
        } catch (...) {
            Log::Exception("Sequence callback failed");
            ReleaseSequence(id);
        }
    }
    // Swept after both loops, since erasing earlier would shift the entries being walked.
    if (!orderDirty_) return;
    Compact(tweenOrder_, false);
    Compact(sequenceOrder_, true);
    orderDirty_ = false;
}

void TweenManager::Compact(std::vector<TweenId>& order, bool sequences) {
    std::erase_if(order, [&](TweenId id) {
        if (sequences) return sequences_.Get(id) == nullptr;
        const TweenSlot* t = tweens_.Get(id);
        return !t || t->sequence != 0;
    });
}

void TweenManager::AdvanceTween(TweenId id, float dt) {
    TweenSlot* t = tweens_.Get(id);
    // Tested before the pause flag, so a paused tween whose target is gone still gives its slot
    // back.
    if (Gone(*t)) {
        ReleaseTween(id);
        return;
    }
    if (!t->playing || !ConsumeDelay(*t, dt)) return;
    Start(*t);
    bool finished = false;
    // The loop below would never end with a zero duration. All loops are taken as played: 4 yo-yo
    // loops give loop 3, which ends at the start value. An endless one finishes at once.
    if (t->duration <= 0) {
        finished = true;
        t->loop = std::max(t->loops, 1) - 1;
    } else {
        t->position += dt;
        // A long frame may cross several loops. With duration 1 and 3 loops, position 2.2 becomes
        // 1.2, then 0.2 in loop 2. The last loop is pinned to its end so the final value is exact.
        while (t->position >= t->duration) {
            if (!t->endless() && t->loop + 1 >= t->loops) {
                t->position = t->duration;
                finished = true;
                break;
            }
            t->position -= t->duration;
            ++t->loop;
        }
    }
    TweenWriter::Apply(*t, Fraction(*t, t->loop, t->position));
    // OnUpdate may kill or restart this tween. The slot stays readable while busy, and a changed
    // count means it is playing again and must not be finished.
    const uint32_t restarts = t->restarts;
    Call(t->onUpdate);
    if (finished && tweens_.Get(id) && t->restarts == restarts) Finish(*t, id, false);
}

void TweenManager::AdvanceSequence(TweenId id, float dt) {
    SequenceSlot* s = sequences_.Get(id);
    if (Gone(s->target)) {
        ReleaseSequence(id);
        return;
    }
    if (!s->playing || !ConsumeDelay(*s, dt)) return;
    s->started = true;
    s->position += dt;
    const float length = s->duration;
    bool finished = false;
    for (;;) {
        const bool passEnds = s->position >= length;
        const float p = std::min(s->position, length);
        // Each pass is rendered to its end before the next begins, so a long frame does not skip
        // callbacks near the end. A return pass mirrors the time: length 3 at position 1 renders
        // local time 2.
        if (!RenderPass(id, s->backward ? length - p : p)) return;
        s = sequences_.Get(id);
        if (!passEnds) break;
        // A sequence without length finishes even when endless, as it would otherwise spin here.
        if (length <= 0 || (!s->endless() && s->loop + 1 >= s->loops)) {
            s->position = length;
            finished = true;
            break;
        }
        s->position -= length;
        ++s->loop;
        if (s->loopType == LoopType::Yoyo) {
            s->backward = !s->backward;
        } else {
            // Back to -1 so that callbacks at time 0 fire again in the new loop. A yo-yo keeps
            // renderedAt instead, because its return pass continues from there.
            Rewind(*s);
            s->renderedAt = -1;
        }
    }
    const uint32_t restarts = s->restarts;
    Call(s->onUpdate);
    if (finished && sequences_.Get(id) && s->restarts == restarts) Finish(*s, id, true);
}

// Plays the sequence's children from the last rendered local time to `to`, forwards or (in a
// yo-yo's return pass) backwards. False when a callback killed or restarted the sequence.
bool TweenManager::RenderPass(TweenId id, float to) {
    SequenceSlot* s = sequences_.Get(id);
    const uint32_t restarts = s->restarts;
    // Also refreshes s after a callback, so the lines that follow use the current lookup.
    auto interrupted = [&] { return !(s = sequences_.Get(id)) || s->restarts != restarts; };
    const float from = s->renderedAt;
    const bool forward = to >= from;
    const size_t n = s->children.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = forward ? k : n - 1 - k;
        SequenceSlot::Child& c = s->children[i];
        const float begin = c.at, end = c.at + c.length;
        if (c.tween.generation == 0) {
            // One end of each range is open, so a callback fires once per crossing. Stepping 0.9
            // to 1.0 fires one at 1.0 and the next step does not. One at the very end is not
            // repeated when a yo-yo turns round.
            const bool crossed =
                forward ? (from < begin && begin <= to) : (to <= begin && begin < from);
            if (!crossed) continue;
            Call(c.callback);
            if (interrupted()) return false;
            continue;
        }
        TweenSlot* t = tweens_.Get(c.tween);
        if (!t || Gone(*t)) continue;  // a child whose target died is skipped quietly
        bool completes = false;
        if (forward) {
            // Skips children not yet begun and those whose end was already rendered. A child
            // ending at 2 is still drawn on a step from 1.9 to 2.3, so it reaches its final value.
            if (to < begin || from >= end) continue;
            RenderNested(*t, to - begin);
            completes = to >= end;
        } else {
            if (from <= begin || to >= end) continue;
            RenderNested(*t, std::max(to - begin, 0.0f));
        }
        const TweenId child = c.tween;
        Call(t->onUpdate);
        // OnUpdate may have killed the child, hence the lookup. The callback is kept in the slot,
        // so it runs again on each forward loop; backward passes do not run it.
        if (completes && tweens_.Get(child)) Call(t->onComplete);
        if (interrupted()) return false;
    }
    s->renderedAt = to;
    return true;
}

void TweenManager::RenderNested(TweenSlot& t, float local) {
    if (local < t.delay) {
        if (t.started) TweenWriter::Apply(t, 0.0f);  // rewinding through its delay shows its start
        return;
    }
    // Captured when the child's turn comes, so it starts from where earlier children left the
    // value.
    Start(t);
    const int loops = std::max(t.loops, 1);
    if (t.duration <= 0) {
        TweenWriter::Apply(t, Fraction(t, loops - 1, 0));
        return;
    }
    const float played = local - t.delay;
    // Capped so the end stays in the last loop: with duration 1 and 2 loops, 2 seconds played
    // gives loop 1 at position 1, not loop 2 at position 0.
    const int loop = std::min(static_cast<int>(played / t.duration), loops - 1);
    TweenWriter::Apply(t, Fraction(t, loop, played - static_cast<float>(loop) * t.duration));
}

// Puts every child that has played back to its start, last first, for the next loop.
void TweenManager::Rewind(SequenceSlot& s) {
    // When several children move the same value, the earliest one's start is written last and
    // wins. Children that have not started are skipped, having no captured start.
    for (size_t k = s.children.size(); k > 0; --k) {
        const SequenceSlot::Child& c = s.children[k - 1];
        TweenSlot* t = tweens_.Get(c.tween);
        if (t && t->started && !Gone(*t)) TweenWriter::Apply(*t, 0.0f);
    }
}

// ---- ending ---------------------------------------------------------------------------------

void TweenManager::Finish(PlayableSlot& slot, TweenId id, bool sequence) {
    // The callback is taken out before the slot is released, so it outlives the slot's contents
    // and runs when the tween has already ended.
    std::function<void()> done;
    done.swap(slot.onComplete);
    if (sequence)
        ReleaseSequence(id);
    else
        ReleaseTween(id);
    if (done) done();
}

void TweenManager::ReleaseTween(TweenId id) {
    if (!tweens_.Get(id)) return;
    tweens_.Release(id.index, busy_ > 0);
    orderDirty_ = true;
}

void TweenManager::ReleaseSequence(TweenId id) {
    SequenceSlot* s = sequences_.Get(id);
    if (!s) return;
    for (const auto& c : s->children) {
        TweenSlot* t = tweens_.Get(c.tween);
        // Children share the sequence's lifetime. The owner is checked so that only tweens still
        // belonging to this sequence are freed.
        if (t && t->sequence == id.index + 1) tweens_.Release(c.tween.index, busy_ > 0);
    }
    sequences_.Release(id.index, busy_ > 0);
    orderDirty_ = true;
}

void TweenManager::CompleteTween(TweenId id) {
    TweenSlot* t = tweens_.Get(id);
    if (Gone(*t)) {
        ReleaseTween(id);
        return;
    }
    // A tween completed before its first step has no start values yet, and a relative end depends
    // on them.
    Start(*t);
    // An endless tween stops at the end of its current loop. With 4 yo-yo loops the last is loop
    // 3, so completing lands on the start value.
    const int lastLoop = t->endless() ? t->loop : std::max(t->loops, 1) - 1;
    TweenWriter::Apply(*t, Fraction(*t, lastLoop, t->duration));
    Finish(*t, id, false);
}

// Jumps to the end of the last pass; callbacks placed in the sequence are not run.
void TweenManager::CompleteSequence(TweenId id) {
    SequenceSlot* s = sequences_.Get(id);
    if (Gone(s->target)) {
        ReleaseSequence(id);
        return;
    }
    s->started = true;
    // An even number of yo-yo passes ends where it began. Each child is started first because
    // Rewind passes over those that have not.
    const bool endsBackward = s->loopType == LoopType::Yoyo &&
                              (s->endless() ? s->backward : (std::max(s->loops, 1) % 2 == 0));
    if (endsBackward) {
        for (const auto& c : s->children)
            if (TweenSlot* t = tweens_.Get(c.tween); t && !Gone(*t)) Start(*t);
        Rewind(*s);
    } else {
        // Children render in start order, so where two write the same value the later one has the
        // last word, as in normal play.
        for (const auto& c : s->children)
            if (TweenSlot* t = tweens_.Get(c.tween); t && !Gone(*t)) RenderNested(*t, c.length);
    }
    Finish(*s, id, true);
}

void TweenManager::Kill(TweenId id, bool sequence, bool complete) {
    // Most kills name a tween that already ended; they need no busy scope and no flush.
    if (!Get(id, sequence)) return;
    BusyScope busy(*this);
    if (complete) {
        if (sequence)
            CompleteSequence(id);
        else
            CompleteTween(id);
    } else if (sequence) {
        ReleaseSequence(id);
    } else {
        ReleaseTween(id);
    }
}

void TweenManager::Restart(TweenId id, bool sequence) {
    BusyScope busy(*this);
    if (sequence) {
        SequenceSlot* s = sequences_.Get(id);
        if (!s) return;
        // Runs setters, which is why a busy scope is open. The started flags stay set, so children
        // replay from their captured starts.
        Rewind(*s);
        s->delayElapsed = s->position = 0;
        s->loop = 0;
        s->backward = false;
        s->renderedAt = -1;
        s->playing = true;
        // Tells an AdvanceSequence or RenderPass further up the call stack to stop, as its
        // position no longer applies.
        ++s->restarts;
        return;
    }
    TweenSlot* t = tweens_.Get(id);
    // A nested tween takes its time from its sequence and cannot be restarted alone.
    if (!t || t->sequence != 0) return;
    if (t->started && !Gone(*t)) TweenWriter::Apply(*t, 0.0f);
    t->delayElapsed = t->position = 0;
    t->loop = 0;
    t->playing = true;
    ++t->restarts;
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    BusyScope busy(*this);
    if (!target) return 0;
    const Handle h = target->handle();
    int count = 0;
    // Completion callbacks may start new tweens on the same target; those stay.
    const size_t tweenCount = tweenOrder_.size();
    for (size_t i = 0; i < tweenCount; ++i) {
        const TweenSlot* t = tweens_.Get(tweenOrder_[i]);
        // Nested tweens are left to their sequence, which is matched by its own target below.
        // Entries already killed by an earlier completion callback are not counted.
        if (!t || t->sequence != 0 || t->target != h) continue;
        Kill(tweenOrder_[i], false, complete);
        ++count;
    }
    const size_t sequenceCount = sequenceOrder_.size();
    for (size_t i = 0; i < sequenceCount; ++i) {
        const SequenceSlot* s = sequences_.Get(sequenceOrder_[i]);
        if (!s || s->target != h) continue;
        Kill(sequenceOrder_[i], true, complete);
        ++count;
    }
    return count;
}

int TweenManager::CountTarget(const Object* target) {
    if (!target) return 0;
    const Handle h = target->handle();
    int count = 0;
    // Paused tweens count too. No busy scope is needed, since nothing here runs callbacks or frees
    // slots.
    for (TweenId id : tweenOrder_)
        if (const TweenSlot* t = tweens_.Get(id); t && t->sequence == 0 && t->target == h) ++count;
    for (TweenId id : sequenceOrder_)
        if (const SequenceSlot* s = sequences_.Get(id); s && s->target == h) ++count;
    return count;
}

}  // namespace Engine
