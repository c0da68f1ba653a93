// Reads layout files (JSON, docs/layouts.md) into node trees and their timelines. Layout files
// keep the names the game uses ("layers/BackLogLayer.csb"); their content is our JSON format.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Node;
class Timeline;

class LayoutReader {
public:
    // The root of a new node tree (autoreleased), or null when the file is missing or broken
    // (a content warning says why). Unknown kinds become plain nodes; bad members keep defaults.
    static Node* createNode(const std::string& filename);
    static Node* createNodeFromString(const std::string& json, const std::string& nameForWarnings);
    // The picture files the file's nodes name (nested layouts not followed), for decoding them
    // side by side (TextureCache::preloadImages) before the layout is built. Empty when the file
    // is missing or broken, which building it says.
    static std::vector<std::string> pictureFiles(const std::string& filename);

    // A new timeline (autoreleased) for a tree made from the same file; run it on the root
    // (root->runAction(timeline)) and play it. Null when the file is missing or broken; a file
    // without a timeline gives an empty one.
    static Timeline* createTimeline(const std::string& filename);
    static Timeline* createTimelineFromString(const std::string& json, const std::string& nameForWarnings);

    // Parsed files are kept so that building a layout again reads nothing from disk.
    static void purgeCache();
};

}  // namespace engine
