// Sound lengths read from WAV and Ogg Vorbis headers.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SoundInfo.h"
#include "tests/fixtures/audio/SoundFixtures.h"

using namespace lqtest;

namespace {

// Checks the length in seconds worked out from the bytes of WAV and Ogg files that the fixtures
// build in memory; a negative result means the length is unknown. This helper fills in a plain WAV
// shape. A test may then bend one field, such as the declared size, before makeWav turns the shape
// into bytes. The Ogg cases damage finished bytes instead.
WavShape wav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t bytes) {
    WavShape shape;
    shape.sampleRate = rate;
    shape.channels = channels;
    shape.bits = bits;
    shape.dataBytes = bytes;
    return shape;
}

}  // namespace

// The length is the data bytes divided by rate × channels × bytes per sample: 44.1 kHz stereo
// 16-bit takes 176400 bytes a second, so 529200 bytes last 3 s.
TEST(SoundInfo, WavLengthComesFromTheDataItHolds) {
    WavShape listFirst = wav(8000, 1, 8, 4000);
    listFirst.extraChunkFirst = true;
    WavShape truncated = wav(8000, 1, 8, 2000);
    // The header promises 8000 bytes but only 2000 follow. What is there counts, so the result is
    // 2000 / 8000 = 0.25 s and not 1 s.
    truncated.declaredBytes = 8000;
    WavShape streaming = wav(8000, 1, 8, 800);
    streaming.declaredBytes = 0xFFFFFFFF;
    WavShape noFormat = wav(8000, 1, 8, 800);
    // Without the format there is no byte rate to divide by, so the length is unknown. An empty
    // data chunk is different: its length is known and is 0.
    noFormat.withFormat = false;

    struct Case {
        const char* what;
        std::string bytes;
        double seconds;
    };
    const Case cases[] = {
        {"8 kHz mono 8-bit", makeWav(wav(8000, 1, 8, 16000)), 2.0},
        {"44.1 kHz stereo 16-bit", makeWav(wav(44100, 2, 16, 44100 * 4 * 3)), 3.0},
        {"a padded chunk before fmt", makeWav(listFirst), 0.5},
        {"truncated: shorter than declared", makeWav(truncated), 0.25},
        {"size left open by a streaming writer", makeWav(streaming), 0.1},
        {"no data", makeWav(wav(8000, 1, 8, 0)), 0.0},
        {"no fmt chunk", makeWav(noFormat), -1.0},
        {"RIFF header only", std::string("RIFF\4\0\0\0WAVE", 12), -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(engine::soundDurationFromBytes(c.bytes), c.seconds, 1e-9);
    }
}

TEST(SoundInfo, OggLengthIsTheLastGranuleOverTheSampleRate) {
    std::string badMagic = makeOgg(44100, 441000);
    // The first page has a 27-byte header and one segment entry, then the packet's type byte at
    // 28, so the name starts at 29.
    badMagic[29] = 'X';  // "vorbis" → "Xorbis"
    std::string cutShort = makeOgg(44100, 441000);
    cutShort.resize(cutShort.size() - 5);  // the last page no longer fits: the one before counts

    struct Case {
        const char* what;
        std::string bytes;
        double seconds;
    };
    // A page on which no packet ends carries no usable position, so the one before it decides:
    // 96000 / 48000 = 2 s. With the last page cut, the earlier 220500 gives 5 s. A rate of 0 must
    // not be divided by.
    const Case cases[] = {
        {"10 s at 44.1 kHz", makeOgg(44100, 441000), 10.0},
        {"61 s at 8 kHz", makeOgg(8000, 488000), 61.0},
        {"a last page on which no packet ends", makeOgg(48000, 96000, true), 2.0},
        {"a last page cut short", cutShort, 220500.0 / 44100},
        {"not a Vorbis stream", badMagic, -1.0},
        {"a sample rate of 0", makeOgg(0, 1000), -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(engine::soundDurationFromBytes(c.bytes), c.seconds, 1e-9);
    }
}

TEST(SoundInfo, UnknownOrTinyInputIsUnknownNotACrash) {
    const std::string inputs[] = {"", "RIFF", "OggS", std::string(100, '\0'), "ID3\3\0\0\0\0\0\0 some mp3"};
    for (const std::string& input : inputs) EXPECT_LT(engine::soundDurationFromBytes(input), 0.0);
    for (std::size_t n = 0; n < 64; ++n) {
        // Every prefix of a valid file reads as something or as unknown, within bounds.
        const std::string ogg = makeOgg(44100, 441000).substr(0, n);
        const std::string wavBytes = makeSilentWav(0.001).substr(0, n);
        // The results are ignored on purpose, as a prefix may give a length or not; what counts is
        // that the reader copes with every cut from 0 to 63 bytes.
        engine::soundDurationFromBytes(ogg);
        engine::soundDurationFromBytes(wavBytes);
    }
    EXPECT_LT(engine::soundDurationOfFile("/nonexistent/lq/file.wav"), 0.0);
}
