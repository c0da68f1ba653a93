// The node kinds of layout files.
#include "engine/layout/LayoutKinds.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/files/Json.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace layout {
namespace {

using JsonValue = rapidjson::Value;

// Warns only while a WarnScope names the file being read; outside one, a wrong shape is passed
// over silently and the caller falls back as usual.
void wrongShape(const char* key, const char* shape) {
    if (const std::string* file = json::WarnScope::current()) {
        warn("%s: member \"%s\" is not %s", file->c_str(), key, shape);
    }
}

// Checks the whole array before writing, so on false the caller's defaults in out are untouched. A
// missing key is quietly false; a wrong length or an element that is not a number also warns.
bool readNumbers(const JsonValue& obj, const char* key, float* out, unsigned count, const char* shape) {
    const JsonValue* v = json::member(obj, key);
    if (!v) return false;
    if (!v->IsArray() || v->Size() != count) {
        wrongShape(key, shape);
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        if (!(*v)[i].IsNumber()) {
            wrongShape(key, shape);
            return false;
        }
    }
    for (unsigned i = 0; i < count; ++i) out[i] = (*v)[i].GetFloat();
    return true;
}

// Clamps before the cast, as a float outside the byte's range has no defined conversion. Fractions
// are cut off, not rounded: 300 gives 255, -5 gives 0 and 127.9 gives 127.
unsigned char toByte(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f)); }

// The bytes are read only after success, so they need no initial value. An array of four numbers
// is a wrong shape here and gives the fallback; color4() takes both lengths.
Color3B color3(const JsonValue& obj, const char* key, const Color3B& fallback) {
    unsigned char c[3];
    return readColor3(obj, key, c) ? Color3B(c[0], c[1], c[2]) : fallback;
}

Color4B color4(const JsonValue& obj, const char* key, const Color4B& fallback) {
    unsigned char c[4];
    return readColor4(obj, key, c) ? Color4B(c[0], c[1], c[2], c[3]) : fallback;
}

// A missing or malformed rectangle comes back as a default Rect, so callers that must tell "not
// given" from "given" test json::has() first.
Rect rect(const JsonValue& obj, const char* key) {
    float r[4];
    return readRect(obj, key, r) ? Rect(r[0], r[1], r[2], r[3]) : Rect();
}

// "Textures": "Frame" names sprite frames of a loaded sheet; anything else names files.
ui::TextureResType resType(const JsonValue& obj) {
    // One answer covers all the pictures a widget names, so a button cannot mix frames and files.
    // The match is exact: "frame" in lower case means files.
    return json::optString(obj, "Textures", "File") == "Frame" ? ui::TextureResType::PLIST : ui::TextureResType::LOCAL;
}

// Unknown words count as the default: Left here, Top in vAlign().
TextHAlignment hAlign(const JsonValue& obj) {
    const std::string a = json::optString(obj, "HAlign", "Left");
    return a == "Center" ? TextHAlignment::CENTER : a == "Right" ? TextHAlignment::RIGHT : TextHAlignment::LEFT;
}

TextVAlignment vAlign(const JsonValue& obj) {
    const std::string a = json::optString(obj, "VAlign", "Top");
    return a == "Center" ? TextVAlignment::CENTER : a == "Bottom" ? TextVAlignment::BOTTOM : TextVAlignment::TOP;
}

// --- pictures and text

Node* buildSprite(const JsonValue& obj, BuildContext&) {
    // The first source given wins: "Frame", then "Image", then "Blank". A frame name that cannot
    // be found does not fall through to "Image"; it ends in the empty sprite below.
    Sprite* sprite = nullptr;
    const std::string frame = json::optString(obj, "Frame", "");
    const std::string image = json::optString(obj, "Image", "");
    float w = 0, h = 0;
    if (!frame.empty()) {
        sprite = Sprite::createWithSpriteFrameName(frame);
    } else if (!image.empty()) {
        sprite = Sprite::create(image);
    } else if (json::optBool(obj, "Blank", false) && readPair(obj, "Size", w, h)) {
        // The blank white texture stretched over a rectangle: a box the node's colour.
        sprite = Sprite::createWithTexture(TextureCache::getInstance().getWhiteTexture(), Rect(0, 0, w, h));
    }
    if (!sprite) sprite = Sprite::create();  // a missing picture leaves an empty sprite
    sprite->setFlippedX(json::optBool(obj, "FlipX", false));
    sprite->setFlippedY(json::optBool(obj, "FlipY", false));
    return sprite;
}

Node* buildScale9(const JsonValue& obj, BuildContext&) {
    // Without "CapInsets" the default rectangle is passed on. "Frame" wins over "Image", and when
    // the chosen one yields no sprite an empty one takes its place, so the layout still gets its
    // node.
    const Rect insets = rect(obj, "CapInsets");
    const std::string frame = json::optString(obj, "Frame", "");
    Scale9Sprite* sprite = !frame.empty() ? Scale9Sprite::createWithSpriteFrameName(frame, insets)
                                          : Scale9Sprite::create(json::optString(obj, "Image", ""), insets);
    return sprite ? sprite : Scale9Sprite::create();
}

// Shared by buildLabel() and buildText(), so both kinds read the same style members.
void applyTextStyle(Label& label, const JsonValue& obj) {
    label.setTextColor(color4(obj, "TextColor", Color4B::WHITE));
    label.setLineHeight(json::optFloat(obj, "LineHeight", 0.0f));
    const JsonValue& outline = json::optObject(obj, "Outline");
    // "Size" is what switches the outline on: an "Outline" holding only a colour changes nothing.
    if (json::has(outline, "Size")) {
        label.enableOutline(color4(outline, "Color", Color4B::BLACK), json::optInt(outline, "Size", 1));
    }
    const JsonValue& shadow = json::optObject(obj, "Shadow");
    // Unlike the outline, any member switches the shadow on. {"Color": [255, 0, 0]} gives a red
    // one at the default offset (2, -2), because readPair() leaves x and y alone when "Offset" is
    // missing.
    if (shadow.MemberCount() > 0) {
        float x = 2, y = -2;
        readPair(shadow, "Offset", x, y);
        label.enableShadow(color4(shadow, "Color", Color4B(0, 0, 0, 128)), Size(x, y));
    }
}

Node* buildLabel(const JsonValue& obj, BuildContext&) {
    float w = 0, h = 0;
    // The result is ignored on purpose: without "Dimensions" both stay 0 and a zero size is
    // passed.
    readPair(obj, "Dimensions", w, h);
    Label* label = Label::createWithTTF(json::optString(obj, "Text", ""), json::optString(obj, "Font", ""),
                                        json::optFloat(obj, "FontSize", 24.0f), Size(w, h), hAlign(obj), vAlign(obj));
    // The style below needs a label to work on, so a failed creation continues with an empty one.
    if (!label) label = Label::create();
    applyTextStyle(*label, obj);
    return label;
}

Node* buildParticle(const JsonValue& obj, BuildContext& context) {
    const std::string file = json::optString(obj, "File", "");
    ParticleSystem* system = file.empty() ? nullptr : ParticleSystem::create(file);
    // An empty file name and a failed load end alike: a warning that names the layout, and a plain
    // node in place of the system, so the caller never gets null from here.
    if (!system) {
        warn("%s: particle system \"%s\" could not be made; using a plain node", context.file.c_str(), file.c_str());
        return Node::create();
    }
    return system;
}

// --- widgets

void applyPanel(ui::Layout& panel, const JsonValue& obj) {
    // Also run for scroll, list and page views, so a new panel member reaches them too.
    unsigned char c[3];
    // "BackgroundOpacity" counts only together with a valid "BackgroundColor"; alone it is
    // ignored. The clamp comes before the narrowing cast, which would turn 300 into 44 instead of
    // 255.
    if (readColor3(obj, "BackgroundColor", c)) {
        panel.setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        panel.setBackGroundColor(Color3B(c[0], c[1], c[2]));
        panel.setBackGroundColorOpacity(
            static_cast<std::uint8_t>(std::clamp(json::optInt(obj, "BackgroundOpacity", 255), 0, 255)));
    }
    const std::string image = json::optString(obj, "BackgroundImage", "");
    if (!image.empty()) {
        panel.setBackGroundImage(image, resType(obj));
        // Cap insets say how the frame stretches: a panel that has them is drawn as a nine-slice
        // of its own size unless "Scale9" says otherwise.
        const bool insets = json::has(obj, "CapInsets");
        if (insets) panel.setBackGroundImageCapInsets(rect(obj, "CapInsets"));
        // With "CapInsets" and no "Scale9" this passes true; "Scale9": false still wins, and with
        // neither member it passes false.
        panel.setBackGroundImageScale9Enabled(json::optBool(obj, "Scale9", insets));
    }
    // Set on every call, so a view that goes through here has its clipping and layout type
    // replaced by these defaults when the file names neither.
    panel.setClippingEnabled(json::optBool(obj, "Clipping", false));
    const std::string type = json::optString(obj, "LayoutType", "Absolute");
    panel.setLayoutType(type == "Vertical"     ? ui::Layout::Type::VERTICAL
                        : type == "Horizontal" ? ui::Layout::Type::HORIZONTAL
                                               : ui::Layout::Type::ABSOLUTE);
}

Node* buildPanel(const JsonValue& obj, BuildContext&) {
    ui::Layout* panel = ui::Layout::create();
    applyPanel(*panel, obj);
    return panel;
}

Node* buildButton(const JsonValue& obj, BuildContext&) {
    ui::Button* button = ui::Button::create();
    button->setScale9Enabled(json::optBool(obj, "Scale9", false));
    const ui::TextureResType type = resType(obj);
    // The normal picture is loaded even when its name is empty; the other two states only when
    // their member is there, which leaves the button's own handling of a state without a picture
    // in force.
    button->loadTextureNormal(json::optString(obj, "Normal", ""), type);
    if (json::has(obj, "Pressed")) button->loadTexturePressed(json::optString(obj, "Pressed", ""), type);
    if (json::has(obj, "Disabled")) button->loadTextureDisabled(json::optString(obj, "Disabled", ""), type);
    if (json::has(obj, "CapInsets")) button->setCapInsets(rect(obj, "CapInsets"));
    button->setPressedActionEnabled(json::optBool(obj, "PressedAction", true));
    button->setZoomScale(json::optFloat(obj, "PressedZoom", 0.1f));
    // Font members are passed on only when present, so the button's own defaults hold otherwise;
    // the colour is always set, white when missing.
    if (json::has(obj, "TitleFont")) button->setTitleFontName(json::optString(obj, "TitleFont", ""));
    if (json::has(obj, "TitleFontSize")) button->setTitleFontSize(json::optFloat(obj, "TitleFontSize", 24.0f));
    button->setTitleColor(color3(obj, "TitleColor", Color3B::WHITE));
    if (json::has(obj, "Title")) button->setTitleText(json::optString(obj, "Title", ""));
    return button;
}

Node* buildText(const JsonValue& obj, BuildContext&) {
    ui::Text* text = ui::Text::create(json::optString(obj, "Text", ""), json::optString(obj, "Font", ""),
                                      json::optFloat(obj, "FontSize", 24.0f));
    if (!text) text = ui::Text::create();
    float w = 0, h = 0;
    // The area is set only for a valid pair; otherwise the text keeps the size behaviour it was
    // created with.
    if (readPair(obj, "AreaSize", w, h)) text->setTextAreaSize(Size(w, h));
    // The widget takes its alignments as ints, so these casts tie it to the numeric values of
    // TextHAlignment and TextVAlignment: reordering either enum changes what is passed here.
    text->setTextHorizontalAlignment(static_cast<int>(hAlign(obj)));
    text->setTextVerticalAlignment(static_cast<int>(vAlign(obj)));
    // Outline, shadow and colour go to the label inside the widget, since applyTextStyle() knows
    // only Label.
    if (Label* label = text->getVirtualRenderer()) applyTextStyle(*label, obj);
    return text;
}

Node* buildImage(const JsonValue& obj, BuildContext&) {
    ui::ImageView* image = ui::ImageView::create();
    image->setScale9Enabled(json::optBool(obj, "Scale9", false));
    const std::string frame = json::optString(obj, "Frame", "");
    // "Frame" always means a sprite frame, whatever "Textures" says; "Textures" decides only how
    // "Image" is looked up.
    if (!frame.empty()) {
        image->loadTexture(frame, ui::TextureResType::PLIST);
    } else {
        image->loadTexture(json::optString(obj, "Image", ""), resType(obj));
    }
    if (json::has(obj, "CapInsets")) image->setCapInsets(rect(obj, "CapInsets"));
    return image;
}

// Panel members go in first and the scroll members after them, for scroll views and list views
// alike. An unknown "Direction" counts as Vertical.
void applyScroll(ui::ScrollView& view, const JsonValue& obj) {
    applyPanel(view, obj);
    const std::string direction = json::optString(obj, "Direction", "Vertical");
    view.setDirection(direction == "Horizontal" ? ui::ScrollView::Direction::HORIZONTAL
                      : direction == "Both"     ? ui::ScrollView::Direction::BOTH
                      : direction == "None"     ? ui::ScrollView::Direction::NONE
                                                : ui::ScrollView::Direction::VERTICAL);
    float w = 0, h = 0;
    if (readPair(obj, "InnerSize", w, h)) view.setInnerContainerSize(Size(w, h));
    view.setInertiaScrollEnabled(json::optBool(obj, "Inertia", true));
    // The bar members are read from the nested object. "Enabled" is always applied, true by
    // default; the others only when present, so the defaults written beside them serve just for a
    // member that is there but cannot be read.
    const JsonValue& bar = json::optObject(obj, "ScrollBar");
    view.setScrollBarEnabled(json::optBool(bar, "Enabled", true));
    if (json::has(bar, "Color")) view.setScrollBarColor(color3(bar, "Color", Color3B::WHITE));
    if (json::has(bar, "Opacity"))
        view.setScrollBarOpacity(static_cast<std::uint8_t>(std::clamp(json::optInt(bar, "Opacity", 100), 0, 255)));
    if (json::has(bar, "Width")) view.setScrollBarWidth(json::optFloat(bar, "Width", 4.0f));
    if (json::has(bar, "AutoHide")) view.setScrollBarAutoHideEnabled(json::optBool(bar, "AutoHide", true));
}

Node* buildScrollView(const JsonValue& obj, BuildContext&) {
    ui::ScrollView* view = ui::ScrollView::create();
    applyScroll(*view, obj);
    return view;
}

Node* buildListView(const JsonValue& obj, BuildContext&) {
    ui::ListView* view = ui::ListView::create();
    applyScroll(*view, obj);
    view->setItemsMargin(json::optFloat(obj, "ItemsMargin", 0.0f));
    const std::string gravity = json::optString(obj, "Gravity", "");
    const struct {
        const char* name;
        ui::ListView::Gravity gravity;
    } GRAVITIES[] = {
        {"Left", ui::ListView::Gravity::LEFT},
        {"Right", ui::ListView::Gravity::RIGHT},
        {"CenterHorizontal", ui::ListView::Gravity::CENTER_HORIZONTAL},
        {"Top", ui::ListView::Gravity::TOP},
        {"Bottom", ui::ListView::Gravity::BOTTOM},
        {"CenterVertical", ui::ListView::Gravity::CENTER_VERTICAL},
    };
    // A missing or unknown name matches no row, and the list keeps the gravity it was created
    // with.
    for (const auto& g : GRAVITIES) {
        if (gravity == g.name) view->setGravity(g.gravity);
    }
    return view;
}

Node* buildPageView(const JsonValue& obj, BuildContext&) {
    ui::PageView* view = ui::PageView::create();
    // Takes the panel members only: "Direction", "InnerSize" and "ScrollBar" have no effect on a
    // page view.
    applyPanel(*view, obj);
    return view;
}

Node* buildSlider(const JsonValue& obj, BuildContext&) {
    ui::Slider* slider = ui::Slider::create();
    const ui::TextureResType type = resType(obj);
    if (json::has(obj, "Bar")) slider->loadBarTexture(json::optString(obj, "Bar", ""), type);
    if (json::has(obj, "Progress")) slider->loadProgressBarTexture(json::optString(obj, "Progress", ""), type);
    if (json::has(obj, "Ball")) slider->loadSlidBallTextureNormal(json::optString(obj, "Ball", ""), type);
    if (json::has(obj, "BallPressed"))
        slider->loadSlidBallTexturePressed(json::optString(obj, "BallPressed", ""), type);
    if (json::has(obj, "BallDisabled"))
        slider->loadSlidBallTextureDisabled(json::optString(obj, "BallDisabled", ""), type);
    if (json::has(obj, "CapInsets")) slider->setCapInsets(rect(obj, "CapInsets"));
    // The maximum goes in before the position, so that a "Percent" of 150 with a "MaxPercent" of
    // 200 is set against the range it was written for.
    slider->setMaxPercent(json::optInt(obj, "MaxPercent", 100));
    slider->setPercent(json::optInt(obj, "Percent", 0));
    return slider;
}

Node* buildCheckBox(const JsonValue& obj, BuildContext&) {
    ui::CheckBox* box = ui::CheckBox::create();
    const ui::TextureResType type = resType(obj);
    // Each picture is loaded only when its member is there, so a box may name just the states it
    // uses.
    if (json::has(obj, "Background")) box->loadTextureBackGround(json::optString(obj, "Background", ""), type);
    if (json::has(obj, "BackgroundSelected"))
        box->loadTextureBackGroundSelected(json::optString(obj, "BackgroundSelected", ""), type);
    if (json::has(obj, "Cross")) box->loadTextureFrontCross(json::optString(obj, "Cross", ""), type);
    if (json::has(obj, "BackgroundDisabled"))
        box->loadTextureBackGroundDisabled(json::optString(obj, "BackgroundDisabled", ""), type);
    if (json::has(obj, "CrossDisabled"))
        box->loadTextureFrontCrossDisabled(json::optString(obj, "CrossDisabled", ""), type);
    box->setSelected(json::optBool(obj, "Selected", false));
    return box;
}

Node* buildEditBox(const JsonValue& obj, BuildContext&) {
    float w = 0, h = 0;
    readPair(obj, "Size", w, h);
    const std::string background = json::optString(obj, "Background", "");
    // "Background" is read as a file and not through resType(), so "Textures" does not matter
    // here. Without it the box is created with a null sprite.
    Scale9Sprite* sprite = background.empty() ? nullptr : Scale9Sprite::create(background, rect(obj, "CapInsets"));
    ui::EditBox* box = ui::EditBox::create(Size(w, h), sprite);
    const std::string font = json::optString(obj, "Font", "");
    const float size = json::optFloat(obj, "FontSize", 24.0f);
    // The text and the placeholder share font and size; only their colours can differ.
    box->setFont(font, size);
    box->setPlaceholderFont(font, size);
    box->setFontColor(color4(obj, "FontColor", Color4B::WHITE));
    box->setPlaceholderFontColor(color4(obj, "PlaceholderColor", Color4B(160, 160, 160, 255)));
    box->setPlaceHolder(json::optString(obj, "Placeholder", ""));
    box->setMaxLength(json::optInt(obj, "MaxLength", 0));
    // Any word other than "SingleLine" selects ANY, misspellings included; a missing member means
    // a single line.
    if (json::optString(obj, "InputMode", "SingleLine") == "SingleLine") {
        box->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
    } else {
        box->setInputMode(ui::EditBox::InputMode::ANY);
    }
    // The text goes in last, after the length limit and the input mode are set.
    box->setText(json::optString(obj, "Text", ""));
    return box;
}

// --- plain nodes and layers

Node* buildNode(const JsonValue&, BuildContext&) { return Node::create(); }

Node* buildLayer(const JsonValue&, BuildContext&) { return Layer::create(); }

Node* buildColorLayer(const JsonValue& obj, BuildContext&) {
    float w = 0, h = 0;
    // Without a valid "Size" the layer covers the window as it is at build time; the numbers are
    // copied and do not follow a later resize.
    if (!readPair(obj, "Size", w, h)) {
        const Size size = Director::getInstance().getWinSize();
        w = size.width;
        h = size.height;
    }
    // The alpha is fixed at 255, and a fourth number in "Color" makes it a wrong shape, which
    // gives white.
    return LayerColor::create(Color4B(color3(obj, "Color", Color3B::WHITE), 255), w, h);
}

Node* buildNestedLayout(const JsonValue& obj, BuildContext& context) {
    // Hands on the same context, so the nested file is built with the state of the outer one.
    return buildNestedFile(json::optString(obj, "File", ""), context);
}

// Pairs the name used in layout files with its builder. All builders share this signature so that
// one table can hold them, which is why many ignore the context.
struct Kind {
    const char* name;
    Node* (*build)(const JsonValue& obj, BuildContext& context);
};

// A new kind needs a builder above and a row here; buildKind() looks nowhere else. Names must be
// unique, because the first match wins.
const Kind KINDS[] = {
    {"Node", &buildNode},
    {"Layer", &buildLayer},
    {"ColorLayer", &buildColorLayer},
    {"Layout", &buildNestedLayout},
    {"Sprite", &buildSprite},
    {"Scale9Sprite", &buildScale9},
    {"Label", &buildLabel},
    {"Particle", &buildParticle},
    {"Panel", &buildPanel},
    {"Button", &buildButton},
    {"Text", &buildText},
    {"Image", &buildImage},
    {"ScrollView", &buildScrollView},
    {"ListView", &buildListView},
    {"PageView", &buildPageView},
    {"Slider", &buildSlider},
    {"CheckBox", &buildCheckBox},
    {"EditBox", &buildEditBox},
};

}  // namespace

bool readPair(const JsonValue& obj, const char* key, float& x, float& y) {
    float v[2];
    // Goes through a local array, so x and y change together or not at all; callers rely on this
    // to keep their defaults.
    if (!readNumbers(obj, key, v, 2, "a pair of numbers [x, y]")) return false;
    x = v[0];
    y = v[1];
    return true;
}

bool readColor3(const JsonValue& obj, const char* key, unsigned char out[3]) {
    float v[3];
    if (!readNumbers(obj, key, v, 3, "a colour [r, g, b]")) return false;
    for (int i = 0; i < 3; ++i) out[i] = toByte(v[i]);
    return true;
}

bool readColor4(const JsonValue& obj, const char* key, unsigned char out[4]) {
    // [r, g, b] is opaque; [r, g, b, a] has its own alpha.
    const JsonValue* v = json::member(obj, key);
    // A length of three is settled here, so a bad element is reported once, as an [r, g, b]
    // colour. Every other length goes on to the check for four: [255, 0, 0] gives 255, 0, 0, 255,
    // while [255, 0] fails with a warning.
    if (v && v->IsArray() && v->Size() == 3) {
        if (!readColor3(obj, key, out)) return false;
        out[3] = 255;
        return true;
    }
    float c[4];
    if (!readNumbers(obj, key, c, 4, "a colour [r, g, b] or [r, g, b, a]")) return false;
    for (int i = 0; i < 4; ++i) out[i] = toByte(c[i]);
    return true;
}

bool readRect(const JsonValue& obj, const char* key, float out[4]) {
    return readNumbers(obj, key, out, 4, "a rectangle [x, y, width, height]");
}

// Lists picture files without building anything. A maxDepth of 0 takes this node but not its
// children, and a negative one stops, which bounds the recursion. Names may repeat in files, since
// duplicates are not removed.
void collectPictureFiles(const JsonValue& obj, int maxDepth, std::vector<std::string>& files) {
    if (!obj.IsObject() || maxDepth < 0) return;
    // With "Textures" set to "Frame" the strings name frames, so the node's own members are
    // skipped; its children are still visited, each judged by its own "Textures".
    if (resType(obj) == ui::TextureResType::LOCAL) {
        for (const auto& member : obj.GetObject()) {
            if (!member.value.IsString()) continue;
            // Goes by the value's ending and not by the member's name, so a new picture member
            // needs no change here. The length is passed so that a string with an embedded zero is
            // copied whole.
            const std::string value(member.value.GetString(), member.value.GetStringLength());
            const std::size_t dot = value.rfind('.');
            std::string suffix = dot == std::string::npos ? std::string() : value.substr(dot + 1);
            // Only the copied suffix is lowered: "Hero.PNG" matches as "png" and is listed as
            // "Hero.PNG". The cast to unsigned char is needed because tolower() is undefined for
            // negative values other than EOF.
            for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (suffix == "png" || suffix == "jpg" || suffix == "jpeg") files.push_back(value);
        }
    }
    for (const JsonValue& child : json::optArray(obj, "Children")) collectPictureFiles(child, maxDepth - 1, files);
}

Node* buildKind(const std::string& kind, const JsonValue& obj, BuildContext& context) {
    // Sheets a node names are loaded before its pictures are looked up.
    for (const JsonValue& sheet : json::optArray(obj, "Sheets")) {
        // Entries that are not strings are passed over. This runs before the kind is looked up, so
        // the sheets are loaded even for an unknown kind.
        if (sheet.IsString()) SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.GetString());
    }
    for (const Kind& k : KINDS) {
        // Names match exactly, case included. An unknown kind falls through to null, which the
        // caller has to handle.
        if (kind == k.name) return k.build(obj, context);
    }
    return nullptr;
}

// For flags common to all widgets, kept apart from the builders. Nodes that are not widgets are
// left alone, and only members that are present are applied, so what the widget or its builder set
// stands otherwise.
void applyWidgetFlags(Node& node, const JsonValue& obj) {
    auto* widget = dynamic_cast<ui::Widget*>(&node);
    if (!widget) return;
    if (json::has(obj, "Enabled")) widget->setEnabled(json::optBool(obj, "Enabled", true));
    if (json::has(obj, "TouchEnabled")) widget->setTouchEnabled(json::optBool(obj, "TouchEnabled", false));
    if (json::has(obj, "Swallow")) widget->setSwallowTouches(json::optBool(obj, "Swallow", true));
}

}  // namespace layout
}  // namespace engine
