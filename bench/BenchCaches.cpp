/*
 * Empties the autorelease pool first and then the four engine caches one after the other, so that
 * the next benchmark run has to fill them again.
 */
#include "BenchCaches.h"

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace bench {

void forgetCachedContent() {
    engine::AutoreleasePool::getInstance().clear();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::LayoutReader::purgeCache();
    engine::FileUtils::getInstance().purgeCachedEntries();
}

}  // namespace bench
