// The checker's pictures proved side by side say of each file what loading it thoroughly says:
// the sound ones proved (and cached undecoded at their size), the rest loaded for their reason.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/render/ImageData.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TempDir.h"
#include "tools/checker/PictureChecks.h"

namespace {

std::vector<std::string> picturesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".png" || extension == ".jpg")) files.push_back(entry.path());
    }
    return files;
}

}  // namespace

TEST(PictureChecks, SayOfEveryPictureWhatThoroughLoadingSays) {
    engine::ImageData::setThoroughLoading(true);
    int proved = 0;
    int refused = 0;
    // Sound and broken pictures of every kind, and the hostile ones: a header that lies about
    // its size, image data short of the header, cut inside a chunk, longer than the header.
    for (const std::string& folder : {std::string(LQ_FIXTURES_DIR) + "/pictures", std::string(LQ_HOSTILE_FIXTURES_DIR)}) {
        checker::PictureChecks checks;
        checks.startProving({folder});
        // Asked for while the proofs go on, and then cached once they are all done.
        const std::vector<std::string> files = picturesUnder(folder);
        std::vector<std::string> expected(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::createWithImageFile(files[i], &expected[i]));
            EXPECT_EQ(checks.problemOf(files[i]), expected[i]) << files[i];
        }
        checks.cacheProved(true);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string& file = files[i];
            SCOPED_TRACE(file);
            engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::createWithImageFile(file));
            engine::Texture2D* cached = engine::TextureCache::getInstance().getTextureForKey(file);
            EXPECT_FALSE(cached && !texture);  // nothing refused is cached
            if (cached && texture) {
                EXPECT_EQ(cached->getPixelsWide(), texture->getPixelsWide());
                EXPECT_EQ(cached->getPixelsHigh(), texture->getPixelsHigh());
                ++proved;
            }
            refused += expected[i].empty() ? 0 : 1;
        }
    }
    engine::ImageData::setThoroughLoading(false);
    engine::TextureCache::getInstance().removeAllTextures();
    EXPECT_GE(proved, 3);
    EXPECT_GE(refused, 8);
}

TEST(PictureChecks, FollowNoLink) {
    lqtest::TempDir dir;
    const std::string target = std::string(LQ_FIXTURES_DIR) + "/pictures/rgba_8x8.png";
    ASSERT_EQ(symlink(target.c_str(), dir.file("linked.png").c_str()), 0);
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    const std::size_t before = cache.getTextureCount();
    checker::PictureChecks checks;
    checks.startProving({dir.path()});
    checks.cacheProved(true);
    EXPECT_EQ(cache.getTextureCount(), before);
    EXPECT_EQ(checks.problemOf(dir.file("linked.png")), "");  // loaded when asked for, as the lookup allowed it
}
