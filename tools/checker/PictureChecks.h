// The pictures the content names, each held to its header once: decoded as the game decodes it,
// header caps first, and its data true to its header (the thorough loading of ImageData).
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/ImageHeader.h"

namespace checker {

class PictureChecks {
public:
    PictureChecks() = default;
    ~PictureChecks();  // waits for the proofs under way
    PictureChecks(const PictureChecks&) = delete;
    PictureChecks& operator=(const PictureChecks&) = delete;

    // Starts proving the PNG pictures under these folders sound on a few threads, without making
    // their pixels (ImageData::isProvedSound), and returns: the checks go on meanwhile. Links are
    // not followed. Called once.
    void startProving(const std::vector<std::string>& folders);
    // Why the picture at this full path does not load, "" when it does; each file once. A picture
    // being proved is waited for (or proved now if no thread has taken it yet); one not proved is
    // loaded as the game loads it, which says why.
    const std::string& problemOf(const std::string& fullPath);
    // The pictures proved so far put in the picture cache undecoded, at their size, so that the
    // layouts built for their nodes decode none of them; with `all`, once every proof is done.
    // A picture not cached is decoded by the layout as before, with the same outcome.
    void cacheProved(bool all);

private:
    enum State { WAITING, TAKEN, DONE };
    struct Slot {
        std::string path;
        State state = WAITING;    // under _mutex
        engine::ImageHeader size;  // of a picture proved sound; 0 × 0 otherwise
        bool cached = false;
    };
    void work();
    void prove(Slot& slot);
    // Takes the next slot still waiting, or the given one; null when there is none to take.
    Slot* take(Slot* wanted);
    void finish(Slot& slot);

    std::vector<Slot> _slots;
    std::map<std::string, std::size_t> _slotOf;  // full path → its slot
    std::size_t _next = 0;                       // the first slot that may still be waiting
    std::mutex _mutex;
    std::condition_variable _done;
    std::vector<std::thread> _workers;
    std::map<std::string, std::string> _problems;  // full path → why it does not load, "" when fine
};

}  // namespace checker
