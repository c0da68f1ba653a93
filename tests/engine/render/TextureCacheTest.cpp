// The texture cache: one picture per path, dropping by key, missing files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderStage.h"

using namespace engine;
using lqtest::near;
using lqtest::RenderStage;

TEST(TextureCache, CachesByFullPathAndDropsByKey) {
    RenderStage s;
    TextureCache& cache = TextureCache::getInstance();
    s.writePicture("a.png", 8, 4, [](int, int) { return lqtest::RED; });
    Texture2D* first = cache.addImage("a.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getPixelsWide(), 8);
    EXPECT_EQ(first->getPixelsHigh(), 4);
    // Compares pointers: a second request has to give the same object and not an equal picture
    // decoded again.
    EXPECT_EQ(cache.addImage("a.png"), first);
    EXPECT_EQ(cache.addImage(s.dir + "a.png"), first);  // the name and the full path are one key
    EXPECT_EQ(cache.getTextureForKey("a.png"), first);

    // A sprite made before the drop keeps its picture and still draws it.
    Sprite* sprite = Sprite::create("a.png");
    sprite->setPosition(32, 32);
    s.stage.add(sprite);
    // Taken as a starting value because the cache is shared and may hold other textures, so only
    // the difference of one is certain.
    const std::size_t count = cache.getTextureCount();
    cache.removeTextureForKey("a.png");
    EXPECT_EQ(cache.getTextureCount(), count - 1);
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    s.draw();
    EXPECT_TRUE(near(s.at(32, 32), lqtest::RED));

    // After the drop the file is read again: a changed picture shows.
    s.writePicture("a.png", 8, 4, [](int, int) { return lqtest::BLUE; });
    Texture2D* second = cache.addImage("a.png");
    ASSERT_TRUE(second);
    // The sprite still holds the old texture, so its address cannot have been used again and the
    // comparison is sound. Both textures now exist side by side under one file name.
    EXPECT_NE(second, sprite->getTexture());
    Sprite* fresh = Sprite::create("a.png");
    fresh->setPosition(10, 10);
    s.stage.add(fresh);
    s.draw();
    EXPECT_TRUE(near(s.at(10, 10), lqtest::BLUE));
    EXPECT_TRUE(near(s.at(32, 32), lqtest::RED));
}

TEST(TextureCache, MissingOrBrokenPictureWarnsAndLeavesAnEmptySprite) {
    RenderStage s;
    FileUtils::writeStringToFile("not a picture", s.dir + "broken.png");
    // One file does not exist, the other exists but cannot be decoded. Both have to end in the
    // same way: a null texture and a warning that names the file.
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        s.warnings.clear();
        EXPECT_EQ(TextureCache::getInstance().addImage(name), nullptr);
        EXPECT_TRUE(s.warned(name));
        Sprite* sprite = Sprite::create(name);
        ASSERT_TRUE(sprite);  // the game goes on with an empty node
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
        s.stage.add(sprite);
    }
    s.draw();
    // Both empty sprites are on the stage by now, so this also shows that drawing copes with
    // sprites that have no texture.
    EXPECT_TRUE(near(s.at(32, 32), lqtest::BLACK));
}

TEST(TextureCache, PreloadingDecodesSideBySideAndLeavesTheBrokenToAddImage) {
    RenderStage s;
    TextureCache& cache = TextureCache::getInstance();
    std::vector<std::string> names;
    for (int i = 0; i < 9; ++i) {
        // Shade and width both depend on i (0 to 160 and 5 to 13), so pictures that were mixed up
        // while loading would be noticed below. The largest shade, 20 · 8 = 160, still fits into a
        // byte.
        const auto shade = static_cast<std::uint8_t>(20 * i);
        names.push_back(s.writePicture("p" + std::to_string(i) + ".png", 5 + i, 3,
                                       [shade](int, int) { return Color4B(shade, 0, 0, 255); }));
    }
    FileUtils::writeStringToFile("not a picture", s.dir + "broken.png");
    names.push_back("broken.png");
    names.push_back("missing.png");
    names.push_back("p0.png");   // twice: decoded once
    cache.preloadImages(names);
    // front() is reached only when the check fails, which is when there is at least one warning to
    // show.
    EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();   // quiet: addImage says what is wrong
    for (int i = 0; i < 9; ++i) {
        // Looked up before addImage is called, since addImage would load a missing picture itself
        // and hide that preloading had not.
        Texture2D* texture = cache.getTextureForKey("p" + std::to_string(i) + ".png");
        ASSERT_TRUE(texture) << i;
        EXPECT_EQ(texture->getPixelsWide(), 5 + i);
        EXPECT_EQ(cache.addImage("p" + std::to_string(i) + ".png"), texture);
        // Reads the first pixel straight from memory. Its first byte has to be the red channel, so
        // the byte order of the surface is checked along with the shade.
        const auto* pixel = static_cast<const std::uint8_t*>(texture->getSurface()->pixels);
        EXPECT_EQ(pixel[0], 20 * i);
    }
    // A failed preload must leave no entry behind, or addImage would have no reason to try the
    // file again and warn.
    EXPECT_FALSE(cache.hasTexture("broken.png"));
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_TRUE(s.warned("broken.png"));
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_TRUE(s.warned("missing.png"));
}

TEST(TextureCache, TexturesOutliveTheirRenderer) {
    // Pictures load before any renderer exists and survive the one that drew them.
    RenderStage s;
    Texture2D* white = TextureCache::getInstance().getWhiteTexture();
    Sprite* box = Sprite::createWithTexture(white, Rect(0, 0, 10, 10));
    box->setPosition(32, 32);
    s.stage.add(box);
    s.draw();
    EXPECT_TRUE(near(s.at(32, 32), lqtest::WHITE));
    // The stage owns the renderer and the director gets a plain pointer, so the new one has to be
    // handed over before the next draw.
    s.renderer = SdlRenderer::createHeadless(64, 64);
    Director::getInstance().setRenderer(s.renderer.get());
    // The same texture object now has to draw with a renderer it was never used with.
    s.draw();
    EXPECT_TRUE(near(s.at(32, 32), lqtest::WHITE));
}
