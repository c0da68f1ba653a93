// The node kinds of layout files and how each is built from its JSON object.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace engine {

class Node;

namespace layout {

struct BuildContext {
    std::string file;  // for warnings
    int nesting = 0;   // nested layout files so far
    // Nodes built so far for the whole tree, nested files included; shared by every level.
    struct Budget {
        std::string layout;  // the file whose tree it is
        int built = 0;
        bool exceeded = false;
    };
    Budget* budget = nullptr;
};

// Builds the node of `kind` with the kind's own members, or null for an unknown kind. The
// members every node shares (name, geometry, colour, children) are the reader's business.
Node* buildKind(const std::string& kind, const rapidjson::Value& obj, BuildContext& context);

// Widget flags ("Enabled", "TouchEnabled", "Swallow"), applied after the shared members.
void applyWidgetFlags(Node& node, const rapidjson::Value& obj);

// Reading helpers the reader shares: [x, y], [r, g, b], [r, g, b, a] and [x, y, w, h].
bool readPair(const rapidjson::Value& obj, const char* key, float& x, float& y);
bool readColor3(const rapidjson::Value& obj, const char* key, unsigned char out[3]);
bool readColor4(const rapidjson::Value& obj, const char* key, unsigned char out[4]);
bool readRect(const rapidjson::Value& obj, const char* key, float out[4]);

// The picture files a node and its children name (members whose value is a .png or .jpg name,
// in nodes whose "Textures" are files), to be decoded together before the tree is built. Nested
// layout files are not followed; children deeper than maxDepth are not looked at.
void collectPictureFiles(const rapidjson::Value& obj, int maxDepth, std::vector<std::string>& files);

// Builds a whole subtree from another layout file (the "Layout" kind).
Node* buildNestedFile(const std::string& file, BuildContext& context);

}  // namespace layout
}  // namespace engine
