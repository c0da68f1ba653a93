// The per-frame scheduler.
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Frame times are sums of floats; a deadline reached to within this is reached.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

// Keeps at most one live update per target. Older registrations are flagged rather than erased,
// because this may be called from inside update(), which walks _updates by index.
void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback update) {
    for (UpdateEntry& entry : _pendingUpdates) {
        if (entry.target == target) entry.removed = true;
    }
    for (UpdateEntry& entry : _updates) {
        if (entry.target == target && !entry.removed) {
            if (entry.priority == priority) {
                // With the priority unchanged only the callback is swapped; the entry keeps its
                // place in the order and its pause state.
                entry.update = std::move(update);
                return;
            }
            entry.removed = true;  // re-registered at another priority
        }
    }
    // _pausedTargets remembers a pause even for a target with no entries, so whatever is
    // registered later also starts paused.
    paused = paused || isTargetPaused(target);
    UpdateEntry entry{target, priority, paused, false, std::move(update)};
    if (_updating) {
        // Keep indexes stable while the update loop runs; the entry joins at the next purge.
        _pendingUpdates.push_back(std::move(entry));
        return;
    }
    insertUpdate(std::move(entry));
}

void Scheduler::insertUpdate(UpdateEntry entry) {
    // After every entry of the same or a lower priority: registration order within a priority.
    auto it = std::upper_bound(_updates.begin(), _updates.end(), entry.priority,
                               [](int p, const UpdateEntry& e) { return p < e.priority; });
    _updates.insert(it, std::move(entry));
}

// Flags the entries and leaves erasing to purge(). During update() that waits until the loops are
// done, but the flag alone already stops an entry that has not yet run this frame.
void Scheduler::unscheduleUpdate(const void* target) {
    for (UpdateEntry& entry : _updates) {
        if (entry.target == target) entry.removed = true;
    }
    for (UpdateEntry& entry : _pendingUpdates) {
        if (entry.target == target) entry.removed = true;
    }
    if (!_updating) purge();
}

// An earlier timer with the same target and key is flagged and the new one appended, so replacing
// a timer moves it to the end of the firing order and restarts its clock.
void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    for (Timer& timer : _timers) {
        if (timer.target == target && timer.key == key && !timer.removed) timer.removed = true;
    }
    paused = paused || isTargetPaused(target);
    // Negative intervals and delays become 0. The current _frame is stored as startFrame, which
    // update() compares to decide whether the timer may count this frame's time.
    _timers.push_back(Timer{target, key, std::move(callback), std::max(0.0, static_cast<double>(interval)),
                            std::max(0.0, static_cast<double>(delay)), 0.0, repeat, 0, paused, false, _frame});
    if (!_updating) purge();
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (Timer& timer : _timers) {
        if (timer.target == target && timer.key == key) timer.removed = true;
    }
    if (!_updating) purge();
}

void Scheduler::unscheduleAllCallbacksForTarget(const void* target) {
    for (Timer& timer : _timers) {
        if (timer.target == target) timer.removed = true;
    }
    if (!_updating) purge();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleAllCallbacksForTarget(target);
    unscheduleUpdate(target);
    // Targets are plain addresses used as keys. Forgetting the pause here keeps it from applying
    // to a later registration under the same address.
    _pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : _timers) timer.removed = true;
    for (UpdateEntry& entry : _updates) entry.removed = true;
    // The pending list can be emptied even during update(), because the loops there walk only
    // _updates and _timers.
    _pendingUpdates.clear();
    _pausedTargets.clear();
    if (!_updating) purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const Timer& t) { return t.target == target && t.key == key && !t.removed; });
}

bool Scheduler::hasUpdate(const void* target) const {
    const auto live = [&](const UpdateEntry& e) { return e.target == target && !e.removed; };
    return std::any_of(_updates.begin(), _updates.end(), live) ||
           std::any_of(_pendingUpdates.begin(), _pendingUpdates.end(), live);
}

// Records the pause for future registrations and also sets the flag on existing entries, since
// update() reads only the flags. Paused timers gain no elapsed time, so they continue where they
// stopped.
void Scheduler::pauseTarget(const void* target) {
    _pausedTargets.insert(target);
    for (UpdateEntry& entry : _updates) {
        if (entry.target == target) entry.paused = true;
    }
    for (UpdateEntry& entry : _pendingUpdates) {
        if (entry.target == target) entry.paused = true;
    }
    for (Timer& timer : _timers) {
        if (timer.target == target) timer.paused = true;
    }
}

// Clears the flag on every entry of the target, including those registered with paused set to
// true.
void Scheduler::resumeTarget(const void* target) {
    _pausedTargets.erase(target);
    for (UpdateEntry& entry : _updates) {
        if (entry.target == target) entry.paused = false;
    }
    for (UpdateEntry& entry : _pendingUpdates) {
        if (entry.target == target) entry.paused = false;
    }
    for (Timer& timer : _timers) {
        if (timer.target == target) timer.paused = false;
    }
}

// Reports only pauses made through pauseTarget(); an entry registered as paused does not put its
// target in the set.
bool Scheduler::isTargetPaused(const void* target) const { return _pausedTargets.count(target) != 0; }

// Advances the frame number ahead of update(), so timers scheduled between the two calls carry the
// number of the frame about to run and wait for the next one.
void Scheduler::beginFrame() {
    ++_frame;
    _frameBegun = true;
}

void Scheduler::update(float dt) {
    // Without a preceding beginFrame() the number advances here instead, so it rises once per
    // update either way.
    if (!_frameBegun) ++_frame;
    _frameBegun = false;
    _updating = true;

    // Entries may be added or removed by the calls; index loops see additions at the end.
    for (std::size_t i = 0; i < _updates.size(); ++i) {
        if (_updates[i].removed || _updates[i].paused) continue;
        Callback update = _updates[i].update;  // the call may replace or remove its own entry
        update(dt);
    }

    // The list can only grow during this loop, because erasing is left to purge(); indexes below
    // timerCount stay valid.
    const std::size_t timerCount = _timers.size();  // timers added now start next frame
    for (std::size_t i = 0; i < timerCount; ++i) {
        if (_timers[i].removed || _timers[i].paused) continue;
        // A call-back scheduled during this frame has its clock start now.
        if (_timers[i].startFrame == _frame) continue;
        _timers[i].elapsed += dt;
        // Fire as many times as the frame's time covers, each with its own interval.
        while (!_timers[i].removed && !_timers[i].paused) {
            Timer& timer = _timers[i];
            // The first call waits for the delay, or for one interval when there is no delay;
            // later calls wait for the interval. With delay 0.5, interval 0.2 and a frame of 1.0,
            // it fires at 0.5, 0.7 and 0.9 and carries about 0.1 over.
            const double due =
                timer.timesExecuted == 0 ? timer.delay + (timer.delay > 0 ? 0.0 : timer.interval) : timer.interval;
            if (timer.elapsed + TIME_EPSILON < due) break;
            const double step = timer.interval > 0 ? due : timer.elapsed;
            timer.elapsed = std::max(0.0, timer.elapsed - due);
            ++timer.timesExecuted;
            // repeat counts the calls after the first: with repeat 2 the third call makes
            // timesExecuted 3, which exceeds 2 and ends the timer.
            const bool last = timer.repeat != REPEAT_FOREVER && timer.timesExecuted > timer.repeat;
            // Flagged before the call, so isScheduled() is already false inside the last callback,
            // and scheduling the same key there adds a fresh timer.
            if (last) timer.removed = true;
            Callback callback = timer.callback;  // _timers may grow during the call
            callback(static_cast<float>(step));
            // Reads through the index again because the callback may have appended timers and
            // reallocated the vector, leaving the reference above dangling.
            if (_timers[i].interval <= 0) break;  // every-frame timers fire once a frame
        }
    }

    _updating = false;
    purge();
}

// Applies what was deferred: drops flagged updates, merges pending ones into priority order, then
// drops flagged timers. It shifts indexes, so it must not run while update() is looping.
void Scheduler::purge() {
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const UpdateEntry& e) { return e.removed; }),
                   _updates.end());
    std::vector<UpdateEntry> pending;
    pending.swap(_pendingUpdates);
    for (UpdateEntry& entry : pending) {
        if (!entry.removed) insertUpdate(std::move(entry));
    }
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const Timer& t) { return t.removed; }),
                  _timers.end());
}

}  // namespace engine
