// The save archive: round trips, passwords, entry fields, and damaged archives that must give
// nothing back, quietly and without a large allocation.
#include "game/save/SaveArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "game/save/ZipCipher.h"
#include "tests/game/save/ZipTestSupport.h"

namespace {

const std::string KEY = "Rq0jXx4ZfF2iWh3JaXs3";
// Contains multi-byte text and line breaks, which must survive unchanged. It must stay longer than
// 100 bytes, because one of the damaged headers declares 100 as a size smaller than the content.
const std::string PLIST =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
    "\t<key>PlayingChapter</key>\n\t<integer>3</integer>\n\t<key>Memo</key>\n\t<string>鍵は時計の裏</string>\n"
    "</dict>\n</plist>\n";

// A failure to pack is reported but does not stop the caller, which then goes on with whatever
// createZip left in the archive.
std::string pack(const std::string& content, const std::string& password, const std::string& name = "save001.plist") {
    std::string archive;
    EXPECT_TRUE(SaveArchive::createZip({{name, content}}, password, archive));
    return archive;
}

// Reads from memory, so the tests can cut or alter an archive without going through a file. The
// last argument is the entry's name, which must match the one given to pack.
bool unpack(const std::string& archive, const std::string& password, std::string& bytes,
            const std::string& name = "save001.plist") {
    return SaveArchive::readEntry(archive.data(), archive.size(), name, password, bytes);
}

// A folder of its own under the system's temporary folder, removed afterwards.
class SaveArchiveFiles : public ::testing::Test {
protected:
    // mkdtemp writes the real name over the X's, so the pattern has to be a writable array. _dir
    // is set only once that has succeeded, because TearDown also runs after a failed SetUp and
    // deletes whatever _dir names.
    void SetUp() override {
        char pattern[] = "/tmp/lq-archive-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        ASSERT_TRUE(engine::FileUtils::createDirectory(_dir + "/save"));
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    std::string path(const std::string& name) const { return _dir + "/" + name; }
    std::string _dir;
};

}  // namespace

TEST(SaveArchive, RoundTripGivesTheIdenticalBytes) {
    // Includes the NUL byte, so a reader or writer that took the content for a C string would cut
    // it at the very start.
    std::string everyByte;
    for (int i = 0; i < 256; ++i) everyByte += static_cast<char>(i);
    const struct Case {
        const char* what;
        std::string password;
        std::string content;
    } cases[] = {
        {"plist under the key", KEY, PLIST},
        {"plist without password", "", PLIST},
        {"empty file", KEY, ""},
        {"every byte value, CR LF kept", KEY, everyByte + "\r\n\r\n"},
        {"exactly the size cap", KEY, std::string(SaveArchive::ENTRY_BYTES_MAX, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = pack(c.content, c.password);
        // Filled beforehand to show that a read replaces the old content. With the empty file, a
        // reader that only appended would leave "stale" behind.
        std::string bytes = "stale";
        EXPECT_TRUE(unpack(archive, c.password, bytes));
        EXPECT_EQ(bytes, c.content);
        EXPECT_EQ(SaveArchive::listEntries(archive.data(), archive.size()), std::vector<std::string>{"save001.plist"});
    }
}

TEST(SaveArchive, EntryHeadersAreAsOtherToolsExpect) {
    const std::time_t before = std::time(nullptr);
    const std::string archive = pack(PLIST, KEY);
    const std::time_t after = std::time(nullptr);
    const std::size_t lh = ziptest::localHeader(archive);
    const std::size_t cd = ziptest::centralHeader(archive);
    // Fatal, as the header fields below are read at offsets from these two positions.
    ASSERT_EQ(lh, 0u);
    ASSERT_NE(cd, std::string::npos);

    // Deflated, encrypted, no data descriptor; both headers agree.
    EXPECT_EQ(ziptest::get16(archive, lh + ziptest::LOCAL_METHOD), 8u);
    // The mask keeps bit 0, encrypted, and bit 3, data descriptor. The result 1 means the first is
    // set and the second clear, so the CRC and sizes stand in the local header itself and not
    // behind the data.
    EXPECT_EQ(ziptest::get16(archive, lh + ziptest::LOCAL_FLAG) & 0x9u, 0x1u);
    EXPECT_EQ(ziptest::get16(archive, cd + ziptest::CENTRAL_FLAG) & 0x9u, 0x1u);
    // Taken over the plain content: a zip entry's CRC is made before compression and encryption.
    const std::uint32_t crc = crc32(0L, reinterpret_cast<const Bytef*>(PLIST.data()), static_cast<uInt>(PLIST.size()));
    EXPECT_EQ(ziptest::get32(archive, lh + ziptest::LOCAL_CRC), crc);
    EXPECT_EQ(ziptest::get32(archive, cd + ziptest::CENTRAL_CRC), crc);

    // The encryption header ends with the CRC's high byte.
    std::uint8_t header[ZipCipher::HEADER_SIZE];
    // Works on a copy, so the archive stays as it was written. The twelve bytes of the header
    // stand at the start of the entry's data, ahead of the deflated stream.
    std::memcpy(header, archive.data() + ziptest::entryData(archive), sizeof header);
    EXPECT_TRUE(ZipCipher(KEY).decryptHeader(header, static_cast<std::uint8_t>(crc >> 24)));

    // The local time of writing, to the DOS format's two seconds.
    const std::uint32_t time = ziptest::get16(archive, lh + ziptest::LOCAL_TIME);
    const std::uint32_t date = ziptest::get16(archive, lh + ziptest::LOCAL_DATE);
    EXPECT_EQ(time, ziptest::get16(archive, cd + ziptest::CENTRAL_TIME));
    EXPECT_EQ(date, ziptest::get16(archive, cd + ziptest::CENTRAL_DATE));
    std::tm written{};
    // The DOS date packs years since 1980 in seven bits, the month in four and the day in five,
    // while tm counts years from 1900 and months from 0. So 0x5A21 gives 45 + 80 = 125, month 1 -
    // 1 = 0 and day 1.
    written.tm_year = static_cast<int>(date >> 9) + 80;
    written.tm_mon = static_cast<int>((date >> 5) & 15) - 1;
    written.tm_mday = static_cast<int>(date & 31);
    // Five bits of hours, six of minutes and five of seconds halved: 0x6D32 gives 13, 41 and 18 *
    // 2 = 36.
    written.tm_hour = static_cast<int>(time >> 11);
    written.tm_min = static_cast<int>((time >> 5) & 63);
    written.tm_sec = static_cast<int>(time & 31) * 2;
    // Lets mktime work out whether summer time applies; a fixed 0 would put the stamp an hour off
    // during it.
    written.tm_isdst = -1;
    const std::time_t stamp = std::mktime(&written);
    // The halved seconds round down, so an entry written at second 37 reads back as 36 and may lie
    // just before the start. It can't lie after the end, so that bound needs no slack.
    EXPECT_GE(stamp, before - 2);
    EXPECT_LE(stamp, after);
}

TEST(SaveArchive, EmptyPasswordWritesAnUnencryptedEntryThatAnyPasswordReads) {
    const std::string archive = pack(PLIST, "");
    EXPECT_EQ(ziptest::get16(archive, ziptest::localHeader(archive) + ziptest::LOCAL_FLAG) & 1u, 0u);
    EXPECT_EQ(ziptest::get16(archive, ziptest::centralHeader(archive) + ziptest::CENTRAL_FLAG) & 1u, 0u);
    std::string bytes;
    // The reader goes by the entry's flag, not by whether it was given a password, so the key is
    // simply ignored here.
    EXPECT_TRUE(unpack(archive, KEY, bytes));
    EXPECT_EQ(bytes, PLIST);
}

TEST(SaveArchive, WrongPasswordGivesNoData) {
    const std::string archive = pack(PLIST, KEY);
    // One wrong password in 256 passes the check byte; find one, so the CRC must catch it.
    std::string passesCheck;
    const std::uint32_t crc = ziptest::get32(archive, ziptest::localHeader(archive) + ziptest::LOCAL_CRC);
    // The check compares one byte, so about one candidate in 256 passes and 100000 tries are far
    // more than enough. Should none pass, the assertion after the loop stops the test rather than
    // let it go on without this case.
    for (int i = 0; passesCheck.empty() && i < 100000; ++i) {
        std::uint8_t header[ZipCipher::HEADER_SIZE];
        // Copied anew for each candidate, so that nothing decryptHeader does to the buffer carries
        // over to the next one.
        std::memcpy(header, archive.data() + ziptest::entryData(archive), sizeof header);
        const std::string candidate = "wrong" + std::to_string(i);
        // The cipher's state depends on the password and moves on with the bytes it handles, so
        // each candidate gets a cipher of its own.
        if (ZipCipher(candidate).decryptHeader(header, static_cast<std::uint8_t>(crc >> 24))) passesCheck = candidate;
    }
    ASSERT_FALSE(passesCheck.empty());

    // The first two are the key without its last character and the key with one more. The empty
    // password is refused too, as this entry is encrypted, and passesCheck gets beyond the header,
    // so only the checks on the data can stop it.
    for (const std::string& password : {std::string("Rq0jXx4ZfF2iWh3JaXs"), KEY + "3", std::string(""), passesCheck}) {
        SCOPED_TRACE(password);
        std::string bytes = "stale";
        EXPECT_FALSE(unpack(archive, password, bytes));
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(SaveArchive, EntriesAreFoundByTheirExactName) {
    std::string archive;
    ASSERT_TRUE(SaveArchive::createZip({{"save000.plist", "common"}, {"save001.plist", "slot"}}, KEY, archive));
    // The entries are listed in the order in which they were packed.
    EXPECT_EQ(SaveArchive::listEntries(archive.data(), archive.size()),
              (std::vector<std::string>{"save000.plist", "save001.plist"}));
    const struct Case {
        const char* name;
        bool found;
        const char* content;
    } cases[] = {
        {"save000.plist", true, "common"},
        {"save001.plist", true, "slot"},
        {"SAVE001.PLIST", false, ""},
        {"save001", false, ""},
        {"", false, ""},
        {"save002.plist", false, ""},
    };
    // Upper case, a missing extension and an empty name all fail. The empty name in particular
    // must not fall back to the first entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        EXPECT_EQ(unpack(archive, KEY, bytes, c.name), c.found);
        EXPECT_EQ(bytes, c.content);
    }
}

TEST(SaveArchive, NamesUpToTheBufferAreReadAndLongerOnesNeverMatch) {
    // 259 bytes fill the 260-byte name buffer but for its terminator.
    const std::string longest = std::string(SaveArchive::NAME_BUFFER_BYTES - 1 - 13, 'A') + "save001.plist";
    // The name is made of 260 - 1 - 13 = 246 letters "A" and the 13 characters of "save001.plist",
    // 259 bytes in all.
    const std::string archive = pack(PLIST, KEY, longest);
    std::string bytes;
    EXPECT_TRUE(unpack(archive, KEY, bytes, longest));
    EXPECT_EQ(bytes, PLIST);
    // One byte more than the buffer can hold, and so not found, although the stored name is its
    // tail. The next line asks for the stored name's own tail, which must not match either.
    EXPECT_FALSE(unpack(archive, KEY, bytes, "A" + longest));
    EXPECT_FALSE(unpack(archive, KEY, bytes, "save001.plist"));
}

TEST(SaveArchive, WriterRefusesWhatItsReaderWouldRefuse) {
    const struct Case {
        const char* what;
        SaveArchive::Entry entry;
    } cases[] = {
        {"above the size cap", {"save001.plist", std::string(SaveArchive::ENTRY_BYTES_MAX + 1, 'x')}},
        {"empty name", {"", PLIST}},
        {"name longer than the buffer", {std::string(SaveArchive::NAME_BUFFER_BYTES, 'n'), PLIST}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string archive;
        // False here means that at least one entry was left out, not that the archive is empty.
        // The refused entry comes first, which shows that the writer goes on after it.
        EXPECT_FALSE(SaveArchive::createZip({c.entry, {"save000.plist", "kept"}}, KEY, archive));
        // The other entry is still packed.
        std::string bytes;
        EXPECT_TRUE(unpack(archive, KEY, bytes, "save000.plist"));
        EXPECT_EQ(bytes, "kept");
    }
}

TEST(SaveArchive, EveryTruncationGivesNothing) {
    // Both forms are cut, because an unencrypted entry has no check byte and depends on the
    // remaining checks alone.
    for (const std::string& password : {KEY, std::string()}) {
        const std::string archive = pack(PLIST, password);
        for (std::size_t length = 0; length < archive.size(); ++length) {
            SCOPED_TRACE(length);
            std::string bytes;
            const std::string cut = archive.substr(0, length);
            // A cut inside the 22-byte end record may leave the data intact and readable (minizip
            // reads some of its last fields leniently); the content must then be whole.
            if (unpack(cut, password, bytes)) {
                // The end record takes up the last 22 bytes, as the archive has no comment. A cut
                // before that point loses the record altogether, so a successful read there would
                // be an error.
                EXPECT_GE(length, archive.size() - 22);
                EXPECT_EQ(bytes, PLIST);
            } else {
                EXPECT_TRUE(bytes.empty());
            }
        }
    }
}

TEST(SaveArchive, DamagedBytesAreNeverHandedOnAsGood) {
    // Whatever one byte's damage does, the reader gives the original bytes or nothing: fields no
    // check covers (times, attributes, version) may change, the content may not.
    for (const std::string& password : {KEY, std::string()}) {
        const std::string archive = pack(PLIST, password);
        for (std::size_t at = 0; at < archive.size(); ++at) {
            SCOPED_TRACE(at);
            std::string damaged = archive;
            // XOR with a value other than zero changes the byte whatever it was: the leading "P",
            // 0x50, becomes 0x0A. The damage is made on a fresh copy, so only one byte is wrong at
            // a time.
            damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
            std::string bytes;
            if (unpack(damaged, password, bytes)) {
                EXPECT_EQ(bytes, PLIST);
            } else {
                EXPECT_TRUE(bytes.empty());
            }
        }
    }
}

TEST(SaveArchive, InconsistentHeadersGiveNothingWithoutALargeAllocation) {
    // Each edit is a lambda without captures, as it has to convert to a plain function pointer;
    // PLIST is reachable because it is not a local. The CRC edit flips only bits below the high
    // byte, so an encrypted entry still passes its password check and has to be refused by the CRC
    // of the content.
    const struct Case {
        const char* what;
        void (*edit)(std::string& archive);
    } cases[] = {
        {"declares 4 GiB", [](std::string& a) { ziptest::patchDeclaredSize(a, 0xFFFFFFF0u); }},
        {"declares 2 GiB", [](std::string& a) { ziptest::patchDeclaredSize(a, 0x7FFFFFFFu); }},
        {"declares one byte above the cap",
         [](std::string& a) { ziptest::patchDeclaredSize(a, SaveArchive::ENTRY_BYTES_MAX + 1); }},
        {"declares fewer bytes than it holds", [](std::string& a) { ziptest::patchDeclaredSize(a, 100); }},
        {"declares more bytes than it holds",
         [](std::string& a) { ziptest::patchDeclaredSize(a, static_cast<std::uint32_t>(PLIST.size() + 1000)); }},
        {"declares no bytes", [](std::string& a) { ziptest::patchDeclaredSize(a, 0); }},
        {"wrong CRC, same high byte",
         [](std::string& a) { ziptest::patchCrc(a, ziptest::get32(a, ziptest::LOCAL_CRC) ^ 0x00FF00FFu); }},
        {"stored instead of deflated", [](std::string& a) { ziptest::patchMethod(a, 0); }},
        {"bzip2", [](std::string& a) { ziptest::patchMethod(a, 12); }},
        {"AES", [](std::string& a) { ziptest::patchMethod(a, 99); }},
        {"strong encryption flag",
         [](std::string& a) {
             // Bit 6 is added to the flags that are there, so the ordinary encryption bit keeps
             // its value. The local header starts at offset 0, hence the bare field offset, while
             // the central one has to be looked up first.
             ziptest::put16(a, ziptest::LOCAL_FLAG, ziptest::get16(a, ziptest::LOCAL_FLAG) | 0x40u);
             const std::size_t cd = ziptest::centralHeader(a) + ziptest::CENTRAL_FLAG;
             ziptest::put16(a, cd, ziptest::get16(a, cd) | 0x40u);
         }},
        {"all zero", [](std::string& a) { a.assign(a.size(), '\0'); }},
    };
    for (const std::string& password : {KEY, std::string()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (password.empty() ? ", plain" : ", encrypted"));
            std::string archive = pack(PLIST, password);
            c.edit(archive);
            std::string bytes = "stale";
            // Created after the archive has been packed and edited, so that the read is what gets
            // measured.
            ziptest::LargestAllocation largest;
            EXPECT_FALSE(unpack(archive, password, bytes));
            EXPECT_TRUE(bytes.empty());
            if (ziptest::LargestAllocation::isMeasured()) {
                // A reader that trusted the declared 2 or 4 GiB would ask for that much at once.
                // The limit of 256 KiB still leaves room for the case that declares only 1000
                // bytes too many.
                EXPECT_LT(largest.bytes(), 256u * 1024u);
            }
        }
    }
}

// The padding the reader allocates for a declared size is zeros: a CRC made over the padded
// buffer matches, so only the size check tells that the stream held fewer bytes.
TEST(SaveArchive, AStreamShorterThanDeclaredIsRefusedForItsSizeEvenWhenTheCrcMatchesThePadding) {
    // Packed without a password, so no encryption header has to agree with the CRC that is put in
    // below.
    std::string archive = pack(PLIST, "");
    const std::string padded = PLIST + std::string(1000, '\0');
    // The size and the CRC are changed together so that they agree with each other, both
    // describing the content plus 1000 zero bytes.
    ziptest::patchDeclaredSize(archive, static_cast<std::uint32_t>(padded.size()));
    ziptest::patchCrc(archive, crc32(0L, reinterpret_cast<const Bytef*>(padded.data()), static_cast<uInt>(padded.size())));
    std::vector<std::string> warnings;
    engine::setWarningSink([&](const std::string& line) { warnings.push_back(line); });
    std::string bytes = "stale";
    EXPECT_FALSE(unpack(archive, "", bytes));
    // Cleared before the fatal check below, which may leave the function early: the sink refers to
    // the local list of warnings.
    engine::setWarningSink(nullptr);
    EXPECT_TRUE(bytes.empty());
    // Exactly one warning, and the one about the size: a refusal for another reason would not show
    // that the size check works.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("fewer bytes than declared"), std::string::npos) << warnings[0];
}

TEST_F(SaveArchiveFiles, PacksFilesUnderTheirBaseNames) {
    ASSERT_TRUE(engine::FileUtils::writeStringToFile(PLIST, path("save/save001.plist")));
    ASSERT_TRUE(engine::FileUtils::writeStringToFile("common", path("save/save000.plist")));
    const std::string zip = path("save/save001.sav");
    // The target already exists with other content. The listing below has just the two new
    // entries, so the file is replaced and not added to.
    ASSERT_TRUE(engine::FileUtils::writeStringToFile("an older save, replaced", zip));

    // A backslash separates too; a path without either is the whole name.
    const std::string backslashed = path("save\\save000.plist");
    // Where a backslash is an ordinary character, this is one file in the upper folder with the
    // backslash in its name. Its content differs from the "common" of the file in "save/", so the
    // read below tells which of the two was packed.
    ASSERT_TRUE(engine::FileUtils::writeStringToFile("backslash", backslashed));
    EXPECT_TRUE(SaveArchive::createZipFromFile({path("save/save001.plist"), backslashed}, zip, KEY));
    const std::string archive = ziptest::readBytes(zip);
    EXPECT_EQ(SaveArchive::listEntries(archive.data(), archive.size()),
              (std::vector<std::string>{"save001.plist", "save000.plist"}));

    std::size_t size = 99;
    // The caller owns the returned buffer, and its length is known only through size. The string
    // is therefore built from both, without counting on a terminator.
    std::unique_ptr<unsigned char[]> data = SaveArchive::getFileDataFromZip(zip, "save001.plist", KEY, size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.get()), size), PLIST);
    data = SaveArchive::getFileDataFromZip(zip, "save000.plist", KEY, size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.get()), size), "backslash");
}

TEST_F(SaveArchiveFiles, MissingThingsGiveNullAndSizeZero) {
    ASSERT_TRUE(engine::FileUtils::writeStringToFile(PLIST, path("save/save001.plist")));
    const std::string zip = path("save/save001.sav");
    ASSERT_TRUE(SaveArchive::createZipFromFile({path("save/save001.plist")}, zip, KEY));
    const struct Case {
        const char* what;
        std::string zipPath;
        std::string name;
        std::string password;
    } cases[] = {
        {"no archive path", "", "save001.plist", KEY},
        {"no archive", path("save/save009.sav"), "save001.plist", KEY},
        {"a folder", path("save"), "save001.plist", KEY},
        {"another entry", zip, "save000.plist", KEY},
        {"wrong password", zip, "save001.plist", "guess"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at 99 so that the zero expected below must have been written by the call. A
        // caller can then use the size without first checking the pointer.
        std::size_t size = 99;
        EXPECT_EQ(SaveArchive::getFileDataFromZip(c.zipPath, c.name, c.password, size), nullptr);
        EXPECT_EQ(size, 0u);
    }
}

TEST_F(SaveArchiveFiles, UnreadableInputsFailButTheOthersArePacked) {
    ASSERT_TRUE(engine::FileUtils::writeStringToFile(PLIST, path("save/save001.plist")));
    const std::string zip = path("save/save001.sav");
    // The unreadable file makes the result false, yet the archive is written with the readable one
    // in it. A caller must not take false to mean that the target was left alone.
    EXPECT_FALSE(SaveArchive::createZipFromFile({path("save/missing.plist"), path("save/save001.plist")}, zip, KEY));
    std::size_t size = 0;
    EXPECT_NE(SaveArchive::getFileDataFromZip(zip, "save001.plist", KEY, size), nullptr);
    EXPECT_EQ(size, PLIST.size());

    // The folders on the way to the target are not created, so writing there fails even though the
    // input is readable.
    EXPECT_FALSE(SaveArchive::createZipFromFile({path("save/save001.plist")}, path("no/such/folder/x.sav"), KEY));
    // No inputs at all: an empty archive, and success.
    EXPECT_TRUE(SaveArchive::createZipFromFile({}, path("save/empty.sav"), KEY));
    const std::string empty = ziptest::readBytes(path("save/empty.sav"));
    // An archive without entries is the end record alone, 22 bytes when it carries no comment.
    EXPECT_EQ(empty.size(), 22u);
    EXPECT_TRUE(SaveArchive::listEntries(empty.data(), empty.size()).empty());
}
