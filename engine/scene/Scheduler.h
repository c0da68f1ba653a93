// The per-frame scheduler: update calls by priority, then keyed call-backs in registration order.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    using Callback = std::function<void(float)>;  // seconds since the last call

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One update per target: lower priorities run first (the audio manager uses -1), targets of
    // one priority in the order they were registered. Registering again changes the priority.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback update);
    void unscheduleUpdate(const void* target);

    // A keyed call-back: after `delay` seconds, then every `interval` seconds (0: every frame),
    // repeat + 1 times in all (REPEAT_FOREVER: without end). The same key on the same target
    // replaces the earlier call-back.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllCallbacksForTarget(const void* target);
    void unscheduleAllForTarget(const void* target);  // call-backs and update
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    bool hasUpdate(const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // The director calls this as a frame starts: a call-back scheduled during a frame counts its
    // delay from that frame, one scheduled between frames from the frame before.
    void beginFrame();
    void update(float dt);

private:
    struct UpdateEntry {
        const void* target;
        int priority;
        bool paused;
        bool removed;
        Callback update;
    };
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        double elapsed;
        unsigned repeat;
        unsigned timesExecuted;
        bool paused;
        bool removed;
        std::uint64_t startFrame;
    };

    void insertUpdate(UpdateEntry entry);
    void purge();

    std::vector<UpdateEntry> _updates;               // sorted by priority, stable
    std::vector<UpdateEntry> _pendingUpdates;        // registered during update(); join after it
    std::vector<Timer> _timers;                      // registration order
    std::unordered_set<const void*> _pausedTargets;  // every node outside the scene is one: keep it a set
    std::uint64_t _frame = 0;
    bool _frameBegun = false;
    bool _updating = false;
};

}  // namespace engine
