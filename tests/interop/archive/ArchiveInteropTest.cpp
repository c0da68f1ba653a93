// Save archives and other ZIP tools: Info-ZIP, 7-Zip and Python's zipfile read what we write to
// the identical bytes, we read what they write, and damaged archives give nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "game/save/SaveArchive.h"
#include "game/save/ZipCipher.h"
#include "tests/game/save/ZipTestSupport.h"
#include "tests/interop/archive/ChildProcess.h"

namespace {

// Judges the game's save archives by running unzip, 7z and Python as child processes. The first
// test packs a file with SaveArchive::createZipFromFile and lets each tool read it back. The
// others send archives from the test data through readFile, the wrapper around
// SaveArchive::getFileDataFromZip, and expect recorded bytes, the result readWithPython parsed
// from the child's output, or no data. Whether data came back and which bytes they were are
// checked apart, so an entry of zero length is not taken for a refused one. The fixture skips a
// test when a tool is absent and gives each its own scratch directory.
const std::string ZIP_DATA = std::string(LQ_TESTDATA_DIR) + "/zip/";
const std::string PLIST_DATA = std::string(LQ_TESTDATA_DIR) + "/plist/made-here/";
const std::string TEST_PASSWORD = "test-password";  // the password of every encrypted made-here archive

// Python as an oracle: one line per entry, "OK <hex name> <hex bytes>" or "ERR <hex name>".
const char* const PYTHON_READER = R"(
import sys, zipfile
path, password = sys.argv[1], sys.argv[2].encode()
with zipfile.ZipFile(path) as archive:
    for info in archive.infolist():
        try:
            data = archive.read(info, pwd=password or None)
            print('OK', info.filename.encode().hex(), data.hex())
        except Exception:
            print('ERR', info.filename.encode().hex())
)";

// Turns two digits at a time into one byte, so "7361" gives "sa". The test i + 1 < size drops a
// lone last digit and makes an empty string give an empty result. Digits are not validated:
// strtoul yields 0 for a pair it cannot parse.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    }
    return bytes;
}

// One entry as Python saw it. When read is false, bytes stays empty, the same shape readFile gives
// a refused entry, so the two can be compared field by field without a special case.
struct OracleEntry {
    std::string name;
    bool read = false;
    std::string bytes;
};

// Path and password travel as arguments of their own and arrive as sys.argv[1] and sys.argv[2]. An
// empty password is still passed, because the script indexes argv[2] and turns the empty value
// into None itself. A bad exit code is recorded but does not stop the parsing, so callers must
// check the number of entries before they index the result.
std::vector<OracleEntry> readWithPython(const std::string& path, const std::string& password) {
    const ChildResult run = runChild({"python3", "-c", PYTHON_READER, path, password});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<OracleEntry> entries;
    std::size_t start = 0;
    while (start < run.out.size()) {
        const std::size_t end = run.out.find('\n', start);
        const std::string line = run.out.substr(start, end - start);
        // A last line without a newline ends the loop here; adding 1 to npos would wrap to 0 and
        // start the parsing over.
        start = end == std::string::npos ? run.out.size() : end + 1;
        const std::size_t space = line.find(' ');
        // An ERR line has no second space, so second is npos and the name runs to the end of the
        // line. In "OK 61 6869" the spaces are at 2 and 5, which makes the name the two digits
        // from position 3, "61".
        const std::size_t second = line.find(' ', space + 1);
        OracleEntry entry;
        entry.read = line.compare(0, 3, "OK ") == 0;
        entry.name =
            fromHex(line.substr(space + 1, second == std::string::npos ? std::string::npos : second - space - 1));
        // For an empty entry Python prints "OK 61 " with the space at the end. second + 1 then
        // equals the length of the line, which substr accepts and answers with an empty string.
        if (entry.read) entry.bytes = fromHex(line.substr(second + 1));
        entries.push_back(entry);
    }
    return entries;
}

// The outcome of one read. ok with empty bytes means the entry was found and has no content; ok
// false means no data were given.
struct Read {
    bool ok = false;
    std::string bytes;
};

// Copies the returned buffer into a string, so the tests compare values and the buffer is freed on
// return. Every read made through here also checks that a refusal reports size 0.
Read readFile(const std::string& path, const std::string& name, const std::string& password) {
    // Starts at a value other than 0 so that the check below notices a failed call that leaves
    // size untouched.
    std::size_t size = 99;
    const std::unique_ptr<unsigned char[]> data = SaveArchive::getFileDataFromZip(path, name, password, size);
    Read read;
    read.ok = data != nullptr;
    if (data) read.bytes.assign(reinterpret_cast<const char*>(data.get()), size);
    EXPECT_TRUE(data || size == 0) << "size must be 0 when no data are given";
    return read;
}

class ArchiveInterop : public ::testing::Test {
protected:
    // GTEST_SKIP and the fatal assertion both return from SetUp, and the test body then does not
    // run. TearDown still does, which is why _dir is set only after the directory exists.
    void SetUp() override {
        for (const char* tool : {"unzip", "7z", "python3"}) {
            if (!hasProgram(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup-deps installs it)";
        }
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/lq-archive-interop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        if (!_dir.empty()) std::filesystem::remove_all(_dir);
    }
    // The scratch directory, removed with everything in it after the test; empty as long as none
    // was made.
    std::string _dir;
};

}  // namespace

TEST_F(ArchiveInterop, OtherToolsListAndDecryptOurArchivesToTheIdenticalBytes) {
    const std::string plainFile = PLIST_DATA + "save001.plist";
    const std::string content = ziptest::readBytes(plainFile);
    // Stops here if the sample is missing or tiny, since comparing next to nothing with next to
    // nothing would prove little.
    ASSERT_GT(content.size(), 1000u);

    // Both rounds write to the same path, so the second also needs createZipFromFile to replace
    // the archive of the first. The method check below would notice an encrypted one left behind.
    for (const std::string& password : {std::string("Rq8kJe0FrV0xWh6YaYb8"), std::string()}) {
        SCOPED_TRACE(password.empty() ? "no password" : "password");
        const std::string zip = _dir + "/save001.sav";
        ASSERT_TRUE(SaveArchive::createZipFromFile({plainFile}, zip, password));

        // Info-ZIP: lists the entry, tests it and writes it out.
        const ChildResult list = runChild({"unzip", "-l", zip});
        EXPECT_EQ(list.exitCode, 0) << list.out << list.err;
        EXPECT_NE(list.out.find("save001.plist"), std::string::npos);
        std::vector<std::string> unzipRead = {"unzip", "-p"};
        std::vector<std::string> unzipTest = {"unzip", "-t"};
        if (!password.empty()) {
            // The password option has to come before the archive name, so it is added to both
            // commands before the path is.
            for (auto* command : {&unzipRead, &unzipTest}) command->insert(command->end(), {"-P", password});
        }
        unzipRead.insert(unzipRead.end(), {zip, "save001.plist"});
        unzipTest.push_back(zip);
        const ChildResult tested = runChild(unzipTest);
        EXPECT_EQ(tested.exitCode, 0) << tested.out << tested.err;
        // With -p unzip writes only the entry's content to standard output, so the captured output
        // can be compared with the file as it is.
        const ChildResult unzipped = runChild(unzipRead);
        EXPECT_EQ(unzipped.exitCode, 0) << unzipped.err;
        EXPECT_EQ(unzipped.out, content);

        // 7-Zip: no header warnings (an all-zero DOS date is one), the method, the bytes.
        std::vector<std::string> sevenList = {"7z", "l", "-slt"};
        std::vector<std::string> sevenRead = {"7z", "x", "-so"};
        if (!password.empty()) {
            sevenList.push_back("-p" + password);
            sevenRead.push_back("-p" + password);
        }
        sevenList.push_back(zip);
        sevenRead.insert(sevenRead.end(), {zip, "save001.plist"});
        const ChildResult listed = runChild(sevenList);
        EXPECT_EQ(listed.exitCode, 0) << listed.out << listed.err;
        EXPECT_NE(listed.out.find("Path = save001.plist"), std::string::npos) << listed.out;
        // Neither expected text contains the other: "Method = Deflate" is not found in "Method =
        // ZipCrypto Deflate". An archive encrypted by mistake, or left plain by mistake, therefore
        // fails.
        EXPECT_NE(listed.out.find(password.empty() ? "Method = Deflate" : "Method = ZipCrypto Deflate"),
                  std::string::npos)
            << listed.out;
        for (const char* complaint : {"Headers Error", "WARNING", "ERROR", "Unexpected end"}) {
            EXPECT_EQ(listed.out.find(complaint), std::string::npos) << listed.out;
            EXPECT_EQ(listed.err.find(complaint), std::string::npos) << listed.err;
        }
        const ChildResult extracted = runChild(sevenRead);
        EXPECT_EQ(extracted.exitCode, 0) << extracted.err;
        EXPECT_EQ(extracted.out, content);

        // Python's zipfile: one entry, the bytes (it checks the CRC as it reads).
        const std::vector<OracleEntry> entries = readWithPython(zip, password);
        // Fatal, because the lines below index entries[0].
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, "save001.plist");
        EXPECT_TRUE(entries[0].read);
        EXPECT_EQ(entries[0].bytes, content);
    }
}

TEST_F(ArchiveInterop, ArchivesOfOtherToolsReadToTheirRecordedBytes) {
    const std::string save000 = ziptest::readBytes(PLIST_DATA + "save000.plist");
    const std::string save001 = ziptest::readBytes(PLIST_DATA + "save001.plist");
    ASSERT_FALSE(save000.empty());
    ASSERT_FALSE(save001.empty());
    // bytes is a reference to save000 or save001 above, so those strings must outlive the table.
    const struct Case {
        const char* file;
        const char* entry;
        std::string password;
        const std::string& bytes;
    } cases[] = {
        {"7z-deflate-zipcrypto.sav", "save001.plist", TEST_PASSWORD, save001},
        {"infozip-deflate-zipcrypto.sav", "save001.plist", TEST_PASSWORD, save001},  // data descriptor
        {"infozip-store-zipcrypto.sav", "save001.plist", TEST_PASSWORD, save001},
        {"common-save000.sav", "save000.plist", TEST_PASSWORD, save000},
        {"two-entries.sav", "save000.plist", TEST_PASSWORD, save000},
        {"two-entries.sav", "save001.plist", TEST_PASSWORD, save001},
        {"python-deflate-plain.sav", "save001.plist", "", save001},
        {"python-stored-plain.sav", "save001.plist", "", save001},
        {"minizip-deflate-plain.sav", "save001.plist", "", save001},
        {"truncated-last-byte.sav", "save001.plist", TEST_PASSWORD, save001},  // only the comment length is cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.entry);
        const Read read = readFile(ZIP_DATA + "made-here/" + c.file, c.entry, c.password);
        EXPECT_TRUE(read.ok);
        EXPECT_EQ(read.bytes, c.bytes);
    }

    // An entry without content must give a buffer that is not null with size 0; a null result
    // would read as a refusal.
    const Read empty = readFile(ZIP_DATA + "made-here/empty-entry-zipcrypto.sav", "save001.plist", TEST_PASSWORD);
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.bytes, "");
    // Two entries of one name: the first is the one found (here a one-key plist).
    const Read first = readFile(ZIP_DATA + "made-here/duplicate-entry-names.sav", "save001.plist", "");
    EXPECT_TRUE(first.ok);
    EXPECT_NE(first.bytes.find("PlayingChapter"), std::string::npos);
    // The full save001.plist is larger, so the size shows that the entry found is not simply the
    // whole save.
    EXPECT_LT(first.bytes.size(), save001.size());
}

// No expected bytes are recorded here: Python's answer for each entry is the expectation, refusals
// included. readFile looks an entry up by name and finds the first, while Python reads each listed
// entry itself, so an archive that repeats a name does not suit this table.
TEST_F(ArchiveInterop, WeReadWhatPythonReadsAndRefuseWhatItRefuses) {
    const struct Case {
        const char* file;
        const char* password;
    } cases[] = {
        {"bkcrack/zipcrypto.zip", "password"},
        {"bkcrack/secrets.zip", "W4sF0rgotten"},
        {"bkcrack/plain.zip", ""},
        {"libzip/encrypt.zip", "foo"},
        {"libzip/encrypt-1234.zip", "1234"},
        {"libzip/empty-pkware.zip", "1"},
        {"libzip/encrypt_plus_extra.zip", "foo"},
        {"libzip/encrypt-pkware-noentropy.zip", "no-entropy"},
        {"libzip/broken.zip", "crypt"},
        {"libzip/test.zip", ""},
        {"libzip/testdeflated.zip", ""},
        {"libzip/teststored.zip", ""},
        {"libzip/streamed.zip", ""},
        {"libzip/zip64.zip", ""},
        {"minizip-ng/encrypted_pkcrypt.zip", "test123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = ZIP_DATA + c.file;
        const std::vector<OracleEntry> expected = readWithPython(path, c.password);
        // A file Python cannot open gives no entries, and the loop below would then pass without
        // checking anything.
        ASSERT_FALSE(expected.empty());
        const std::string archive = ziptest::readBytes(path);
        std::vector<std::string> names;
        bool pythonReadOne = false;
        for (const OracleEntry& entry : expected) {
            SCOPED_TRACE(entry.name);
            names.push_back(entry.name);
            // Guards against a wrong password or an unsupported method in the table: both sides
            // would refuse every entry and agree on nothing.
            pythonReadOne = pythonReadOne || entry.read;
            const Read read = readFile(path, entry.name, c.password);
            EXPECT_EQ(read.ok, entry.read);
            EXPECT_EQ(read.bytes, entry.bytes);
        }
        EXPECT_TRUE(pythonReadOne) << "a case that reads nothing shows nothing";
        // Names must come in the archive's own order and include the entries that cannot be read,
        // as Python's infolist gives them.
        EXPECT_EQ(SaveArchive::listEntries(archive.data(), archive.size()), names);
    }
}

// The encryption header carries a single check byte, so about one wrong password in 256 gets past
// it. The test searches for such a password and expects the read to fail all the same, which
// leaves the later steps, inflating and the CRC, to refuse it.
TEST_F(ArchiveInterop, WrongPasswordsGiveNoDataEvenPastTheCheckByte) {
    const struct Case {
        const char* file;
        bool timeCheck;  // a data descriptor: the check byte is the DOS time's high byte
    } cases[] = {
        {"made-here/7z-deflate-zipcrypto.sav", false},
        {"made-here/infozip-deflate-zipcrypto.sav", true},
        {"made-here/infozip-store-zipcrypto.sav", true},  // stored: only the CRC can tell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = ZIP_DATA + c.file;
        const std::string archive = ziptest::readBytes(path);
        const std::size_t lh = ziptest::localHeader(archive);
        // Takes the top byte of the field: a time of 0x6B21 gives 0x6B, a CRC of 0xA1B2C3D4 gives
        // 0xA1. With a data descriptor the CRC is not yet known when the local header is written,
        // hence the time.
        const std::uint32_t check = c.timeCheck ? ziptest::get16(archive, lh + ziptest::LOCAL_TIME) >> 8
                                                : ziptest::get32(archive, lh + ziptest::LOCAL_CRC) >> 24;
        std::string passesCheck;
        // A match is expected after some 256 guesses, so 100000 is only a bound that keeps the
        // loop finite. No guess can be the real password, as each begins with "guess".
        for (int i = 0; passesCheck.empty() && i < 100000; ++i) {
            std::uint8_t header[ZipCipher::HEADER_SIZE];
            // Copied afresh for each guess, since decryptHeader is given a writable array and must
            // start from the bytes of the archive.
            std::memcpy(header, archive.data() + ziptest::entryData(archive), sizeof header);
            const std::string candidate = "guess" + std::to_string(i);
            if (ZipCipher(candidate).decryptHeader(header, static_cast<std::uint8_t>(check))) passesCheck = candidate;
        }
        ASSERT_FALSE(passesCheck.empty());
        // Three kinds of wrong password: one that differs in the last letter, none at all for an
        // encrypted entry, and the one found above that passes the check byte.
        for (const std::string& password : {std::string("test-passwore"), std::string(""), passesCheck}) {
            SCOPED_TRACE(password);
            EXPECT_FALSE(readFile(path, "save001.plist", password).ok);
        }
    }
    // libzip's own note: "sample" passes a check of the CRC byte here, but bit 3 means the time byte.
    EXPECT_FALSE(readFile(ZIP_DATA + "libzip/encrypt-1234.zip", "sample.txt", "sample").ok);
}

// The encrypted made-here archives are asked with their real password, so a refusal there cannot
// be put down to a wrong one. An empty entry name demands that each listed entry is refused, so an
// archive with even one readable entry needs that row to name its entry.
TEST_F(ArchiveInterop, DamagedAndUnsupportedArchivesGiveNothingWithoutALargeAllocation) {
    const struct Case {
        const char* file;
        const char* entry;  // "" asks for every entry the archive lists
        const char* password;
    } cases[] = {
        {"made-here/crc-mismatch.sav", "save001.plist", "test-password"},
        {"made-here/crc-mismatch-plain.sav", "save001.plist", ""},
        {"made-here/data-bitflip.sav", "save001.plist", "test-password"},
        {"made-here/declared-size-4GiB.sav", "save001.plist", "test-password"},
        {"made-here/declared-size-4GiB-plain.sav", "save001.plist", ""},
        {"made-here/declared-size-too-small.sav", "save001.plist", "test-password"},
        {"made-here/declared-size-too-large.sav", "save001.plist", "test-password"},
        {"made-here/bomb-64MiB-inflated.sav", "save001.plist", "test-password"},
        {"made-here/truncated-half.sav", "save001.plist", "test-password"},
        {"made-here/truncated-before-central-dir.sav", "save001.plist", "test-password"},
        {"made-here/truncated-header-only.sav", "save001.plist", "test-password"},
        {"made-here/zero-length.sav", "save001.plist", "test-password"},
        {"made-here/zero-filled.sav", "save001.plist", "test-password"},
        {"made-here/not-a-zip.sav", "save001.plist", "test-password"},
        {"made-here/wrong-entry-name.sav", "save001.plist", "test-password"},
        {"made-here/long-entry-name-300.sav", "save001.plist", ""},
        {"made-here/infozip-bzip2-zipcrypto.sav", "save001.plist", "test-password"},
        {"made-here/7z-deflate-aes256.sav", "save001.plist", "test-password"},
        {"made-here/debian-minizip-1.1-nonstandard-zipcrypto.sav", "save001.plist", "test-password"},
        {"libzip/encrypt-aes256.zip", "encrypted", "foofoofoo"},
        {"libzip/hmac-error.zip", "", "1234"},
        {"libzip/testbzip2.zip", "", ""},
        {"libzip/testfile-lzma.zip", "", ""},
        {"libzip/testfile-xz.zip", "", ""},
        {"libzip/testfile-zstd.zip", "", ""},
        {"libzip/testfile-truncated.zip", "", ""},
        {"libzip/bogus.zip", "", ""},
        {"libzip/bigzero-zip.zip", "", ""},
        {"libzip/incons-file-count-overflow.zip", "", ""},
        {"libzip/incons-file-count-high.zip", "", ""},
        {"minizip-ng/incorrect_number_entries.zip", "", ""},
        // ZIP64 sizes: Debian's minizip 1.1 misreads them on 64-bit systems (it compares them with
        // a 64-bit -1), so the sizes come out huge and the entry is refused, never misread.
        {"bkcrack/zip64-zipcrypto.zip", "", "password"},
        {"bkcrack/aes256.zip", "", "password"},
        {"minizip-ng/encrypted_wzaes.zip", "", "test123"},
        {"minizip-ng/gh_739.zip", "", ""},
        {"minizip-ng/gh_740.zip", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = ZIP_DATA + c.file;
        // A missing file would give no data either, and its case would pass without testing
        // anything.
        ASSERT_TRUE(engine::FileUtils::isRegularFile(path));
        std::vector<std::string> names = {c.entry};
        if (names[0].empty()) {
            const std::string archive = ziptest::readBytes(path);
            names = SaveArchive::listEntries(archive.data(), archive.size());
            // Some of these archives may list nothing; this name makes sure that at least one read
            // is tried.
            names.push_back("save001.plist");
        }
        // The long name is also asked for in full: it does not fit the name buffer.
        if (std::string(c.file).find("long-entry-name") != std::string::npos) {
            // 287 letters and the 13 of "save001.plist" make 300. The short name, already in the
            // list, is only the ending of the long one and must not match it.
            names.push_back(std::string(287, 'A') + "save001.plist");
        }
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            // Made anew for each name, so that one read's allocations are not counted against
            // another's.
            ziptest::LargestAllocation largest;
            EXPECT_FALSE(readFile(path, name, c.password).ok);
            // The whole archive is read into memory, so that bounds the allowance here.
            if (ziptest::LargestAllocation::isMeasured()) {
                // The limit is 2,097,152 bytes. A buffer sized by a declared 4 GiB, or one that
                // took all of the 64 MiB of inflated data, would go far beyond it, so refusing the
                // entry only after such an allocation fails too.
                EXPECT_LT(largest.bytes(), 2u * 1024u * 1024u);
            }
        }
    }
}
